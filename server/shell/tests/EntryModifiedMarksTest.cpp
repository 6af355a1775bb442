// The field marks of an entry run by a server process on its own engine: the accept step clears
// the marks the modified test reads, before the validating event, yet the save still moves the
// keys of every indexed field the entry changed, since it follows marks of its own; a menu item
// clears them too, an edit item does not; the entry window's real activation clears them, outside
// dialogs, and so does the idle step after a method asked for a redraw.
#include "app/dataentry/RecordEntryLoop.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "forms/runtime/FormEditCommands.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/system/ProcessEvents.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/LanguageTask.h"
#include "server/shell/tests/FieldObjectsForm.h"
#include "server/shell/tests/RecordFormTableFixture.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr uint8_t kRightArrow = 0x1D, kBackspace = 0x08;
constexpr int16_t kIdField = 1, kNameField = 3;  // the fixture's ID and Name

// A form of the ID and the name; the ID takes the focus when the form opens.
std::unique_ptr<FormRecord> ItemForm() { return FieldObjectsForm({{kIdField, "id", 10}, {kNameField, "name", 40}}); }

class EntryModifiedMarks : public RecordFormTableFixture {
 protected:
  // The entry reaches the records through the engine, as in a server's own process.
  void SetUp() override {
    wasServer = ProgramIsServer();
    SetProgramIsServer(true);
    RecordFormTableFixture::SetUp();
    MakeItems();
    for (int32_t i = 0; i < 3; ++i) ASSERT_EQ(Add(ItemRow{(i + 1) * 10, 1.5, "item " + std::to_string(i)}), i);
  }

  void TearDown() override {
    RecordFormTableFixture::TearDown();
    SetProgramIsServer(wasServer);
  }

  // The ID of the record replaced by what is typed, then the name's end given the suffix, and the
  // entry accepted; false when the entry did not end.
  bool EnterAndAccept(int32_t record, const std::string& id, const std::string& nameSuffix) {
    RecordEntryContext entry(kItems, record, true);
    entry.SetForm(ItemForm(), kItems);
    if (!entry.Open()) return ADD_FAILURE() << "not opened: " << entry.Notice(), false;
    entry.Key(kRightArrow, 0);
    for (int i = 0; i < 8; ++i) entry.Key(kBackspace, 0);
    for (char c : id) entry.Key(uint8_t(c), 0);
    EXPECT_TRUE(entry.SetFocusObject(entry.FindFormObjectByName("name"), 0));
    entry.Key(kRightArrow, 0);
    for (char c : nameSuffix) entry.Key(uint8_t(c), 0);
    // Leaving the ID stored it, then its losing-focus event cleared the marks its method reads.
    const RecordFormServices& form = Installed<RecordFormServices>();
    idMarkedBeforeAccept = form.fieldMarked(Fields(), CurrentRecordBuffer(kItems), kId);
    idChangedBeforeAccept = form.fieldChanged(Fields(), CurrentRecordBuffer(kItems), kId);
    entry.EndWith(kEntryActionAccept);
    if (!FinishEntryStep(entry)) return ADD_FAILURE() << "not accepted: " << entry.Notice(), false;
    TbHandle buffer = CurrentRecordBuffer(kItems);
    for (int16_t f : {kId, kName}) {
      markedAfter[f] = form.fieldMarked(Fields(), buffer, f);
      changedAfter[f] = form.fieldChanged(Fields(), buffer, f);
    }
    ReleaseCurrentRecord(kItems);
    return true;
  }

  // "set" written into the name through the entry, which marks it modified.
  void SetName(RecordEntryContext& entry) {
    VFormObject* name = entry.FindFormObjectByName("name");
    ASSERT_NE(name, nullptr);
    LangValue text;
    text.tag = kLangShortString;
    text.string[0] = 3;
    std::memcpy(text.string + 1, "set", 3);
    ASSERT_TRUE(entry.WriteFieldValue(*name->GetRecord(), text));
    ASSERT_TRUE(NameMarked());
  }
  // The name's mark the modified test reads, and the one its save follows.
  bool NameMarked() {
    return Installed<RecordFormServices>().fieldMarked(Fields(), CurrentRecordBuffer(kItems), kName);
  }
  bool NameChanged() {
    return Installed<RecordFormServices>().fieldChanged(Fields(), CurrentRecordBuffer(kItems), kName);
  }

  bool wasServer = false;
  bool idMarkedBeforeAccept = true, idChangedBeforeAccept = false;
  std::map<int16_t, bool> markedAfter, changedAfter;
};

