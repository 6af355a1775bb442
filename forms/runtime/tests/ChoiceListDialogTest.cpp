// The choice-list dialog: a structure's list shown in "GetEnumList", the element chosen with the
// arrows and accepted with Return, or the dialog cancelled with Escape, in a language process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_List.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbWindows.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/VSystem.h"

namespace {

// The first byte is the length and the characters start after it, so "\x05Paris" gives "Paris"; a
// length of 0 gives an empty string.
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

class ChoiceListDialog : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    // The global points into this fixture, so TearDown clears it before the member is destroyed.
    gVSystem = &fSystem;
    // An event left queued by an earlier test would otherwise be taken by the first dialog opened
    // here.
    TbFlushEvents(kTbEveryEvent, 0);
    InitPseudoResources();
    TbFileSpec spec{};
    TbPathToFileSpec((fFolder / "lists.q9s").c_str(), &spec);
    fStructure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), TbFourCC("BAS5"));
    ASSERT_NE(fStructure, 0);
    // StoreListResource below is given a number but no file, so the new file is made the one in
    // use first.
    UsePseudoResFile(fStructure);
    HierList list;
    InitHierList(&list, false, 255);
    // The hex byte before each name is its length. A hex escape takes in every hex digit that
    // follows, so a name starting with a digit or A to F, such as "Bern", could not be written
    // this way without splitting the literal.
    for (const char* item : {"\x05Paris", "\x04Rome", "\x04Oslo"})
      AppendHierListTopItem(&list, reinterpret_cast<const unsigned char*>(item), 0);
    ASSERT_EQ(StoreListResource(5, &list), 0);
    DisposeHierList(&list);
  }
  void TearDown() override {
    // TearDown runs even when an assertion stops SetUp, so a file that was never created, still 0,
    // is not closed.
    if (fStructure != 0) ClosePseudoResFile(fStructure, false);
    TbFlushEvents(kTbEveryEvent, 0);
    gVSystem = nullptr;
    LanguageProcessFixture::TearDown();
  }
  VSystem fSystem;
  TempFolder fFolder;
  int16_t fStructure = 0;
};

