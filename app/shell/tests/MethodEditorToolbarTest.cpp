// The method editor's second toolbar row on the headless screen: the clipboard slot buttons (Shift+click
// stores the selection and shows its start beside the button, a click pastes it, an empty slot changes
// nothing), the slot keys that show in the same place, the search field that finds what is typed into it
// and lists the texts looked for, and the run button that runs as its pop-up says.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/tests/DesignWindowFixture.h"
#include "app/shell/tests/MethodEditorSteps.h"
#include "design/methods/DesignMethodsState.h"
#include "design/methods/ME_Find.h"
#include "design/methods/ME_Macro.h"
#include "design/methods/MacroFiles.h"
#include "design/methods/MethodEditor.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/VObjectsLists.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "design/structure/DesignObjects.h"
#include "toolbox/values/ServiceHook.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogTitleFit.h"
#include "tests/DialogClicks.h"

namespace {

std::vector<std::pair<uint32_t, int16_t>> gRuns;

class MethodEditorToolbarTest : public DesignWindowFixture {
 protected:
  void SetUp() override {
    DesignWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    alpha = NewProjectMethodNamed("Alpha", false);
    ASSERT_GT(alpha, 0);
    RenewObjectsLists();
    fShell = Installed<MethodEditorShellServices>();
    MethodEditorShellServices shell = fShell;
    shell.postRunMessage = [](uint32_t message, int16_t position) { gRuns.emplace_back(message, position); };
    InstallHook<MethodEditorShellServices>(shell);
    gRuns.clear();
    for (auto& s : TheMethodEditorState().clipboardSlots) s.clear();
    for (auto& s : TheMethodEditorState().clipboardHistory) s.clear();
    TheMethodEditorState().findHistory.clear();
  }
  void TearDown() override {
    DisplaySetModifiers(0);
    InstallHook<MethodEditorShellServices>(fShell);
    TheDesignMethodsState().objectsLists.reset();
    DesignWindowFixture::TearDown();
  }

  using Step = std::function<bool()>;
  void RunEditor(std::vector<Step> steps) { RunMethodEditorSteps(alpha, std::move(steps)); }
  Step Do(std::function<void(MethodEditor&)> check) {
    return [this, check] {
      check(*OpenEditorOf(alpha));
      return true;
    };
  }
  // The editor with its window's content rectangle once its window is in front; null (and brought to
  // the front) before.
  MethodEditor* EditorInFront(TbRect* content) {
    MethodEditor* editor = OpenEditorOf(alpha);
    if (TbFrontWindow() != editor->GetNativeWindow()) {
      editor->BringToFront();
      return nullptr;
    }
    TbGetWindowContentRect(TbGetWindowList(), content);
    return editor;
  }
  // A click on the object as the user makes it, with the modifiers held.
  Step Click(const char* object, uint16_t modifiers = 0) {
    return [this, object, modifiers] {
      TbRect content{};
      MethodEditor* editor = EditorInFront(&content);
      if (!editor) return false;
      const TbRect r = editor->GetObjectRect(object);
      const DisplayPoint at{.v = int16_t(content.top + (r.top + r.bottom) / 2),
                            .h = int16_t(content.left + (r.left + r.right) / 2)};
      DisplayInjectMouseDown(at, modifiers);
      DisplayInjectMouseUp(at, modifiers);
      return true;
    };
  }
  // The button pressed, and released on its pop-up's row of that item below the button.
  Step PopUpChoice(const char* button, int16_t item) {
    return [this, button, item] {
      TbRect content{};
      MethodEditor* editor = EditorInFront(&content);
      if (!editor) return false;
      const TbRect r = editor->GetObjectRect(button);
      const DisplayPoint at{.v = int16_t(content.top + (r.top + r.bottom) / 2), .h = int16_t(content.left + r.left + 10)};
      DisplayInjectMouseDown(at);
      DisplayInjectMouseUp(at);
      const DisplayPoint row{
          .v = int16_t(content.top + r.bottom + (item - 1) * kTbPopUpItemHeight + kTbPopUpItemHeight / 2),
          .h = int16_t(at.h + 4)};
      DisplayMoveMouse(row);
      return true;
    };
  }
  Step Keys(const std::string& typed) {
    return [typed] {
      for (char c : typed) DisplayInjectKeyDown(uint8_t(c), 0, 0);
      return true;
    };
  }
  static Step Key(uint8_t character, uint8_t code, uint16_t modifiers) {
    return [=] {
      DisplayInjectKeyDown(character, code, modifiers);
      return true;
    };
  }
  static std::string Text(MethodEditor& e) { return TbUtf16ToUtf8(ME_PlainText(e.Document().Text())); }
  static std::string Selected(MethodEditor& e) {
    return TbUtf16ToUtf8(ME_PlainText(e.Document().GetSelectedText()));
  }
  // The text's style runs lie between its characters: the part is found as the user finds it.
  static void Select(MethodEditor& e, const std::u16string& part) {
    e.Document().SetSelection(0, 0);
    ASSERT_TRUE(SearchFromField(*e.ActiveView(), part));
  }

