// The method editor's dialogs opened from its toolbar on the headless screen. The properties dialog: its
// group pop-ups list the password system's groups, publishing enables the description's box, and what
// is accepted reaches the method list, the editor's title and the editor's list of project methods; a
// name another method has is refused while the dialog stays open, and a name no web service can have
// leaves the method unpublished while its owner group is stored. The find dialog: it accepts only
// while a text is typed, searches in the direction chosen, and it and the replace dialog list the
// texts given before. The side lists: Shift+Tab in the method goes to the first, Tab out of the last
// comes back, the toolbar or message 1502 hides and shows them, and an item dragged from one onto the
// method is inserted where it was let go.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/shell/UsersAndGroups.h"
#include "app/shell/tests/DesignWindowFixture.h"
#include "app/shell/tests/MethodEditorSteps.h"
#include "design/methods/DesignMethodsState.h"
#include "design/methods/GlobalSearch.h"
#include "design/methods/GlobalSearchWindow.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/ME_Find.h"
#include "design/methods/ME_MethodPrefs.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/VObjectsLists.h"
#include "design/structure/DesignObjects.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "toolbox/grids/tests/InputScript.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "platform/porting/TbTextConversion.h"

namespace {

// Plays a user's work in a method editor as a list of steps; a step that depends on a window
// returns false until that window is in front, and true once it has acted. Clicks and keys are
// only injected by their step, so a later step checks what they brought about. Do waits for the
// editor's own window, InDialog for a dialog of a given class, and that is how a sequence follows
// dialogs opening and closing. The user groups, the object lists and the find settings are global,
// so they are set to known values before use. The global search has no editor: its dialog runs in
// a process that the test drives itself.
class MethodEditorDialogsTest : public DesignWindowFixture {
 protected:
  void SetUp() override {
    DesignWindowFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // code below would go on with a fixture that is half made.
    if (HasFatalFailure()) return;
    // The copy has to be taken before the two groups are added, because TearDown puts back exactly
    // what was saved here.
    fSavedGroups = CurrentUsersAndGroups();
    for (const char* name : {"Sales", "Stock"}) {
      GroupRecord group;
      // Group names carry their length in the first byte: "Sales" is stored as 5 followed by its
      // five letters, with no ending zero.
      group.name[0] = uint8_t(std::strlen(name));
      std::memcpy(group.name + 1, name, group.name[0]);
      // The order matters to the tests: Sales becomes group 1 and Stock group 2. In the pop-ups,
      // where the first entry means no group, they are entries 2 and 3.
      CurrentUsersAndGroups().designer.groups.push_back(group);
    }
    alpha = NewProjectMethodNamed("Alpha", false);
    beta = NewProjectMethodNamed("Beta", false);
    ASSERT_GT(alpha, 0);
    ASSERT_GT(beta, 0);
    // Renewed after both methods exist, so that the lists the editor shows start from a structure
    // that has Alpha and Beta.
    RenewObjectsLists();
  }
  void TearDown() override {
    // The lists are let go while the fixture's structure is still there; the base TearDown comes
    // last.
    TheDesignMethodsState().objectsLists.reset();
    CurrentUsersAndGroups() = fSavedGroups;
    DesignWindowFixture::TearDown();
  }