TEST_F(ChoiceListDialog, TheChosenItemIsAnsweredAndACancelAnswersNothing) {
  struct Case { const char* keys; bool chosen; const char* text; };
  // Paris is selected when the dialog opens: Return alone answers it, two down arrows (0x1F) pass
  // Rome and reach Oslo, and Escape (0x1B) after one arrow cancels.
  const Case kCases[] = {{"\r", true, "Paris"}, {"\x1f\x1f\r", true, "Oslo"}, {"\x1f\x1B", false, ""}};
  RunWithEvents([&] {
    for (const Case& c : kCases) {
      // The keys are queued before the call, because GetChoiceFromList returns only once the
      // dialog has closed; the dialog finds them waiting.
      for (const char* k = c.keys; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
      // The buffer starts as "xyz", so the empty text expected after a cancel proves that the call
      // cleared it.
      unsigned char text[256] = {3, 'x', 'y', 'z'};
      EXPECT_EQ(GetChoiceFromList(5, text), c.chosen) << c.text;
      EXPECT_EQ(Text(text), c.text);
      EXPECT_EQ(TbGetWindowList(), nullptr) << "the dialog closed";
      TbFlushEvents(kTbEveryEvent, 0);
    }
    unsigned char text[256];
    EXPECT_FALSE(GetChoiceFromList(9, text)) << "no list 9";
  });
}

// The list editor, driven by clicks on its buttons and keys typed into the item being edited; the
// list it shows is read through the reference its variable holds.
class ListEditor : public ChoiceListDialog {
 protected:
  // Vertical comes first, then horizontal. The points below follow the dialog's layout and must
  // change with it.
  struct Click { int16_t v, h; };
  static constexpr Click kAppend{50, 350}, kInsert{80, 350}, kSort{110, 350}, kDelete{140, 350};
  static constexpr Click kOk{222, 360}, kCancel{222, 270};

  // Runs the editor on list `number` in a process while `drive` acts on its dialog.
  void Edit(int16_t number, const std::function<void(DialogContext*)>& drive) {
    // The results live in members because the process captures only the fixture: they stay valid
    // even if an assertion leaves this method while the process still runs. The number is passed
    // by address and can come back changed.
    fNumber = number;
    fSaved = false;
    // A question mark is no item's text, so a process that never ran can be told from one that
    // answered an empty string.
    fText = "?";
    const int16_t n = Spawn([this](LanguageTask*) {
      unsigned char text[256] = {0};
      fSaved = ModifyChoiceList(&fNumber, text);
      fText = Text(text);
    });
    ASSERT_GT(n, 0);
    // Without a drive the editor is expected to end by itself, as it does for a list that does not
    // exist.
    if (drive) {
      ASSERT_TRUE(Routed([] { return TbGetWindowList() != nullptr; })) << "the editor did not open";
      DialogContext* c = GetWindowDialogContext(TbGetWindowList());
      ASSERT_NE(c, nullptr);
      drive(c);
    }
    ASSERT_TRUE(Routed([n] { return !ProcessIsAlive(n); })) << "the editor did not close";
    EXPECT_EQ(TbGetWindowList(), nullptr);
  }
  // Passes with the posted events routed until the condition holds, bounded in time.
  static bool Routed(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < limit) RunSchedulerPass(true);
    // The condition is tested once more here, so one met by the very last pass still counts. It
    // runs many times and must therefore change nothing.
    return done();
  }
  // The condition should be false before the click: if it already holds, no pass is run and the
  // click stays queued.
  void Press(DialogContext* c, Click at, const std::function<bool()>& until) {
    PostDialogClick(c, at.v, at.h);
    EXPECT_TRUE(Routed(until)) << "at " << at.v << "," << at.h;
  }
  // Gives the list as the editor shows it, with a star before the selected line and a semicolon
  // after each: "*Paris;Rome;Oslo;". A selected empty item reads "*;". Once no window is left it
  // answers "closed" without touching the context, since waits keep calling it while the dialog
  // goes away.
  static std::string Lines(DialogContext* c) {
    if (!TbGetWindowList()) return "closed";
    HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(c, "MyEnumList")));
    if (!list) return "no list";
    // The lines are brought up to date before they are counted, as a click may just have changed
    // the items.
    UpdateHierListLines(list);
    std::string out;
    for (int32_t line = 1; line <= list->lineCount; ++line) {
      unsigned char text[256];
      GetHierListItemText(GetHierListLineItem(list, line), text);
      out += (line == list->selectedLine ? "*" : "") + Text(text) + ";";
    }
    return out;
  }
  // Rewrites the stored list of that number with the head given.
  static void GiveHead(int16_t number, const ChoiceListHead& given) {
    TbHandle data = GetPseudoResource(kChoiceListType, number, false);
    ASSERT_NE(data, nullptr);
    HierList list;
    InitHierList(&list, false, 255);
    ChoiceListHead head;
    ASSERT_EQ(ReadHierListBytes(reinterpret_cast<const uint8_t*>(*data), TbGetHandleSize(data), &list, &head), 0);
    const std::vector<uint8_t> bytes = WriteHierListBytes(&list, given);
    // The block may move when it is resized, so the handle is dereferenced again for the copy and
    // no earlier pointer into it is kept.
    TbSetHandleSize(data, int32_t(bytes.size()));
    std::memcpy(*data, bytes.data(), bytes.size());
    ChangedPseudoResource(data);
    DisposeHierList(&list);
  }
  // Whether the list's area is editing an item in place.
  static bool Editing(DialogContext* c) {
    if (!TbGetWindowList()) return false;
    for (VFormObject* o : c->form->AllObjects())
      if (auto* list = dynamic_cast<VFormObject_List*>(o)) return list->IsEditingItem();
    return false;
  }
  // Reads the saved resource, where Lines reads the list being edited; comparing the two tells a
  // change on screen from one that was stored. An empty list gives "", a missing one "missing".
  static std::string Stored(int16_t number) {
    std::vector<std::string> texts;
    if (!LoadChoiceListTexts(number, &texts)) return "missing";
    std::string out;
    for (const std::string& t : texts) out += t + ";";
    return out;
  }
  int16_t fNumber = 0;
  bool fSaved = false;
  std::string fText;
};