  int16_t alpha = 0;
  MethodEditorShellServices fShell{};
};

TEST_F(MethodEditorToolbarTest, AShiftClickStoresTheSelectionInItsSlotAndAClickPastesIt) {
  RunEditor({
      Do([](MethodEditor& e) {
        e.Document().InsertTyped(u"vAlpha:=1");
        Select(e, u"vAlpha");
      }),
      Click("me_tb_8", kDisplayShiftKey),
      Do([](MethodEditor& e) {
        EXPECT_EQ(TheMethodEditorState().clipboardSlots[2], u"vAlpha") << "the third button is slot 2";
        EXPECT_EQ(e.GetVariableText("me_tb_content_8"), "vAlpha") << "shown beside its button";
        EXPECT_EQ(e.GetVariableText("me_tb_content_6"), "") << "the other slots stay empty";
        EXPECT_EQ(Text(e), "vAlpha:=1") << "a store changes nothing in the method";
        const int32_t end = int32_t(e.Document().Text().size());
        e.Document().SetSelection(end, end);
      }),
      Click("me_tb_8"),
      Do([](MethodEditor& e) { EXPECT_EQ(Text(e), "vAlpha:=1vAlpha") << "pasted at the caret"; }),
      Click("me_tb_9"),
      Do([](MethodEditor& e) { EXPECT_EQ(Text(e), "vAlpha:=1vAlpha") << "an empty slot pastes nothing"; }),
      // The slot keys fill the same slots and the toolbar shows them too.
      Do([](MethodEditor& e) { Select(e, u":=1"); }),
      Key('5', 23, kDisplayCmdKey | kDisplayShiftKey),
      Do([](MethodEditor& e) {
        EXPECT_EQ(TheMethodEditorState().clipboardSlots[4], u":=1");
        EXPECT_EQ(e.GetVariableText("me_tb_content_10"), ":=1") << "Ctrl+Shift+5 shows beside the fifth button";
        e.Close(false);
      }),
  });
}

TEST_F(MethodEditorToolbarTest, TheSearchFieldFindsWhatIsTypedAndListsTheTextsLookedFor) {
  RunEditor({
      Do([](MethodEditor& e) {
        e.Document().InsertTyped(u"vOne:=1\rvTwo:=2\r");
        e.Document().SetSelection(0, 0);
        EXPECT_EQ(e.GetArraySize("me_SearchFieldW"), 0) << "no text looked for yet";
      }),
      Click("me_SearchFieldW"),
      Keys("vTwo"),
      Key('\t', 48, 0),
      Do([](MethodEditor& e) {
        EXPECT_EQ(Selected(e), "vTwo") << "found and selected";
        EXPECT_EQ(GetFindText(), u"vTwo") << "the find text of the find commands";
        ASSERT_EQ(e.GetArraySize("me_SearchFieldW"), 1);
        EXPECT_EQ(e.GetArrayElementText("me_SearchFieldW", 1), "vTwo") << "listed for the next time";
      }),
      Click("me_SearchFieldW"),
      Key('a', 0, kDisplayCmdKey),
      Keys("vOne"),
      Key('\t', 48, 0),
      Do([](MethodEditor& e) {
        EXPECT_EQ(Selected(e), "vOne") << "searched again from the method's start";
        ASSERT_EQ(e.GetArraySize("me_SearchFieldW"), 2);
        EXPECT_EQ(e.GetArrayElementText("me_SearchFieldW", 1), "vOne") << "the newest first";
        e.Close(false);
      }),
  });
}

// The toolbar's lists of the macros and of the clipboard history hold what their buttons offer: a
// copy is listed at once, its item pastes it, and a macro's item runs that macro.
// Every toolbar button shows its whole title at the look's font (Clipboard was cut on the desktop).
TEST_F(MethodEditorToolbarTest, EveryToolbarButtonShowsItsWholeTitle) {
  RunEditor({
      Do([](MethodEditor& e) {
        for (const std::string& cut : TitlesThatDoNotFit(e.GetContext())) ADD_FAILURE() << cut;
        e.Close(false);
      }),
  });
}

TEST_F(MethodEditorToolbarTest, TheMacroAndClipboardButtonsOfferTheirLists) {
  LoadMacros();
  ME_MacroArray* macros = TheDesignMethodsState().macros.get();
  ASSERT_NE(macros, nullptr);
  const VSharedUniString name(u"Insert a greeting", 17), key(u"greet", 5), text(u"vGreeting:=1", 12);
  ASSERT_TRUE(macros->AddMacro(new ME_Macro(name, key, text, false, false)));
  const int16_t count = int16_t(macros->GetCount());
  RunEditor({
      Do([count](MethodEditor& e) {
        ASSERT_EQ(e.GetArraySize("_me_macro"), count) << "every macro of the list";
        EXPECT_EQ(e.GetArrayElementText("_me_macro", count), "Insert a greeting") << "element k is macro k - 1";
        ASSERT_EQ(e.GetArraySize("_me_clipboard"), 10);
        EXPECT_EQ(e.GetArrayElementText("_me_clipboard", 1), "") << "nothing copied yet";
        e.Document().InsertTyped(u"vAlpha:=1\r");
        Select(e, u"vAlpha");
        e.Document().Copy();
        EXPECT_EQ(e.GetArrayElementText("_me_clipboard", 1), "vAlpha") << "a copy is listed at once";
        const int32_t end = int32_t(e.Document().Text().size());
        e.Document().SetSelection(end, end);
      }),
      PopUpChoice("me_tb_5", 1),
      Do([](MethodEditor& e) { EXPECT_EQ(Text(e), "vAlpha:=1\rvAlpha") << "the first entry pasted at the caret"; }),
      Do([](MethodEditor& e) {
        const int32_t end = int32_t(e.Document().Text().size());
        e.Document().SetSelection(end, end);
        e.Document().InsertTyped(u"\r");
      }),
      PopUpChoice("me_tb_4", count),
      Do([](MethodEditor& e) {
        EXPECT_EQ(Text(e), "vAlpha:=1\rvAlpha\rvGreeting:=1") << "the last macro's item runs it";
        e.Close(false);
      }),
  });
}

TEST_F(MethodEditorToolbarTest, TheRunButtonRunsAsItsPopUpSays) {
  struct Case { int32_t kind; uint32_t message; };
  const Case kCases[] = {{1, TbFourCC("EXND")}, {2, TbFourCC("EXEM")}, {3, TbFourCC("EXEN")}, {4, TbFourCC("EXDN")}};
  std::vector<Step> steps;
  steps.push_back(Do([](MethodEditor& e) {
    ASSERT_EQ(e.GetArraySize("me_tb_run"), 4) << "the four kinds of run";
    EXPECT_EQ(e.GetVariableLong("me_tb_run"), 1) << "a plain run first";
    EXPECT_EQ(e.GetVariableLong("me_lock_run"), 0) << "a project method runs from its editor";
  }));
  for (const Case& c : kCases) {
    steps.push_back(Do([c](MethodEditor& e) { e.SetVariableLong("me_tb_run", c.kind); }));
    steps.push_back(Click("me_tb_1"));
  }
  steps.push_back(Do([](MethodEditor& e) { e.Close(false); }));
  RunEditor(steps);
  ASSERT_EQ(gRuns.size(), 4u);
  for (size_t i = 0; i < gRuns.size(); ++i) {
    EXPECT_EQ(gRuns[i].first, kCases[i].message) << "kind " << kCases[i].kind;
    EXPECT_EQ(gRuns[i].second, FindMethodPosition(alpha)) << "kind " << kCases[i].kind;
  }
}

// A method outside the project methods' list (a database method, a form's or an object's, a trigger)
// runs when its event comes: its editor's run button is off and the form is told so.
TEST_F(MethodEditorToolbarTest, AMethodThatRunsOnlyOnItsEventHasNoRunButton) {
  int16_t other = 0;
  ASSERT_TRUE(SaveMethodCode(&other, nullptr, 0, nullptr));
  RunMethodEditorSteps(other, {[other] {
                             MethodEditor& e = *OpenEditorOf(other);
                             EXPECT_EQ(e.GetVariableLong("me_lock_run"), 1);
                             EXPECT_FALSE(e.IsObjectEnabled("me_tb_1"));
                             e.Close(false);
                             return true;
                           }});
}

}  // namespace