  using Step = std::function<bool()>;
  // Looked up afresh at each call, so no step holds on to an editor pointer from an earlier one.
  MethodEditor* Editor() const { return OpenEditorOf(alpha); }
  void RunEditor(std::vector<Step> steps) { RunMethodEditorSteps(alpha, std::move(steps)); }
  // Finds where to click by the name of the variable behind a form object. Without a form, or with
  // no object of that name, the result is an empty rectangle at 0, 0.
  static TbRect ObjectRect(VDialQ9* dialog, const char* variable) {
    auto* form = static_cast<VFormContext*>(dialog->GetContext()->form);
    VFormObject* object = form ? form->FindFormObjectByVariable(variable) : nullptr;
    if (!object) return TbRect{};
    const auto& r = object->GetRecord()->rect;
    return TbRect{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
  }
  // A button of the editor's toolbar, pressed as a user presses it.
  Step Press(const char* button) {
    return [this, button] {
      MethodEditor* editor = Editor();
      // An injected click goes to the front window. If the editor is behind another one, this call
      // only brings it forward and returns false, and the button is clicked when the step is taken
      // again.
      if (TbFrontWindow() != editor->GetNativeWindow()) {
        editor->BringToFront();
        return false;
      }
      InjectClickInFrontWindow(ObjectRect(editor, button));
      return true;
    };
  }
  // In the dialog of that class once it is in front.
  template <typename Dialog = ME_MethodPrefsDialog, typename Act>
  static Step InDialog(Act act) {
    // The cast gives null for a window without a dialog and for a dialog of another class, so the
    // step keeps returning false until the right one is in front and open. An ASSERT that fails
    // inside act leaves only act; the step still counts as taken.
    return [act] {
      DialogContext* context = GetWindowDialogContext(TbFrontWindow());
      auto* dialog = dynamic_cast<Dialog*>(context ? VDialQ9::GetBoundObject(context) : nullptr);
      if (!dialog || !dialog->IsOpen()) return false;
      act(*dialog);
      return true;
    };
  }
  template <typename Dialog = ME_MethodPrefsDialog>
  static Step Click(const char* variable) {
    // The rectangle is looked up when the step is taken, not when the list of steps is built,
    // since the dialog does not exist before then.
    return InDialog<Dialog>([variable](Dialog& d) { InjectClickInFrontWindow(ObjectRect(&d, variable)); });
  }
  static Step Type(std::string text, uint16_t modifiers = 0) {
    // Waits for no window: the keys go wherever the focus is when they are handled. The lists of
    // steps therefore put an InDialog or Do step first, which holds the typing back until the
    // right window is in front.
    return [text, modifiers] {
      for (char c : text) {
        DisplayInjectKeyDown(uint8_t(c), 0, modifiers);
        DisplayInjectKeyUp(uint8_t(c), 0, modifiers);
      }
      return true;
    };
  }
  Step Do(std::function<void(MethodEditor&)> act) {
    return [this, act] {
      // A dialog still open keeps the editor from being the front window. A Do step that follows a
      // click on bOK thus also shows that the dialog has closed.
      if (TbFrontWindow() != Editor()->GetNativeWindow()) return false;
      act(*Editor());
      return true;
    };
  }
  static std::string Title(MethodEditor& editor) {
    // Room for the length byte and the 255 characters it can count at most; the text itself starts
    // at index 1.
    unsigned char title[256] = {0};
    TbGetWTitle(editor.GetNativeWindow(), title);
    return std::string(reinterpret_cast<const char*>(title + 1), title[0]);
  }
  static bool ProjectMethodListed(const std::string& name) {
    // Acquire and release are a pair, so the search ends through the loop's condition and not by
    // returning from inside it, which would leave the list in use.
    HierList* list = ObjectsLists().AcquireProjectMethods();
    bool found = false;
    // The lines are brought up to date before lineCount is read, otherwise a method just renamed
    // could be missed or still be found under its old name.
    UpdateHierListLines(list);
    for (int32_t line = 1; line <= list->lineCount && !found; ++line) {
      // Cleared for each line, so a line without an item compares as an empty name and not as the
      // name of the line before.
      unsigned char text[256] = {0};
      if (HierItem item = GetHierListLineItem(list, line)) GetHierListItemText(item, text);
      found = std::string(reinterpret_cast<const char*>(text + 1), text[0]) == name;
    }
    ObjectsLists().ReleaseProjectMethods();
    return found;
  }

  // A press on a line of a panel's list, then the mouse moved onto the method's area at (v, h) of
  // the window's content and let go there, as a user drags.
  Step DragLine(int16_t panel, int32_t line, int16_t v, int16_t h) {
    return [this, panel, line, v, h] {
      MethodEditor* editor = Editor();
      TbRect row{};
      // PanelLineInFront fills in the row's rectangle when it succeeds; until then the step is to
      // be taken again.
      if (!PanelLineInFront(editor, panel, line, &row)) return false;
      TbRect content{};
      TbGetWindowContentRect(editor->GetNativeWindow(), &content);
      // The row is given in the window's coordinates and the mouse works in those of the screen,
      // so the content's corner is added. The press lands in the middle of the row.
      const DisplayPoint from{.v = int16_t(content.top + (row.top + row.bottom) / 2),
                              .h = int16_t(content.left + (row.left + row.right) / 2)};
      const DisplayPoint to{.v = int16_t(content.top + v), .h = int16_t(content.left + h)};
      // The path begins six pixels to the left of the press and then goes to the target in
      // quarters: from v = 100 to v = 140 the points are 110, 120, 130 and 140. The target is
      // added once more at the end.
      std::deque<DisplayPoint> path{{.v = from.v, .h = int16_t(from.h - 6)}};
      for (int step = 1; step <= 4; ++step)
        path.push_back({.v = int16_t(from.v + (to.v - from.v) * step / 4), .h = int16_t(from.h + (to.h - from.h) * step / 4)});
      path.push_back(to);
      // The script is in place before the button goes down, so the drag finds its movements
      // waiting. It belongs to the fixture because it must outlive this step, which returns while
      // the drag is still to come.
      fScript = std::make_unique<InputScript>(std::move(path));
      DisplayInjectMouseDown(from);
      return true;
    };
  }

  std::unique_ptr<InputScript> fScript;
  UsersAndGroups fSavedGroups;
  // Numbers of the two project methods. SetUp stops unless both are above 0.
  int16_t alpha = 0, beta = 0;
};

// Goes through the properties dialog twice. Pop-up entries are one higher than group numbers, as
// entry 1 stands for no group: entry 3 is stored as group 2, entry 2 as group 1, and entry 1 as 0.
TEST_F(MethodEditorDialogsTest, WhatIsAcceptedReachesTheListTheTitleAndTheEditorsLists) {
  RunEditor({
      Press("me_tb_19"),
      InDialog([](ME_MethodPrefsDialog& d) {
        EXPECT_EQ(d.GetVariableText("vName101"), "Alpha");
        ASSERT_EQ(d.GetArraySize("tOwner103"), 3) << "no group, then the groups";
        EXPECT_EQ(d.GetArrayElementText("tOwner103", 2), "Sales");
        EXPECT_EQ(d.GetArrayElementText("tPrivileges102", 3), "Stock");
        EXPECT_EQ(d.GetVariableLong("tOwner103"), 1);
        EXPECT_EQ(d.GetVariableLong("cbQ9ACTION107"), 0) << "a new method is kept from the action URL";
        EXPECT_FALSE(d.IsObjectEnabled("cbWDSDL106")) << "only a published method is described";
        // Beta is the name of the fixture's second method, so the click on bOK that follows must
        // not be accepted.
        d.SetVariableText("vName101", "Beta");
      }),
      Click("bOK"),
      InDialog([](ME_MethodPrefsDialog& d) {
        // The emptied name shows that the click was handled and refused; that InDialog still finds
        // the dialog shows it was not closed.
        EXPECT_TRUE(d.GetVariableText("vName101").empty()) << "another method's name is refused, the dialog stays";
        d.SetVariableText("vName101", "Gamma");
        // Stock as the owner and Sales for the access, two different groups, so that a mix-up of
        // the two pop-ups would show.
        d.SetVariableLong("tOwner103", 3);
        d.SetVariableLong("tPrivileges102", 2);
      }),
      Click("cbWebService105"),
      InDialog([](ME_MethodPrefsDialog& d) { EXPECT_TRUE(d.IsObjectEnabled("cbWDSDL106")); }),
      Click("cbQ9ACTION107"),
      Click("bOK"),
      Do([this](MethodEditor& e) {
        MethodProperties p;
        // Read back from what is stored, not from the dialog, which is gone by now.
        ASSERT_TRUE(ReadMethodProperties(alpha, &p));
        EXPECT_EQ(p.name, "Gamma");
        EXPECT_TRUE(p.webService);
        // The check box and the stored flag have opposite senses: ticking cbQ9ACTION107 turns
        // notActionUrl off.
        EXPECT_FALSE(p.notActionUrl);
        EXPECT_EQ(p.ownerGroup, 2);
        EXPECT_EQ(p.accessGroup, 1);
        EXPECT_EQ(e.Document().Name(), "Gamma");
        EXPECT_EQ(Title(e), "Gamma");
        EXPECT_TRUE(ProjectMethodListed("Gamma")) << "the editor's list of project methods follows";
        EXPECT_FALSE(ProjectMethodListed("Alpha"));
      }),
      Press("me_tb_19"),
      InDialog([](ME_MethodPrefsDialog& d) {
        EXPECT_EQ(d.GetVariableLong("tOwner103"), 3) << "the stored group is chosen again";
        EXPECT_EQ(d.GetVariableLong("cbWebService105"), 1);
        EXPECT_EQ(d.GetVariableLong("cbQ9ACTION107"), 1);
        // A service name cannot begin with a digit. Unlike the duplicate name above, this one does
        // not hold the dialog open: the next step needs the editor in front, and finds the old
        // name kept.
        d.SetVariableText("vName101", "2nd");
        d.SetVariableLong("tOwner103", 1);
      }),
      Click("bOK"),
      Do([this](MethodEditor& e) {
        MethodProperties p;
        ASSERT_TRUE(ReadMethodProperties(alpha, &p));
        EXPECT_EQ(p.name, "Gamma") << "a published method keeps a name a service can have";
        EXPECT_EQ(p.ownerGroup, 0) << "while the owner group is stored";
        e.Close(false);
      }),
  });
}

TEST_F(MethodEditorDialogsTest, TheFindDialogAcceptsOnlyATextAndSearchesTheWayChosen) {
  // The find settings outlive a window and a test. Without a text bOK starts disabled, and
  // starting from direction 1 makes the change to -1 by dUp visible.
  TheMethodEditorState().findText.clear();
  TheMethodEditorState().findHistory.clear();
  TheMethodEditorState().findDirection = 1;
  using Find = ME_FindReplaceDialog;
  RunEditor({
      Do([](MethodEditor& e) {
        e.Document().Paste(u"vA:=1\rvB:=vA+1\rvC:=vA*2", 3);
        const int32_t end = int32_t(e.Document().Text().size());
        // The caret goes behind the last character so that an upward search meets the third line
        // first. All three lines contain vA, so the line found tells which way the search went.
        e.Document().SetSelection(end, end);
      }),
      Press("me_tb_2"),
      InDialog<Find>([](Find& d) {
        EXPECT_FALSE(d.IsObjectEnabled("bOK")) << "nothing to find yet";
        // An empty history counts as -1, not 0; after the first search the count is 1.
        EXPECT_EQ(GetFindHistoryCount(), -1);
      }),
      Type("vA"),
      InDialog<Find>([](Find& d) { EXPECT_TRUE(d.IsObjectEnabled("bOK")) << "a text is being typed"; }),
      Click<Find>("dUp"),
      Click<Find>("bOK"),
      Do([](MethodEditor& e) {
        const ME_Document& d = e.Document();
        // Lines are counted from 0 here, so 2 is the line vC:=vA*2.
        EXPECT_EQ(d.LineOfOffset(d.Selection().start, false), 2) << "upwards from the end: the last one";
        EXPECT_EQ(ME_PlainText(d.GetSelectedText()), u"vA");
        EXPECT_EQ(TheMethodEditorState().findDirection, -1);
        EXPECT_EQ(GetFindHistoryCount(), 1);
        EXPECT_EQ(GetFindHistoryEntry(1), u"vA");
        EXPECT_EQ(GetFindText(), u"vA");
        // The selection searched as it is: whole words and case no longer minded.
        TheMethodEditorState().findWholeWord = TheMethodEditorState().findMatchCase = true;
        // Takes the second line without its return: it starts at 6, the third starts at 15, and
        // the selection runs from 6 to 14.
        e.Document().SetSelection(d.Lines()[1].start, d.Lines()[2].start - 1);
        ASSERT_TRUE(d.ActiveView()->DoCommand(MenuCommand(kFindMenu, 4)));
        EXPECT_EQ(GetFindText(), u"vB:=vA+1");
        EXPECT_FALSE(TheMethodEditorState().findWholeWord);
        EXPECT_FALSE(TheMethodEditorState().findMatchCase);
        e.Close(false);
      }),
  });
}

TEST_F(MethodEditorDialogsTest, TheFindDialogOpensWithTheLastTextSelectedSoThatTypingReplacesIt) {
  SetFindText(u"vA");
  TheMethodEditorState().findDirection = 1;
  using Find = ME_FindReplaceDialog;
  RunEditor({
      Do([](MethodEditor& e) {
        e.Document().Paste(u"vA:=1\rvB:=vA+1", 3);
        e.Document().SetSelection(0, 0);
      }),
      Press("me_tb_2"),
      InDialog<Find>([](Find& d) {
        // Starting from -1 keeps values that were never filled in from passing as a selection at
        // the start.
        int32_t start = -1, end = -1;
        EXPECT_EQ(d.GetCurrentObjectName(), "cFind");
        ASSERT_TRUE(GetDialogTextSelection(d.GetContext(), &start, &end));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, 2) << "the whole text, as it opens";
        EXPECT_EQ(d.GetArraySize("cType"), 6) << "the kinds of search";
        EXPECT_EQ(d.GetArrayElementText("cType", 1), "An expression");
      }),
      // The first tick selected it again and stopped the timer; a later one leaves the caret alone.
      InDialog<Find>([](Find& d) {
        // The caret is put between the two letters and a tick is fired by hand. If the timer still
        // selected the text, the range would be 0 to 2 again and not 1 to 1.
        SetDialogTextSelection(d.GetContext(), 1, 1);
        d.TimerFired(0);
        int32_t start = -1, end = -1;
        ASSERT_TRUE(GetDialogTextSelection(d.GetContext(), &start, &end));
        EXPECT_EQ(start, 1);
        EXPECT_EQ(end, 1);
        // Selects everything again, with an end far beyond the text. From the caret at 1, typing
        // vB would give vvBA instead of replacing vA.
        SetDialogTextSelection(d.GetContext(), 0, 32767);
      }),
      Type("vB"),
      Click<Find>("bOK"),
      Do([](MethodEditor& e) {
        EXPECT_EQ(GetFindText(), u"vB") << "what was typed replaced the selected text";
        EXPECT_EQ(ME_PlainText(e.Document().GetSelectedText()), u"vB");
        e.Close(false);
      }),
  });
}

// Each find dialog lists the texts looked for before, newest first, the last one shown and chosen; an
// earlier one is chosen again with the arrow key and stays where it was in the list.
TEST_F(MethodEditorDialogsTest, TheFindAndReplaceDialogsOfferTheTextsGivenBefore) {
  // Both texts and both histories are emptied, since anything left from another test would show up
  // in the lists compared below.
  MethodEditorState& state = TheMethodEditorState();
  state.findText.clear();
  state.replaceText.clear();
  state.findHistory.clear();
  state.replaceHistory.clear();
  state.findDirection = 1;
  using Find = ME_FindReplaceDialog;
  // Copies a dialog's array, whose elements count from 1, into a vector so that order and length
  // are compared at once. The steps hold this lambda by reference, which is good for as long as
  // RunEditor runs.
  const auto list = [](Find& d, const char* name) {
    std::vector<std::string> texts;
    for (int32_t i = 1; i <= d.GetArraySize(name); ++i) texts.push_back(d.GetArrayElementText(name, int16_t(i)));
    return texts;
  };
  // Sends a character together with its key code, for keys such as Return, Tab and the down arrow
  // that Type, with its code of 0, does not describe.
  const auto key = [](uint8_t c, uint8_t code) {
    return [c, code] {
      DisplayInjectKeyDown(c, code);
      DisplayInjectKeyUp(c, code);
      return true;
    };
  };
  const Step returnKey = key(0x0D, 0x24), downKey = key(0x1F, 0x7D);
  RunEditor({
      Do([](MethodEditor& e) {
        e.Document().Paste(u"vA:=1\rvB:=vA+1\rvC:=vB*2", 3);
        // From the start the searches move down: vA, then vB on the second line, then the vA that
        // follows it in vB:=vA+1. That last one is what the replacement later changes.
        e.Document().SetSelection(0, 0);
      }),
      Press("me_tb_2"),
      InDialog<Find>([&](Find& d) { EXPECT_TRUE(list(d, "cFind").empty()); }),
      Type("vA"),
      returnKey,
      Press("me_tb_2"),
      InDialog<Find>([&](Find& d) {
        EXPECT_EQ(list(d, "cFind"), std::vector<std::string>({"vA"}));
        EXPECT_EQ(d.GetVariableLong("cFind"), 1) << "the last text is the entry chosen";
        EXPECT_EQ(d.GetCurrentText(), "vA");
      }),
      Type("vB"),
      returnKey,
      Press("me_tb_2"),
      InDialog<Find>([&](Find& d) {
        // A new text goes to the front of the list, so vA moves from entry 1 to entry 2.
        EXPECT_EQ(list(d, "cFind"), std::vector<std::string>({"vB", "vA"})) << "newest first";
        EXPECT_EQ(d.GetVariableLong("cFind"), 1);
        EXPECT_EQ(d.GetCurrentText(), "vB");
      }),
      downKey,
      InDialog<Find>([](Find& d) {
        EXPECT_EQ(d.GetVariableLong("cFind"), 2);
        EXPECT_EQ(d.GetCurrentText(), "vA") << "the earlier text chosen from the list";
        EXPECT_TRUE(d.IsObjectEnabled("bOK"));
      }),
      Click<Find>("bOK"),
      Do([](MethodEditor& e) {
        EXPECT_EQ(GetFindText(), u"vA");
        // Had the repeated search moved its text to the front, this would read vA, vB.
        EXPECT_EQ(TheMethodEditorState().findHistory, std::vector<std::u16string>({u"vB", u"vA"}))
            << "a text already listed keeps its place";
        EXPECT_EQ(ME_PlainText(e.Document().GetSelectedText()), u"vA");
        // The toolbar's button kept the focus: the shortcut is the method's.
        e.FocusObject("editor");
      }),
      Type("r", kTbCmdKey),
      InDialog<Find>([&](Find& d) {
        EXPECT_EQ(list(d, "cFind"), std::vector<std::string>({"vB", "vA"}));
        EXPECT_EQ(d.GetVariableLong("cFind"), 2) << "the find text is the second entry";
        // The find history is shared with the replace dialog while the replace history starts
        // empty. The Tab that follows moves the typing to the replace box.
        EXPECT_TRUE(list(d, "cReplace").empty());
      }),
      key(0x09, 0x30),
      Type("vZ"),
      returnKey,
      Do([](MethodEditor& e) {
        EXPECT_EQ(GetReplaceText(), u"vZ");
        EXPECT_EQ(TheMethodEditorState().replaceHistory, std::vector<std::u16string>({u"vZ"}));
        const std::u16string text = ME_PlainText(e.Document().Text());
        EXPECT_NE(text.find(u"vZ"), std::u16string::npos) << "the next one down replaced";
        // The vA on the second line is gone, which tells that occurrence from the one on the first
        // line.
        EXPECT_EQ(text.find(u"vA+1"), std::u16string::npos);
      }),
      Type("r", kTbCmdKey),
      InDialog<Find>([&](Find& d) {
        EXPECT_EQ(list(d, "cReplace"), std::vector<std::string>({"vZ"}));
        EXPECT_EQ(d.GetVariableLong("cReplace"), 1);
      }),
      Click<Find>("bCancel"),
      Do([](MethodEditor& e) { e.Close(false); }),
  });
}

// The global search's dialog lists the find dialog's texts, the last one chosen.
TEST_F(MethodEditorDialogsTest, TheGlobalSearchOffersTheFindDialogsTexts) {
  // Written straight into the editor's state, with the find text second, so that choosing the
  // newest entry by default would be noticed.
  TheMethodEditorState().findHistory = {u"vB", u"vA"};
  TheMethodEditorState().findText = u"vA";
  TheGlobalSearchSettings().text.clear();
  bool seen = false;
  // The dialog gets a process of its own, which leaves the test free to run the scheduler and look
  // at the dialog while it is up.
  const int16_t n = Spawn([](LanguageTask*) { OpenGlobalSearch(); });
  ASSERT_GT(n, 0);
  // Ends the loop if the dialog never appears or never closes; the two checks after the loop tell
  // these cases apart.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    DialogContext* context = GetWindowDialogContext(TbFrontWindow());
    auto* d = dynamic_cast<GlobalSearch_Dialog*>(context ? VDialQ9::GetBoundObject(context) : nullptr);
    // The checks and the Cancel are done once. After that the loop only keeps the scheduler going
    // until the process has ended.
    if (seen || !d || !d->IsOpen()) continue;
    seen = true;
    ASSERT_EQ(d->GetArraySize("cFind"), 2);
    EXPECT_EQ(d->GetArrayElementText("cFind", 1), "vB");
    EXPECT_EQ(d->GetVariableLong("cFind"), 2) << "the find text is the second entry";
    EXPECT_EQ(d->GetCurrentText(), "vA");
    d->Cancel();
  }
  EXPECT_TRUE(seen);
  EXPECT_FALSE(ProcessIsAlive(n));
}