TEST_F(ListEditor, SortingAndAcceptingSavesTheListKeepingItsHead) {
  // The values differ from those of an empty head, so a save that dropped the head would show
  // below.
  GiveHead(5, ChoiceListHead{7, true, 18});
  Edit(5, [&](DialogContext* c) {
    EXPECT_EQ(Lines(c), "*Paris;Rome;Oslo;");
    Press(c, kSort, [c] { return Lines(c) == "Oslo;*Paris;Rome;"; });
    Press(c, kOk, [] { return TbGetWindowList() == nullptr; });
  });
  EXPECT_TRUE(fSaved);
  EXPECT_EQ(fText, "Paris") << "the selected item";
  EXPECT_EQ(Stored(5), "Oslo;Paris;Rome;");
  TbHandle data = GetPseudoResource(kChoiceListType, 5, false);
  HierList list;
  InitHierList(&list, false, 255);
  ChoiceListHead head;
  ASSERT_EQ(ReadHierListBytes(reinterpret_cast<const uint8_t*>(*data), TbGetHandleSize(data), &list, &head), 0);
  DisposeHierList(&list);
  EXPECT_EQ(head.nodeIcon, 7);
  EXPECT_TRUE(head.editable);
  EXPECT_EQ(head.minimumLineHeight, 18);
}