TEST_F(EntryModifiedMarks, AnAcceptedRecordReadsUnmarkedYetItsSaveMovesTheChangedKeys) {
  ASSERT_TRUE(EnterAndAccept(1, "777", "!"));
  EXPECT_FALSE(idMarkedBeforeAccept) << "leaving the ID clears the marks its losing-focus method reads";
  EXPECT_TRUE(idChangedBeforeAccept) << "the save's mark of the ID stays";
  for (int16_t f : {kId, kName}) {
    EXPECT_FALSE(markedAfter[f]) << "field " << f << " still reads modified after the accept step";
    EXPECT_TRUE(changedAfter[f]) << "field " << f << " lost the mark its save follows";
  }
  rows[1] = ItemRow{777, 1.5, "item 1!"};
  EXPECT_EQ(Keyed(777), std::set<int32_t>{1}) << "the new ID is keyed";
  EXPECT_EQ(Keyed(20), std::set<int32_t>{}) << "the old ID's key is gone";
  ExpectRecordsAsKept("after the accept");
}

// A menu item's method reads as modified what changes after the choice; an edit item, which acts
// on the focus object's text, leaves the marks.
TEST_F(EntryModifiedMarks, AMenuItemClearsTheMarksAnEditItemLeavesThem) {
  struct Case {
    int32_t choice;
    bool marked;
  };
  const Case kCases[] = {{(int32_t(kEntryEditMenu) << 16) | kEntryEditCopy, true}, {(int32_t(3) << 16) | 1, false}};
  for (const Case& c : kCases) {
    RecordEntryContext entry(kItems, 2, true);
    entry.SetForm(ItemForm(), kItems);
    ASSERT_TRUE(entry.Open());
    ASSERT_NO_FATAL_FAILURE(SetName(entry));
    TbEventRecord event{};
    HandleEntryMenu(entry, event, c.choice);
    EXPECT_EQ(NameMarked(), c.marked) << std::hex << c.choice;
    EXPECT_TRUE(NameChanged()) << std::hex << c.choice;
    ReleaseCurrentRecord(kItems);
  }
}

// The toolbox's activation of the entry window (kind 8) clears the marks; its deactivation and the
// window layer's notice (kind 38) leave them, and so does a form run as a dialog.
TEST_F(EntryModifiedMarks, ARealActivationOfTheEntryWindowClearsTheMarksOutsideDialogs) {
  struct Case {
    int16_t kind;
    bool active, dialog, marked;
    const char* what;
  };
  const Case kCases[] = {
      {kTbActivateEvt, true, false, false, "activated"},
      {kTbActivateEvt, false, false, true, "deactivated"},
      {kEventActivationNotice, true, false, true, "the window layer's notice"},
      {kTbActivateEvt, true, true, true, "a dialog activated"},
  };
  for (const Case& c : kCases) {
    RecordEntryContext entry(kItems, 2, true);
    if (c.dialog) entry.SetDialogMode();
    entry.SetForm(ItemForm(), kItems);
    ASSERT_TRUE(entry.Open()) << c.what;
    const TbRect bounds{100, 100, 300, 400};
    TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
    ASSERT_NE(mac, nullptr);
    {
      VFormWindow window(mac, &entry);
      ASSERT_NO_FATAL_FAILURE(SetName(entry)) << c.what;
      TbEventRecord event{};
      event.what = c.kind;
      event.message = TbWindowToMessage(mac);
      event.modifiers = c.active ? kTbActiveFlag : 0;
      DispatchEntryEvent(entry, event);
      EXPECT_EQ(NameMarked(), c.marked) << c.what;
      EXPECT_TRUE(NameChanged()) << c.what;
    }
    TbDisposeWindow(mac);
    ReleaseCurrentRecord(kItems);
  }
}

// A redraw a method asked for (the process's redraw bit) clears the marks at the entry's next idle
// step and the bit with them; a form run as a dialog leaves both.
TEST_F(EntryModifiedMarks, TheIdleStepAfterARedrawRequestClearsTheMarksOutsideDialogs) {
  for (const bool dialog : {false, true}) {
    RecordEntryContext entry(kItems, 2, true);
    if (dialog) entry.SetDialogMode();
    entry.SetForm(ItemForm(), kItems);
    ASSERT_TRUE(entry.Open()) << "dialog " << dialog;
    ASSERT_NO_FATAL_FAILURE(SetName(entry)) << "dialog " << dialog;
    EntryIdleStep(entry);
    EXPECT_TRUE(NameMarked()) << "no redraw asked, dialog " << dialog;
    CurrentLanguageTask()->redrawRequested = 1;
    EntryIdleStep(entry);
    EXPECT_EQ(NameMarked(), dialog) << "dialog " << dialog;
    EXPECT_EQ(CurrentLanguageTask()->redrawRequested, dialog ? 1 : 0) << "dialog " << dialog;
    CurrentLanguageTask()->redrawRequested = 0;
    ReleaseCurrentRecord(kItems);
  }
}

}  // namespace