TEST_F(MethodEditorDialogsTest, TheSideListsAreReachedByTabAndHiddenAndShownAgain) {
  RunEditor({
      Do([](MethodEditor& e) {
        ASSERT_TRUE(e.ListsShown());
        ASSERT_EQ(e.PanelCount(), 4);
        // The array has eight elements though four panels are shown; an element without a panel
        // holds 0.
        ASSERT_EQ(e.GetArraySize("_me_liste"), 8) << "one element a panel";
        EXPECT_NE(e.GetArrayElementNumber("_me_liste", 1), 0);
        EXPECT_EQ(e.GetArrayElementNumber("_me_liste", 1), e.GetVariableLong("me_lh_liste1"));
        EXPECT_EQ(e.GetArrayElementNumber("_me_liste", 5), 0) << "no fifth panel";
      }),
      Type("\t", kTbShiftKey),
      Do([](MethodEditor& e) {
        EXPECT_EQ(e.GetCurrentObjectName(), "me_lh_liste1");
        // Goes straight to the fourth list, so that the next Tab leaves the last panel.
        e.FocusObject("me_lh_liste4");
      }),
      Type("\t"),
      Do([](MethodEditor& e) { EXPECT_EQ(e.GetCurrentObjectName(), "editor") << "out of the last list, back to the method"; }),
      Press("me_tb_17"),
      Do([](MethodEditor& e) {
        EXPECT_FALSE(e.ListsShown());
        EXPECT_EQ(e.GetVariableLong("me_expand_list"), 1);
        EXPECT_EQ(e.GetArrayElementNumber("_me_liste", 1), 0);
        ASSERT_NE(e.ActiveView(), nullptr);
        // The same switch as the toolbar's button, reached by message: the lists were hidden by
        // the click, so 1502 brings them back.
        e.ActiveView()->SendMessage(nullptr, 1502, 0);
        EXPECT_TRUE(e.ListsShown()) << "the panel's message shows them again";
        EXPECT_EQ(e.GetVariableLong("me_expand_list"), 0);
        e.Close(false);
      }),
  });
}

TEST_F(MethodEditorDialogsTest, AListItemDraggedOntoTheMethodIsInsertedWhereItWasLetGo) {
  RunEditor({
      Do([](MethodEditor& e) {
        e.Document().Paste(u"vA:=1\rvB:=2", 3);
        e.Document().SetSelection(0, 0);
        ASSERT_EQ(e.PanelKind(3), 5) << "the third panel lists the project methods";
      }),
      // Onto the start of the method's second line: its area begins 56 pixels below the content's top.
      DragLine(3, 2, 56 + 4 + 17 + 8, 34),
      Do([](MethodEditor& e) {
        const std::string text = TbUtf16ToUtf8(ME_PlainText(e.Document().Text()));
        EXPECT_NE(text.find("Beta"), std::string::npos) << text;
        // The first return is at 5, after vA:=1, so Beta has to begin at 6.
        EXPECT_EQ(text.find("Beta"), text.find('\r') + 1) << "at the start of the line it was let go on: " << text;
        EXPECT_TRUE(e.GetVariableText("ME_String2Insert").empty());
        e.Close(false);
      }),
  });
}

}  // namespace