// The item added is typed in place; a press elsewhere (the next button) stores what was typed.
TEST_F(ListEditor, AnItemInsertedAtTheTopIsTypedInPlaceAndAppendedOnesGoLast) {
  Edit(5, [&](DialogContext* c) {
    Press(c, kInsert, [c] { return Lines(c) == "*;Paris;Rome;Oslo;"; });
    // The new line can appear before its editing begins, so the typing waits for both.
    EXPECT_TRUE(Routed([c] { return Editing(c); })) << "no edit began";
    for (const char* k = "Bern"; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
    Press(c, kAppend, [c] { return Lines(c) == "Bern;Paris;Rome;Oslo;*;"; });
    EXPECT_TRUE(Routed([c] { return Editing(c); })) << "no edit began";
    for (const char* k = "Wien"; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
    // OK is pressed with "Wien" still being edited, so accepting must store the typed text as
    // well.
    Press(c, kOk, [] { return TbGetWindowList() == nullptr; });
  });
  EXPECT_TRUE(fSaved);
  EXPECT_EQ(fText, "Wien");
  EXPECT_EQ(Stored(5), "Bern;Paris;Rome;Oslo;Wien;");
}

// The dialog's own list editing: ending it stores the typed text into the item, beginning it again opens
// the editor over the selected item of the list the area that takes the focus shows.
TEST_F(ListEditor, TheDialogEndsAndBeginsTheEditOfItsList) {
  Edit(5, [&](DialogContext* c) {
    Press(c, kInsert, [c] { return Lines(c) == "*;Paris;Rome;Oslo;"; });
    ASSERT_TRUE(Routed([c] { return Editing(c); })) << "no edit began";
    for (const char* k = "Bern"; *k; ++k) TbPostEvent(kTbKeyDown, uint8_t(*k));
    HierList* list = HierListFromReference(uint32_t(GetDialogVariableLong(c, "MyEnumList")));
    ASSERT_NE(list, nullptr);
    // The keys are only queued so far, and EndDialogListEdit is called directly, not through an
    // event; ending before all four arrive would store a shorter text.
    ASSERT_TRUE(Routed([c] {
      for (VFormObject* o : c->form->AllObjects())
        if (auto* area = dynamic_cast<VFormObject_List*>(o)) return area->GetEditedText() == "Bern";
      return false;
    }));
    EXPECT_TRUE(EndDialogListEdit(c, list));
    EXPECT_FALSE(Editing(c));
    EXPECT_EQ(Lines(c), "*Bern;Paris;Rome;Oslo;") << "the typed text went into the item";
    EXPECT_FALSE(EndDialogListEdit(c, list)) << "no edit left to end";
    EXPECT_TRUE(BeginDialogListEdit(c, reinterpret_cast<const unsigned char*>("\012MyEnumList")));
    EXPECT_TRUE(Editing(c)) << "the editor opened again over the selected item";
    // Octal escapes end after three digits, so the "b" stays a letter; in hex it would have joined
    // the length byte.
    EXPECT_FALSE(BeginDialogListEdit(c, reinterpret_cast<const unsigned char*>("\002bX"))) << "no list there";
    Press(c, kOk, [] { return TbGetWindowList() == nullptr; });
  });
  EXPECT_TRUE(fSaved);
  EXPECT_EQ(Stored(5), "Bern;Paris;Rome;Oslo;");
}

TEST_F(ListEditor, ACancelledEditSavesNothingAndAMissingListIsNone) {
  Edit(5, [&](DialogContext* c) {
    // Paris is the selected item, so it is the one deleted, but only from the editor's list; the
    // stored one still has all three after Cancel.
    Press(c, kDelete, [c] { return Lines(c).find("Paris") == std::string::npos; });
    Press(c, kCancel, [] { return TbGetWindowList() == nullptr; });
  });
  EXPECT_FALSE(fSaved);
  EXPECT_EQ(Stored(5), "Paris;Rome;Oslo;");
  // The number comes back as kNoChoiceList instead of 9, and the text as "" instead of "?", which
  // shows that the process ran.
  Edit(9, nullptr);
  EXPECT_FALSE(fSaved);
  EXPECT_EQ(fNumber, kNoChoiceList);
  EXPECT_EQ(fText, "");
}

// The choice dialog of an editable list opens the editor from its Modify button; one of a list
// that is not editable keeps the button disabled.
TEST_F(ListEditor, TheChoiceDialogOfAnEditableListOpensTheEditor) {
  constexpr Click kModify{86, 60};
  // The order matters: the editable round saves the sorted list and GiveHead keeps its items, so
  // the second round starts from "Oslo;Paris;Rome;" and must leave it so.
  for (bool editable : {true, false}) {
    GiveHead(5, ChoiceListHead{0, editable, 0});
    bool answer = true;
    std::string text = "?";
    const int16_t n = Spawn([&](LanguageTask*) {
      unsigned char chosen[256] = {0};
      answer = GetChoiceFromList(5, chosen);
      text = Text(chosen);
    });
    ASSERT_GT(n, 0);
    ASSERT_TRUE(Routed([] { return TbGetWindowList() != nullptr; }));
    DialogContext* choice = GetWindowDialogContext(TbGetWindowList());
    ASSERT_NE(choice, nullptr);
    PostDialogClick(choice, kModify.v, kModify.h);
    if (editable) {
      // The choice dialog's window is already open, so the wait looks at what the front dialog
      // lists, not merely for a window.
      ASSERT_TRUE(Routed([] {
        DialogContext* c = TbGetWindowList() ? GetWindowDialogContext(TbGetWindowList()) : nullptr;
        return c && Lines(c) == "*Paris;Rome;Oslo;";
      })) << "the editor did not open";
      DialogContext* editor = GetWindowDialogContext(TbGetWindowList());
      Press(editor, kSort, [editor] { return Lines(editor) == "Oslo;*Paris;Rome;"; });
      // Accepting the editor also ends the choice dialog, with the editor's selected item as its
      // answer; no further click is posted.
      PostDialogClick(editor, kOk.v, kOk.h);
    } else {
      // The click on the disabled button opened nothing, so one Escape is enough to end the
      // process.
      TbPostEvent(kTbKeyDown, 0x1B);
    }
    ASSERT_TRUE(Routed([n] { return !ProcessIsAlive(n); })) << "editable " << editable;
    EXPECT_EQ(answer, editable);
    EXPECT_EQ(text, editable ? "Paris" : "");
    EXPECT_EQ(Stored(5), editable ? "Oslo;Paris;Rome;" : "Oslo;Paris;Rome;") << "editable " << editable;
  }
}

}  // namespace
