// The database properties dialog, chosen from the client's File menu in a language process on the
// headless screen: the record's fields shown, changed by clicks and keys as a user does, accepted,
// and read back from the structure after it was closed and opened again; a damaged record and a
// value out of range refused with an alert.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/EntryShortcutKeys.h"
#include "app/network/NetworkOptions.h"
#include "app/shell/DatabaseInfoRecord.h"
#include "app/shell/DatabaseProperties.h"
#include "app/shell/DatabaseSettingsFile.h"
#include "app/shell/UsersAndGroups.h"
#include "app/shell/EditorPropertiesPages.h"
#include "app/shell/InterfacePropertiesPages.h"
#include "app/shell/StylePropertiesPage.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerPreferences.h"
#include "app/shell/PropertiesPageList.h"
#include "app/shell/TextPropertiesPages.h"
#include "app/shell/AppShellState.h"
#include "design/formeditor/FormEditorSettings.h"
#include "design/structure/DesignObjects.h"
#include "design/methods/CommentEditor.h"
#include "design/methods/CommentRecord.h"
#include "toolbox/text/VAsiTextEditor.h"
#include "design/toolkit/StyleSheetTable.h"
#include "design/toolkit/StyleSheetsDialog.h"
#include "language/core/CompilerBinding.h"
#include "language/core/MethodLookup.h"
#include "language/core/StoredResources.h"
#include "app/shell/RuntimeMenuBars.h"
#include "app/shell/ShortcutKeys.h"
#include "app/shell/UserModeWindow.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbWindows.h"
#include "app/shell/tests/PropertiesDialogSteps.h"
#include "app/shell/ApplicationFolders.h"
#include "app/shell/CommandHelpPages.h"
#include "app/shell/DocumentationSettings.h"
#include "app/shell/tests/ToolBarShown.h"
#include "language/core/CompilerBinding.h"
#include "language/core/StoredResources.h"
#include "toolbox/streams/FileDialogs.h"
#include "tests/DialogClicks.h"
#include "tests/LanguageProcess.h"
#include "tests/ModalDialogScreen.h"
#include "tests/TempFolder.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/VSystem.h"

namespace {

// The record type of the database's settings. The tests write it as resource 0 of the structure
// and read it back from there. Its fields are addressed by byte offset throughout, as in
// record[56] or stored[73].
constexpr TbTypeCode kRecordType = TbFourCC("PRQ9");
// Long enough for the fields the tests touch, up to byte 90, so a zero-filled record of this size
// is accepted. The damaged-record test writes 10 bytes instead and is refused.
constexpr size_t kRecordSize = 96;

// Reads the 16-bit flags at bytes 2 and 3 in the host's byte order. The tests set bit 2 by writing
// 1 << 2 into byte 2, which is the low byte on a little-endian host. The record must hold at least
// 4 bytes, so callers check its size first.
uint16_t FlagsOf(const std::vector<uint8_t>& r) {
  uint16_t flags = 0;
  std::memcpy(&flags, r.data() + 2, sizeof flags);
  return flags;
}
// Reads the autosave interval, four bytes from offset 44, in seconds. The dialog shows hours: a
// typed 2 is kept as 7200. The record must hold at least 48 bytes.
int32_t AutosaveOf(const std::vector<uint8_t>& r) {
  int32_t seconds = 0;
  std::memcpy(&seconds, r.data() + 44, sizeof seconds);
  return seconds;
}

using namespace properties_steps;

// A test here writes resources into a new structure file, lets ChooseProperties open the dialog in
// a language process and work it step by step, then calls Stored, which closes and reopens the
// file so that the checks see what was really kept. The structure file, the alert switch, the
// system object and the settings file path are program-wide, so SetUp installs them and TearDown
// takes them back.
class DatabasePropertiesTest : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    // Set again for each test, because the client addresses test turns the program into a server
    // and leaves it so.
    SetProgramIsServer(false);
    InitPseudoResources();
    path = folder / "structure.q9b";
    TbFileSpec spec{};
    TbPathToFileSpec(path.c_str(), &spec);
    structure = CreatePseudoResFile(&spec, TbFourCC("Q9Q9"), kPseudoResFileTypeStructure);
    // A failure here returns from SetUp with the rest undone. The test body is then skipped, but
    // TearDown still runs and has to cope with a structure that was never opened.
    ASSERT_GT(structure, 0) << PseudoResError;
    UseStructure();
    // The settings file of the installation, beside the structure.
    SetDatabaseSettingsFile(path);
    ClearModalDialogScreen();
    // The global points at a member of this fixture, so TearDown must clear it before the fixture
    // is destroyed.
    gVSystem = &fSystem;
    SetAlertsAllowed(true);
  }
  // Undoes SetUp so that nothing program-wide still refers to this fixture's file or members. It
  // must also work when SetUp stopped half way.
  void TearDown() override {
    SetAlertsAllowed(false);
    SetDatabaseSettingsFile({});
    ClearModalDialogScreen();
    gVSystem = nullptr;
    // Cleared before the file is closed, so the program's structure pointer does not outlive the
    // file it names.
    SetStructurePseudoResFile(nullptr);
    // The reference is 0 or negative when creating or reopening the file failed, and there is then
    // nothing to close.
    if (structure > 0) ClosePseudoResFile(structure, false);
    LanguageProcessFixture::TearDown();
    // The compiler page set one up.
    DeleteCompiler();
  }

  // The current file and the program's structure, as the design objects' comments are found in it.
  void UseStructure() {
    // Must be called after each opening of the file: a reopened structure may have another
    // reference, and the structure pointer set before belongs to the closed file. With no file
    // open the pointer becomes null.
    UsePseudoResFile(structure);
    SetStructurePseudoResFile(structure > 0 ? gPseudoResManager->FileOfRef(structure) : nullptr);
  }
  // Stores the bytes as resource 0 of the record type and updates the file before the dialog
  // opens. An ASSERT that fails here ends this helper but not the test that called it, though the
  // failure is still recorded.
  void WriteRecord(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteNewPseudoResource(bytes.data(), int32_t(bytes.size()), kRecordType, 0, 0)) << PseudoResError;
    ASSERT_TRUE(UpdatePseudoResFile(structure));
  }
  // The record as the structure holds it once closed and opened again.
  std::vector<uint8_t> StoredRecord() { return Stored(kRecordType, 0); }
  // The structure's shortcut keys as its six words, once closed and opened again.
  std::vector<uint16_t> StoredKeys() {
    // The key words are stored under resource -1, unlike the record's 0. When the test has not
    // stored them and the dialog has not either, the result is an empty vector.
    const std::vector<uint8_t> bytes = Stored(TbFourCC("KEYS"), -1);
    std::vector<uint16_t> words(bytes.size() / 2);
    if (!words.empty()) std::memcpy(words.data(), bytes.data(), words.size() * 2);
    return words;
  }
  // Closes the structure, opens it again by its path and returns a copy of one resource's bytes.
  // The member `structure` takes the new reference, and both globals are set again by
  // UseStructure. A resource that is not there gives an empty vector, which many tests use to show
  // that a setting was not written.
  std::vector<uint8_t> Stored(TbTypeCode type, int16_t id) {
    ClosePseudoResFile(structure, true);
    structure = OpenPseudoResFileByPath(path.c_str());
    EXPECT_GT(structure, 0);
    UseStructure();
    TbHandle h = GetPseudoResource(type, id, true);
    if (!h) return {};
    // The bytes are copied out of the handle, because the next call of Stored closes the file it
    // belongs to.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
    return std::vector<uint8_t>(p, p + TbGetHandleSize(h));
  }

  // Chooses File > Database Properties in a process and takes the steps.
  void ChooseProperties(std::vector<Step> steps) {
    // The dialog is modal, so it runs in a process of its own while the test feeds it steps. The
    // answer of ChooseDatabaseProperties goes into Chosen(), where a test can read it after the
    // process has ended.
    const int16_t n = Spawn([](LanguageTask*) { properties_steps::Chosen() = ChooseDatabaseProperties(); });
    RunPropertiesSteps(n, std::move(steps));
  }

  // Must live as long as gVSystem points at it, from SetUp to TearDown.
  VSystem fSystem;
  TempFolder folder;
  std::string path;
  // The reference of the open structure file, replaced whenever Stored reopens it. Values of 0 or
  // less mean that no file is open.
  int16_t structure = 0;
};

// Runs one record through the whole dialog. The record is zero except for three bytes, so the
// first check shows how zero bytes appear in the controls, and the second half shows which byte or
// bit each click and typed value ends in.
TEST_F(DatabasePropertiesTest, ShowsTheRecordAndKeepsWhatWasChangedInTheStructure) {
  std::vector<uint8_t> record(kRecordSize, 0);
  record[0] = 3;     // three tables, which the dialog leaves alone
  record[2] = 1 << 2;  // radio buttons not grouped
  record[90] = 0x5A;   // a field the dialog does not know
  WriteRecord(record);
  ChooseProperties(
      {Check([](DialogContext* c) {
         struct Case {
           const char* name;
           int32_t value;
         };
         // Not every control shows its bit as it stands. With the record's bytes at 0 the user
         // list box reads 1, because byte 7 means "not shown", and with bit 2 set the box for
         // grouped radio buttons reads 0. Reversing one of these breaks records already stored.
         const Case kCases[] = {{"blistuser", 1}, {"bQ9OPEN", 1},  {"bremember", 1},  {"bintegre", 0},
                                {"cbUseGroupsForRadioButtons", 0}, {"p_nodefault", 1}, {"p_listing", 0},
                                {"i_number", 1}, {"w_fore", 1},    {"hd_pat", 0}};
         for (const Case& k : kCases) EXPECT_EQ(GetDialogVariableLong(c, k.name), k.value) << k.name;
         // The top two bits of the flags hold the start-up mode less one: 0 is shown as 1, and the
         // 3 typed below is stored as 2.
         EXPECT_EQ(DialogVariableString(c, "vStartup"), "1");
         EXPECT_EQ(DialogVariableString(c, "autosave"), "0");
       }),
       Click("bintegre"), Click("blistuser"), Click("p_listing"), Click("i_thermo"), Click("hd_pat"),
       Click("cbUseGroupsForRadioButtons"), Click("autosave"), Type("2"), Click("vStartup"), Type("3"),
       Click("Apply")});
  const std::vector<uint8_t> stored = StoredRecord();
  ASSERT_EQ(stored.size(), kRecordSize);
  const uint16_t flags = FlagsOf(stored);
  // Bits 10 and 11 belong to the listing printing choice. The test chooses p_listing, so bit 11
  // must be set while bit 10 stays clear.
  EXPECT_TRUE(flags & (1 << 6)) << "integrity check on";
  EXPECT_TRUE(flags & (1 << 11)) << "listing printing";
  EXPECT_FALSE(flags & (1 << 10));
  EXPECT_FALSE(flags & (1 << 2)) << "radio buttons grouped";
  // The flags are unsigned, so the shift leaves just the top two bits, with no sign bits brought
  // in.
  EXPECT_EQ(flags >> 14, 2) << "start-up mode 3";
  EXPECT_EQ(AutosaveOf(stored), 2 * 3600);
  EXPECT_EQ(stored[7], 1) << "user list not shown";
  EXPECT_EQ(stored[56], 1) << "thermometer";
  EXPECT_EQ(stored[73], 2) << "pattern highlight";
  // Bytes 0 and 90 were set by the test and belong to no control it changed. They must come back
  // as written: the dialog has to change the record it read and not build a new one, or data it
  // does not know would be lost.
  EXPECT_EQ(stored[0], 3);
  EXPECT_EQ(stored[90], 0x5A);
  // The dialog holds a lock on the record while it is open. An owner of 0 shows that accepting the
  // dialog released it, so another process can change the settings next.
  EXPECT_EQ(GetPseudoResourceLockOwner(kRecordType, 0), 0) << "the lock was given back";
}

// The mode may be 1 to 3 and 9 is typed. The Cancel click after the alert is part of the proof: it
// needs the dialog to be still in front once the alert has been answered.
TEST_F(DatabasePropertiesTest, AValueOutOfRangeIsRefusedAndTheDialogStaysOpen) {
  std::vector<uint8_t> record(kRecordSize, 0);
  WriteRecord(record);
  std::string message;
  ChooseProperties({Click("vStartup"), Type("9"), Click("Apply"), AnswerAlert(&message), Click("bCancel")});
  EXPECT_NE(message.find("start-up mode must be a number from 1 to 3"), std::string::npos) << message;
  // Compares the whole record and not just the flags word, so a value stored before the refusal
  // would be noticed wherever it lies.
  EXPECT_EQ(StoredRecord(), record) << "nothing was written";
}

// Ten bytes are too few to hold the fields. The one step answers an alert and none touches the
// dialog, so the process must end by itself after the alert.
TEST_F(DatabasePropertiesTest, ADamagedRecordIsRefusedBeforeTheDialogOpens) {
  WriteRecord(std::vector<uint8_t>(10, 0));
  std::string message;
  ChooseProperties({AnswerAlert(&message)});
  EXPECT_NE(message.find("damaged"), std::string::npos) << message;
  // The size is still 10: the refused record was neither lengthened nor replaced by a fresh one.
  EXPECT_EQ(StoredRecord().size(), 10u);
}

// No key resource is written first, so the dialog shows the built-in keys. The digit at the end of
// a modifier variable selects a bit of the stored modifier word: 1 is 0x0100, 2 is 0x0200, 3 is
// 0x0800 and 4 is control.
TEST_F(DatabasePropertiesTest, ShowsTheShortcutKeysAndKeepsTheirModifiersInTheStructure) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({Check([](DialogContext* c) {
                      struct Case {
                        const char* name;
                        int32_t value;
                      };
                      // The built-in keys: command and shift for adding a subrecord, none for the others.
                      const Case kCases[] = {{"accmod1", 0},    {"accmod2", 0},    {"cmod1", 0},
                                             {"cmod4", 0},      {"addsubmod1", 1}, {"addsubmod2", 1},
                                             {"addsubmod3", 0}, {"addsubmod4", 0}};
                      for (const Case& k : kCases) EXPECT_EQ(GetDialogVariableLong(c, k.name), k.value) << k.name;
                      EXPECT_EQ(DialogVariableString(c, "keyaccept"), "Enter");
                      EXPECT_EQ(DialogVariableString(c, "keycancel"), "Esc");
                      EXPECT_EQ(DialogVariableString(c, "keyaddsub"), "/");
                    }),
                    Click("accmod2"), Click("addsubmod1"), Click("cmod3"), Click("Apply")});
  // Stored as add-subrecord, accept, cancel: the key code and the character, then the modifiers.
  const std::vector<uint16_t> expected = {0x2C2F, 0x0200, 0x4C03, 0x0200, 0x351B, 0x0800};
  // Traced: the add-subrecord key began with 0x0300, and the click on its first box takes 0x0100
  // away, leaving 0x0200. Accept had no modifier and gains 0x0200, cancel gains 0x0800. The key
  // words keep their built-in values, for example 0x2C2F, where 0x2F is the slash.
  EXPECT_EQ(StoredKeys(), expected);
  // Data entry answers the keys saved from now on.
  EXPECT_EQ(EntryShortcutKeys().accept.modifiers, 0x0200);
  EXPECT_EQ(EntryShortcutKeys().cancel.modifiers, 0x0800);
}

TEST_F(DatabasePropertiesTest, StoredKeysAreShownWithTheControlModifierDropped) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  // Words 1 and 3 contain the control bit 0x1000: 0x1100 must become 0x0100 and 0x1000 must become
  // 0. The last word, 0x0A00, is 0x0800 with 0x0200 and passes through unchanged, so boxes 2 and 3
  // of the cancel key are on.
  const uint16_t words[6] = {0x182B, 0x1100, 0x240D, 0x1000, 0x351B, 0x0A00};
  ASSERT_TRUE(WriteNewPseudoResource(words, int32_t(sizeof words), TbFourCC("KEYS"), -1, 0)) << PseudoResError;
  ASSERT_TRUE(UpdatePseudoResFile(structure));
  ChooseProperties({Check([](DialogContext* c) {
                      EXPECT_EQ(DialogVariableString(c, "keyaddsub"), "+");
                      EXPECT_EQ(DialogVariableString(c, "keyaccept"), "Return");
                      EXPECT_EQ(GetDialogVariableLong(c, "addsubmod1"), 1);
                      EXPECT_EQ(GetDialogVariableLong(c, "addsubmod4"), 0) << "control is not kept";
                      EXPECT_EQ(GetDialogVariableLong(c, "accmod4"), 0);
                      EXPECT_EQ(GetDialogVariableLong(c, "cmod2"), 1);
                      EXPECT_EQ(GetDialogVariableLong(c, "cmod3"), 1);
                    }),
                    Click("Apply")});
  // Apply was clicked without any change to the keys, and the words are still written back without
  // control. Accepting the dialog is therefore enough to rewrite stored keys in the form the
  // dialog supports.
  const std::vector<uint16_t> expected = {0x182B, 0x0100, 0x240D, 0x0000, 0x351B, 0x0A00};
  EXPECT_EQ(StoredKeys(), expected);
}

TEST_F(DatabasePropertiesTest, AKeyCapturedReplacesTheAcceptKeyAndDataEntryAnswersIt) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  // Makes a step that acts on the key capture dialog. It answers false until that dialog exists
  // and its window is in front, so a key is not sent to the properties dialog behind it. The
  // action is copied into the step, because the step runs after this call has returned.
  auto inCapture = [](std::function<void(DialogContext*)> act) -> Step {
    return [act] {
      DialogContext* keys = OpenGetKeysDialog();
      if (!keys || TbFrontWindow() != DialogWindow(keys)) return false;
      act(keys);
      return true;
    };
  };
  // A step of its own between the click on a capture button and the next check of the properties
  // dialog: without it the check could come before the capture has closed and handed its key over.
  const Step closed = [] { return OpenGetKeysDialog() == nullptr; };
  // Clicks in the middle of the capture dialog's own controls, found by variable name. The name is
  // captured as a pointer, which is enough because the callers pass string literals.
  auto clickInCapture = [inCapture](const char* variable) {
    return inCapture([variable](DialogContext* keys) {
      InjectClickInFrontWindow(static_cast<VFormContext*>(keys->form)->FindFormObjectByVariable(variable)->GetRecord()->rect);
    });
  };
  // Two captures in one opening. The first takes command-k and adds shift by a click on the second
  // box before OK. The second catches an x for the cancel key and is cancelled, so Esc must
  // remain.
  ChooseProperties({Click("Btnaccept"), inCapture([](DialogContext*) { DisplayInjectKeyDown('k', 0x28, kTbCmdKey); }),
                    inCapture([](DialogContext* keys) {
                      EXPECT_EQ(DialogVariableString(keys, "vKey"), "k");
                      EXPECT_EQ(GetDialogVariableLong(keys, "vKeyMod1"), 1);
                    }),
                    clickInCapture("vKeyMod2"), clickInCapture("bOK"), closed, Check([](DialogContext* c) {
                      EXPECT_EQ(DialogVariableString(c, "keyaccept"), "k");
                      EXPECT_EQ(GetDialogVariableLong(c, "accmod1"), 1);
                      EXPECT_EQ(GetDialogVariableLong(c, "accmod2"), 1);
                    }),
                    // A capture cancelled changes nothing.
                    Click("Btncancel"), inCapture([](DialogContext*) { DisplayInjectKeyDown('x', 0x07, 0); }),
                    clickInCapture("bCancel"), closed, Check([](DialogContext* c) {
                      EXPECT_EQ(DialogVariableString(c, "keycancel"), "Esc");
                    }),
                    Click("Apply")});
  const std::vector<uint16_t> stored = StoredKeys();
  // Six words: positions 0 and 1 are add-subrecord, 2 and 3 accept, 4 and 5 cancel. The size is
  // asserted first because the lines below index the vector directly.
  ASSERT_EQ(stored.size(), 6u);
  // The key code is the high byte and the character the low one: 0x28 and 'k', which is 0x6B, give
  // 0x286B. The modifiers follow as 0x0100 with 0x0200.
  EXPECT_EQ(stored[2], 0x286B) << "accept: k";
  EXPECT_EQ(stored[3], 0x0300) << "command and shift";
  EXPECT_EQ(stored[4], 0x351B) << "cancel kept";
  // Data entry takes the key saved at once.
  EXPECT_TRUE(IsShortcutKey(EntryShortcutKeys().accept, 'k', 0x28, kTbCmdKey | kTbShiftKey));
  // The former accept key, character 3 with key code 0x4C, no longer accepts: the captured key
  // replaces it and is not added beside it.
  EXPECT_FALSE(IsShortcutKey(EntryShortcutKeys().accept, 3, 0x4C, 0));
}

// Works the page on its first kind of code, plain text, and then checks both the stored bytes and
// a second opening. The group title "Design" leads to page 2, the first page of that group.
TEST_F(DatabasePropertiesTest, TheMethodEditorPageKeepsTheStylesAndSwitchesInTheStructure) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({ClickPage("Design"), OnPage(2), Check([](DialogContext* c) {
                      EXPECT_EQ(DialogChosenText(c, "vME_OKinds"), "Plain text");
                      EXPECT_EQ(GetDialogVariableLong(c, "cbME_Face404"), 1) << "plain text has no face";
                      EXPECT_EQ(DialogChosenText(c, "vME_Indentation"), "20");
                      EXPECT_EQ(GetDialogVariableLong(c, "vCBME_ShowLineNumber"), 0);
                      LangValue palette;
                      // The palette is shown through a picture variable. The value is asserted to
                      // exist before its handle is measured.
                      ASSERT_TRUE(GetDialogVariableValue(c, "vPltt", &palette));
                      int32_t width = 0, height = 0;
                      EXPECT_TRUE(PictureSize(palette.sized.handle, &width, &height)) << "the palette's picture";
                      EXPECT_EQ(width, 128);
                      EXPECT_EQ(height, 128);
                    }),
                    Click("cbME_Face405"), Click("cbME_Face407"), Check([](DialogContext* c) {
                      // The plain box is not a face of its own: turning on another face turns it
                      // off.
                      EXPECT_EQ(GetDialogVariableLong(c, "cbME_Face404"), 0) << "bold and underlined";
                    }),
                    Click("vME_Color"), Type("36"), Click("vCBME_ShowLineNumber"), Click("vCBME_NoTypeAhead"),
                    Click("Apply")});
  const std::vector<uint8_t> stored = Stored(TbFourCC("MeP#"), 1000);
  // The styles lie at the front of the record, four bytes a kind: red, green, blue and the face
  // bits. Kind n starts at 4 * (n - 1), so plain text is at 0 and the comments, the tenth kind, at
  // 36. The switches checked below begin at byte 56.
  ASSERT_EQ(stored.size(), 61u);
  // Place 36 of the palette is pure red; bold (1) and underline (4).
  EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + 4), (std::vector<uint8_t>{0xFF, 0, 0, 5}));
  EXPECT_EQ(stored[56], 1) << "line numbers";
  EXPECT_EQ(stored[59], 20) << "indentation";
  // Stored the other way round from its box: the box says "no type-ahead" and is on, while the
  // byte says whether there is type-ahead and is 0.
  EXPECT_EQ(stored[60], 0) << "no type-ahead";
  // Opened again, the page shows what was kept.
  ChooseProperties({ClickPage("Method Editor"), OnPage(2), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "cbME_Face405"), 1);
                      EXPECT_EQ(GetDialogVariableLong(c, "cbME_Face407"), 1);
                      EXPECT_EQ(DialogVariableString(c, "vME_Color"), "36");
                      EXPECT_EQ(GetDialogVariableLong(c, "vCBME_NoTypeAhead"), 1);
                    }),
                    Click("bCancel")});
}

// Covers the rule for the stored help folder: a folder under the program's becomes relative with
// "./", the program's folder itself becomes ".", and the final slash is dropped. "/opt/q9x" begins
// with the same letters as "/opt/q9" but is another folder, so the comparison has to stop at a
// whole folder name.
TEST(DocumentationFolder, AFolderInsideTheProgramsIsKeptRelativeAndATooLongOneNotAtAll) {
  const struct {
    const char* chosen;
    const char* kept;
  } kCases[] = {{"/opt/q9/Help/", "./Help"},
                {"/opt/q9/", "."},
                {"/opt/q9x/Help/", "/opt/q9x/Help"},
                {"/srv/docs/", "/srv/docs"}};
  for (const auto& k : kCases) EXPECT_EQ(KeptDocumentationFolder(k.chosen, "/opt/q9/"), k.kept) << k.chosen;
  // The limit is what a length-prefixed text can hold, 255 characters. A slash with 256 letters
  // makes 257 and gives an empty result, not a cut path that would name another folder. A slash
  // with 254 letters makes exactly 255 and is kept whole.
  EXPECT_EQ(KeptDocumentationFolder("/" + std::string(256, 'd'), "/opt/q9"), "");
  EXPECT_EQ(KeptDocumentationFolder("/" + std::string(254, 'd'), "/opt/q9").size(), 255u);
}

TEST_F(DatabasePropertiesTest, TheDocumentationRowsChooseWhereTheCommandHelpPagesAreRead) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  // The services are program-wide, so the installed ones are saved here and put back as soon as
  // the dialog has been worked.
  const FileDialogServices dialogs = Installed<FileDialogServices>();
  // Static so that the hook below can reach it without capturing anything. A static is initialised
  // once, so the value is assigned separately on each run.
  static std::string answered;
  answered = GetApplicationFolderPath(kApplicationProgramFolder, 0) + "/Help Pages/";
  // Stands in for the folder dialog: it answers at once with the prepared path and 0 for success.
  // The other members of the service table are left at their defaults during this test.
  InstallHook<FileDialogServices>({.runFolderDialog = [](const FileDialogRequest&, FileDialogAnswer* answer) -> TbOSErr {
    answer->path = answered;
    return 0;
  }});
  ChooseProperties({ClickPage("Design"), OnPage(2), Check([](DialogContext* c) {
                      EXPECT_EQ(DialogVariableString(c, "vHTMLDocURL"), kDefaultHelpWebBase);
                      EXPECT_EQ(DialogVariableString(c, "vHTMLDocFolder"), kDefaultHelpFolderBase);
                      EXPECT_EQ(GetDialogVariableLong(c, "hUseLocalHTMLDoc"), 1);
                      EXPECT_EQ(GetDialogVariableLong(c, "hUseRemoteHTMLDoc"), 0);
                    }),
                    Click("bBrowseHTMLDocFolder"), Check([](DialogContext* c) {
                      EXPECT_EQ(DialogVariableString(c, "vHTMLDocFolder"), "./Help Pages") << "beside the program";
                    }),
                    Click("hUseRemoteHTMLDoc"), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "hUseLocalHTMLDoc"), 0) << "one of the two";
                    }),
                    Click("Apply")});
  InstallHook<FileDialogServices>(dialogs);
  // Room for a length byte and the 255 characters a length-prefixed text can have.
  unsigned char kept[256] = {0};
  ReadResourcePString(kDocumentationType, kDocumentationFolderId, kept);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept + 1), kept[0]), "./Help Pages");
  // The buffer still holds the twelve characters of "./Help Pages" from the read before, so the
  // zero length expected next shows that this read found no address and said so.
  ReadResourcePString(kDocumentationType, kDocumentationWebId, kept);
  EXPECT_EQ(kept[0], 0) << "the address nobody changed is not written";
  // The fallback of -1 cannot be mistaken for a stored 0 or 1, so this proves that the choice was
  // written.
  EXPECT_EQ(ReadResourceLong(kDocumentationType, kDocumentationFromWebId, -1), 1);
  // The command help now reads the pages from the web, and the folder is the one chosen.
  EXPECT_TRUE(HelpPagesFromWeb());
  // The stored text has no final slash, and the function that supplies the base adds it, so that a
  // page's name can follow directly.
  EXPECT_EQ(GetHelpFolderBase(), "./Help Pages/");
  ChooseProperties({ClickPage("Design"), OnPage(2), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "hUseRemoteHTMLDoc"), 1);
                      EXPECT_EQ(DialogVariableString(c, "vHTMLDocFolder"), "./Help Pages");
                    }),
                    Click("bCancel")});
}

// One set of controls serves all the kinds of code, so choosing another kind must first keep what
// the controls show and then fill them for the new kind. The test goes from plain text to comments
// and back and expects the two styles not to mix.
TEST_F(DatabasePropertiesTest, EachKindOfCodeKeepsItsOwnStyleAndColour) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({ClickPage("Design"), OnPage(2), Click("cbME_Face406"), ChoosePopUp("vME_OKinds", 10),
                    Check([](DialogContext* c) {
                      EXPECT_EQ(DialogChosenText(c, "vME_OKinds"), "Comments");
                      EXPECT_EQ(GetDialogVariableLong(c, "cbME_Face406"), 0) << "comments are not italic";
                    }),
                    Click("vME_Color"), Type("1"), Click("cbME_Face409"), ChoosePopUp("vME_OKinds", 1),
                    Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "cbME_Face406"), 1) << "plain text kept its italic";
                      EXPECT_EQ(GetDialogVariableLong(c, "cbME_Face409"), 0);
                    }),
                    Click("Apply")});
  const std::vector<uint8_t> stored = Stored(TbFourCC("MeP#"), 1000);
  ASSERT_EQ(stored.size(), 61u);
  // Face bit 2 is italic and sits in the fourth byte of the first kind. The comments' entry, the
  // tenth, lies at bytes 36 to 39 and holds its own colour and face 16.
  EXPECT_EQ(stored[3], 2) << "plain text: italic";
  // Comments: white (place 1) and shadowed.
  EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 36, stored.begin() + 40), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 16}));
}

// These preferences belong to the installation, so the checks go through the form editor's own
// getters and not through the structure.
TEST_F(DatabasePropertiesTest, TheFormEditorPageKeepsItsPreferencesInTheSettingsFile) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({ClickPage("Design"), OnPage(2), ClickPage("Form Editor"), OnPage(3), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "fe_autoMagnet"), 1);
                      EXPECT_EQ(DialogVariableString(c, "fe_pas_deplacement"), "20");
                      EXPECT_EQ(GetDialogVariableLong(c, "fe_autoscroll1"), 1) << "scrolling is off at first";
                      EXPECT_EQ(DialogVariableString(c, "vfe_color"), "256") << "black";
                    }),
                    Click("fe_autoMagnet"), Click("fe_pas_deplacement"), Type("5"), Click("fe_autoscroll2"),
                    Click("fe_affichage_3"), Click("vfe_color"), Type("216"), Click("Apply")});
  // Drops the settings held in memory, so that the getters below answer from what was stored and
  // not from what the dialog left behind.
  ForgetFormEditorSettings();
  EXPECT_FALSE(GetAutoMagnetism());
  EXPECT_EQ(GetMoveStep(), 5);
  EXPECT_TRUE(GetAutoScroll());
  // Display option 3 was clicked off. Option 4 is checked as its neighbour, to show that one click
  // changes one option.
  EXPECT_FALSE(GetDefaultDisplayOption(3));
  EXPECT_TRUE(GetDefaultDisplayOption(4));
  // The field counts the palette's places from 1, so 216 means index 215. The colour's 8-bit parts
  // are widened to 16 bits by repetition: 0xEE becomes 0xEEEE.
  EXPECT_EQ(GetMarkerColor().red, 0xEEEE) << "the first of the red ramp";
  // Starts at 9, which is neither of the two stored values, so a read that fills nothing cannot
  // pass for a stored 0.
  uint8_t noScroll = 9;
  EXPECT_EQ(ReadResourceData(TbFourCC("FOpt"), 1004, &noScroll, 1, false), 0);
  EXPECT_EQ(noScroll, 0) << "stored inverted";
}

// The faulty size is typed on page 6, but Apply is clicked from page 1. The dialog must go back to
// the page with the faulty value, so the user sees what the alert is about.
TEST_F(DatabasePropertiesTest, ARefusedValueOfAPageShowsThatPageAndKeepsTheDialogOpen) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  std::string message;
  ChooseProperties({ClickPage("Fonts"), OnPage(6), Click("MethodSize"), Type("2"), ClickPage("General"), OnPage(1),
                    Click("Apply"), AnswerAlert(&message), OnPage(6), Click("bCancel")});
  EXPECT_NE(message.find("font size must be a number from 4 to 96"), std::string::npos) << message;
  // Stored closes and reopens the file, so an empty result means the font settings never reached
  // it, neither the faulty size nor the values around it.
  EXPECT_TRUE(Stored(TbFourCC("xfon"), 0).empty()) << "nothing was written";
}

TEST_F(DatabasePropertiesTest, TheFontsPageKeepsTheSizesInTheStructure) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({ClickPage("Fonts"), OnPage(6), Check([](DialogContext* c) {
                      EXPECT_EQ(DialogChosenText(c, "xdeffont"), "System font");
                    }),
                    Click("regulsize"), Type("15"), Click("largesize"), Type("24"), Click("Apply")});
  const std::vector<uint8_t> bytes = Stored(TbFourCC("xfon"), 0);
  // The font settings are fifteen 16-bit words. The first is the font, then come the regular and
  // the large size, so the 15 and 24 typed above are in words 1 and 2.
  ASSERT_EQ(bytes.size(), 30u);
  int16_t words[15];
  std::memcpy(words, bytes.data(), sizeof words);
  EXPECT_EQ(words[0], 0) << "the system font";
  EXPECT_EQ(words[1], 15);
  EXPECT_EQ(words[2], 24);
  EXPECT_EQ(words[5], 1);
}

// One page with two destinations: the characters are read back through the resource functions, the
// comparison mode from the reopened structure. The two lists are set directly in the dialog's
// arrays inside the check step, and the box and the field by clicks and keys.
TEST_F(DatabasePropertiesTest, TheTextPageKeepsTheComparisonInTheStructureAndTheCharactersInTheSettingsFile) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({ClickPage("Text and Sort"), OnPage(4), Check([](DialogContext* c) {
                      EXPECT_EQ(DialogChosenText(c, "xtricresbase"), "The built-in order");
                      EXPECT_EQ(DialogVariableString(c, "vasciizero"), "48");
                      SetDialogArraySelection(c, "xcompmode", 3);
                      SetDialogArraySelection(c, "xtricresbase", 1);
                    }),
                    Click("v4bytes"), Click("vasciizero"), Type("79"), Click("Apply")});
  int16_t zero[2] = {0, 0};
  EXPECT_EQ(ReadResourceData(TbFourCC("ZRNT"), 1, zero, int32_t(sizeof zero), false), 0);
  EXPECT_EQ(zero[0], 79);
  EXPECT_EQ(ReadResourceWord(TbFourCC("SHDT"), 1, 0), 1);
  // The list position is not what is kept: the third choice stands for mode 130. The first sort
  // choice likewise stands for order 0, although the list opened on the built-in order.
  EXPECT_EQ(GetComparisonMode(), 130);
  EXPECT_EQ(GetSortOrder(SortOrderKind::structure), 0) << "the system's order";
  const std::vector<uint8_t> mode = Stored(TbFourCC("DICS"), -1);
  ASSERT_EQ(mode.size(), 2u);
}

TEST_F(DatabasePropertiesTest, TheClientAddressesPageKeepsTheAllowDenyListInTheStructure) {
  SetProgramIsServer(true);  // the server's listener takes the list saved
  // The list of addresses is program-wide, so it is emptied before the test and again at its end.
  // Otherwise the comparison below could match an older list, and later tests would inherit this
  // one's.
  SetNetworkBlockOption(kNetOptionAllowedAddresses, nullptr, 0);
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  // An entry is added allowed and chosen; Deny then changes it.
  ChooseProperties({ClickPage("Client Addresses"), OnPage(5), Click("vAddressPattern"), Type("10.0.0.*"),
                    Click("bAddAddress"), Click("rDenyAddress"), Click("vAddressPattern"), Type("*"),
                    Click("bAddAddress"), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogArraySize(c, "_IPAddressArray"), 2);
                      EXPECT_EQ(DialogChosenText(c, "_IPAddressArray"), "*");
                    }),
                    Click("Apply")});
  // Two entries of 34 bytes. In each, byte 0 is '-' for denied or '+' for allowed, byte 1 stays 0,
  // byte 2 is the length and the pattern starts at byte 3. The second entry therefore has its sign
  // at 34, its length at 36 and its text at 37.
  std::vector<uint8_t> expected(68, 0);
  expected[0] = '-';
  expected[2] = 8;
  std::memcpy(&expected[3], "10.0.0.*", 8);
  expected[34] = '+';
  expected[36] = 1;
  expected[37] = '*';
  EXPECT_EQ(Stored(TbFourCC("ALDN"), -1), expected);
  // Reading the list back gives each entry as its sign followed by its pattern, in the stored
  // order.
  EXPECT_EQ(ReadAllowDenyStrings(TbFourCC("ALDN"), -1), (std::vector<std::string>{"-10.0.0.*", "+*"}));
  // The listener holds the same bytes as the structure, so the saved list takes effect without the
  // database being opened again.
  const std::string listened = GetNetworkBlockOption(kNetOptionAllowedAddresses);
  EXPECT_EQ(std::vector<uint8_t>(listened.begin(), listened.end()), expected);
  SetNetworkBlockOption(kNetOptionAllowedAddresses, nullptr, 0);
}

TEST(PropertiesPageList, SuffixesAreReadFromTheEnd) {
  struct Case {
    const char* text;
    const char* title;
    int16_t page;
    bool group, design, never;
  };
  // The parts are taken off from the right while they are a page number, "d" or "m", in either
  // order. What remains is the title, colons included: "Time: 10:30:4" gives page 4 and the title
  // "Time: 10:30". An entry without a page or with a negative one is a group.
  const Case kCases[] = {{"General:1", "General", 1, false, false, false},
                         {"Database", "Database", 0, true, false, false},
                         {"Design:-2", "Design", -2, true, false, false},
                         {"Method Editor:2:d", "Method Editor", 2, false, true, false},
                         {"Hidden:7:m", "Hidden", 7, false, false, true},
                         {"Time: 10:30:4", "Time: 10:30", 4, false, false, false},
                         {"Web:d:12", "Web", 12, false, true, false}};
  for (const Case& k : kCases) {
    const PropertiesPageEntry e = ParsePropertiesPageEntry(k.text);
    EXPECT_EQ(e.title, k.title) << k.text;
    EXPECT_EQ(e.page, k.page) << k.text;
    EXPECT_EQ(e.IsGroup(), k.group) << k.text;
    EXPECT_EQ(e.designOnly, k.design) << k.text;
    EXPECT_EQ(e.neverShown, k.never) << k.text;
  }
}

// The designer's and the user's lists are separate, and each is built at its first request. The
// test also shows how a reference in the list leads to a page, since the dialog uses the same path
// when a line is chosen.
TEST_F(DatabasePropertiesTest, ThePageListListsTheDesignPagesOnlyWhenAskedAndIsBuiltOnce) {
  HierList* designer = GetPropertiesPageList(true);
  ASSERT_NE(designer, nullptr);
  const int32_t all = CountHierListItems(designer);
  EXPECT_EQ(GetPropertiesPageList(true), designer);
  EXPECT_EQ(CountHierListItems(designer), all) << "the same list, not built again";
  // A page's reference in the list is its page number, so reference 2 is the method editor page.
  // In the user's list the same search finds nothing.
  HierItem method = GetHierListItemByRef(designer, 2, true);
  ASSERT_NE(method, nullptr) << "the method editor page";
  HierList* user = GetPropertiesPageList(false);
  EXPECT_EQ(GetHierListItemByRef(user, 2, true), nullptr);
  EXPECT_EQ(CountHierListItems(user), all - 4) << "the design group and its three pages";
  // A group stands for its first page until another of its pages is chosen.
  EXPECT_EQ(PropertiesPageOfReference(user, kPropertiesGroupReferenceBase), 1);
  // This call does more than translate: asking for page 4 also makes it the chosen page of its
  // group. The same group reference gave 1 just before and gives 4 just after, so these lines
  // cannot change places.
  EXPECT_EQ(PropertiesPageOfReference(user, 4), 4);
  EXPECT_EQ(PropertiesPageOfReference(user, kPropertiesGroupReferenceBase), 4);
  EXPECT_EQ(PropertiesPageOfReference(user, kPropertiesGroupReferenceBase + 1), 0) << "no design group for users";
}

TEST(PropertiesPalette, EveryPlaceGivesBackItsColour) {
  // Going there and back over all 256 places also proves that no two places have the same colour,
  // since a search could give back just one of them.
  for (int16_t i = 0; i < 256; ++i) {
    uint8_t r, g, b;
    PaletteColor(i, &r, &g, &b);
    EXPECT_EQ(PaletteIndexOf(r, g, b), i);
  }
  uint8_t r, g, b;
  PaletteColor(0, &r, &g, &b);
  // The bitwise "and" is 0xFF only when red, green and blue are all at their maximum. Below, the
  // "or" is 0 only when all three are 0.
  EXPECT_EQ(r & g & b, 0xFF) << "white first";
  PaletteColor(255, &r, &g, &b);
  EXPECT_EQ(r | g | b, 0) << "black last";
  // An unknown colour gives place 0, which is also the valid place of white, so a caller cannot
  // tell the two apart from the result.
  EXPECT_EQ(PaletteIndexOf(1, 2, 3), 0) << "a colour the palette lacks";
}

// Choices count from 1 and the first two are fixed: font 0 is choice 1 and font 1 is choice 2.
// Further choices are found by their names.
TEST(PropertiesFonts, TheTwoBuiltInChoicesAndAFontNoLongerInstalled) {
  const std::vector<std::string> fonts = {"System font", "Application font", "Nothing Installed Like This"};
  EXPECT_EQ(FontToChoice(0, fonts), 1);
  EXPECT_EQ(FontToChoice(1, fonts), 2);
  EXPECT_EQ(FontToChoice(30000, fonts), 1) << "not installed: the first choice";
  EXPECT_EQ(ChoiceToFont(fonts, 1, 7), 0);
  EXPECT_EQ(ChoiceToFont(fonts, 2, 7), 1);
  // When the chosen name belongs to no font, the third argument, the font in use so far, is
  // returned. A choice beyond the list, 9 of 3, is handled the same way, so a setting is not lost
  // on a machine without its font.
  EXPECT_EQ(ChoiceToFont(fonts, 3, 7), 7) << "a name without a font keeps the old one";
  EXPECT_EQ(ChoiceToFont(fonts, 9, 7), 7);
}

// Tests the size limit on both sides: one byte less than the minimum is refused and leaves the
// record empty, not half filled, and the exact minimum is accepted. A null pointer with size 0 is
// refused as well.
TEST(DatabaseInfoRecordBytes, ShorterThanItsFieldsIsRefused) {
  const std::vector<uint8_t> bytes(kDatabaseInfoRecordMinimumSize, 0);
  DatabaseInfoRecord r;
  EXPECT_FALSE(r.Assign(bytes.data(), bytes.size() - 1));
  EXPECT_TRUE(r.Bytes().empty());
  EXPECT_TRUE(r.Assign(bytes.data(), bytes.size()));
  EXPECT_FALSE(r.Assign(nullptr, 0));
}

}  // namespace

namespace {

// Reads the first four bytes as a number in the host's byte order. A missing or shorter resource
// gives 0, so where the difference between a stored 0 and no setting matters, the tests look at
// Stored(...).empty() instead.
int32_t StoredLong(const std::vector<uint8_t>& bytes) {
  int32_t value = 0;
  if (bytes.size() >= sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

// The connection and memory pages show the structure's settings (their defaults when absent), and
// what is changed there is kept in the structure, in the forms the server reads.
TEST_F(DatabasePropertiesTest, TheConnectionAndMemoryPagesKeepTheirSettingsInTheStructure) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  // One setting is stored beforehand with a value of 1, so the check below sees both a stored
  // setting and the defaults of those the structure lacks.
  ASSERT_EQ(WriteResourceLong(TbFourCC("creg"), -1, 1), 0);
  ASSERT_TRUE(UpdatePseudoResFile(structure));
  ChooseProperties({ClickPage("Connection"), OnPage(7), Check([](DialogContext* c) {
                      EXPECT_EQ(DialogVariableString(c, "NetPort"), "19813");
                      struct Case {
                        const char* name;
                        int32_t value;
                      };
                      const Case kCases[] = {{"CS_SSL", 0},     {"AutoRegClient", 1}, {"bAutomaticReconnection", 0},
                                             {"cbAllowAutoSeg", 0}, {"u_tempauto", 1},  {"u_tempuser", 0}};
                      for (const Case& k : kCases) EXPECT_EQ(GetDialogVariableLong(c, k.name), k.value) << k.name;
                    }),
                    Click("NetPort"), Type("20071"), Click("AutoRegClient"), Click("cbAllowAutoSeg"),
                    Click("u_tempuser"), Click("temploc"), Type("/tmp/q9"), ClickPage("Memory"), OnPage(8),
                    Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "bCalCacheAuto"), 1);
                      EXPECT_EQ(DialogVariableString(c, "cachemem"), "100");
                      EXPECT_EQ(DialogVariableString(c, "mincachemem"), "16");
                      EXPECT_EQ(DialogVariableString(c, "memSystemMini"), "128");
                      EXPECT_EQ(DialogVariableString(c, "pourcentCache"), "50");
                      EXPECT_EQ(DialogVariableString(c, "wantedCache"), "16");
                      // This number depends on the machine that runs the test, so just its bounds
                      // are checked: more than 0 and at most 2000.
                      EXPECT_GT(std::stoi(DialogVariableString(c, "memoirePhysique")), 0);
                      EXPECT_LE(std::stoi(DialogVariableString(c, "memoirePhysique")), 2000);
                    }),
                    Click("bCalCacheAuto"), Click("wantedCache"), Type("64"), Click("bLockMemory"), Click("Apply")});
  // These settings are stored one by one as resources of their own. What distinguishes them is the
  // type together with the number, as with the several "mem!" resources below.
  EXPECT_EQ(StoredLong(Stored(TbFourCC("SEpo"), -1)), 20071);
  EXPECT_EQ(StoredLong(Stored(TbFourCC("creg"), -1)), 0);
  EXPECT_EQ(Stored(TbFourCC("SGGA"), -1), std::vector<uint8_t>{1});
  EXPECT_EQ(StoredLong(Stored(TbFourCC("tmpm"), -1)), 1);
  // This local hides the fixture's temporary folder of the same name for the rest of the test.
  const std::vector<uint8_t> folder = Stored(TbFourCC("tmpf"), -1);
  ASSERT_EQ(folder.size(), 256u);
  // The length byte 7 and the seven characters of the path make eight bytes. The hexadecimal
  // escape ends at the slash, which is not a hexadecimal digit.
  EXPECT_EQ(std::string(folder.begin(), folder.begin() + 8), "\x07/tmp/q9") << "a length-prefixed text";
  EXPECT_EQ(StoredLong(Stored(TbFourCC("mem!"), -8)), 0) << "a fixed size";
  // The field is in megabytes and the stored size in bytes: 64 << 20 is 67108864.
  EXPECT_EQ(StoredLong(Stored(TbFourCC("mem!"), -7)), 64 << 20);
  // Settings that still show their defaults stay absent, so a structure keeps following the
  // defaults for whatever its owner never changed.
  EXPECT_TRUE(Stored(TbFourCC("mem!"), -2).empty()) << "a setting left alone is not written";
  EXPECT_TRUE(Stored(TbFourCC("eSSL"), -2).empty());
  EXPECT_EQ(Stored(TbFourCC("LCKM"), -1), std::vector<uint8_t>{1});
  // Opened again, the pages show what was kept; a chosen folder emptied goes back to the system's.
  ChooseProperties({ClickPage("Connection"), OnPage(7), Check([](DialogContext* c) {
                      EXPECT_EQ(DialogVariableString(c, "NetPort"), "20071");
                      EXPECT_EQ(GetDialogVariableLong(c, "u_tempuser"), 1);
                      EXPECT_EQ(DialogVariableString(c, "temploc"), "/tmp/q9");
                    }),
                    Click("temploc"), Type(""), ClickPage("Memory"), OnPage(8), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "bCalCacheAuto"), 0);
                      EXPECT_EQ(DialogVariableString(c, "wantedCache"), "64");
                      EXPECT_EQ(DialogVariableString(c, "NouveauCache"), "64") << "the size the settings give";
                    }),
                    Click("Apply")});
  // Emptying the path is enough to return the mode to 0, even though the folder choice itself was
  // not clicked.
  EXPECT_EQ(StoredLong(Stored(TbFourCC("tmpm"), -1)), 0);
}

// The browse button is tested in three states: disabled while the system's folder is used, then
// answered with a path that fits, then with one that does not.
TEST_F(DatabasePropertiesTest, TheTemporaryFolderIsChosenInTheFolderDialogOnlyWhileAFolderOfItsOwnIsAsked) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  const FileDialogServices dialogs = Installed<FileDialogServices>();
  static std::string answered;
  // The hook reads `answered` when the dialog is asked for, so a step can change the answer
  // between two clicks on the same button.
  InstallHook<FileDialogServices>({.runFolderDialog = [](const FileDialogRequest&, FileDialogAnswer* answer) -> TbOSErr {
    answer->path = answered;
    return 0;
  }});
  answered = "/var/tmp/q9 work/";
  ChooseProperties({ClickPage("Connection"), OnPage(7), Check([](DialogContext* c) {
                      VFormObject* browse = static_cast<VFormContext*>(c->form)->FindFormObjectByVariable("tempbrowse");
                      ASSERT_NE(browse, nullptr);
                      EXPECT_TRUE(browse->IsDisabled()) << "the system's folder is asked";
                    }),
                    Click("u_tempuser"), Check([](DialogContext* c) {
                      EXPECT_FALSE(static_cast<VFormContext*>(c->form)->FindFormObjectByVariable("tempbrowse")->IsDisabled());
                    }),
                    Click("tempbrowse"), Check([](DialogContext* c) {
                      EXPECT_EQ(DialogVariableString(c, "temploc"), "/var/tmp/q9 work");
                      // A slash, 300 letters and a slash are more than the 255 characters the
                      // stored text can take. The next check expects the earlier folder to stay,
                      // not a shortened path.
                      answered = "/" + std::string(300, 'x') + "/";
                    }),
                    Click("tempbrowse"), Check([](DialogContext* c) {
                      EXPECT_EQ(DialogVariableString(c, "temploc"), "/var/tmp/q9 work") << "too long to keep whole";
                    }),
                    Click("Apply")});
  InstallHook<FileDialogServices>(dialogs);
  const std::vector<uint8_t> folder = Stored(TbFourCC("tmpf"), -1);
  ASSERT_EQ(folder.size(), 256u);
  // The first byte is the length and the path follows it. The final slash of the answer has been
  // removed.
  EXPECT_EQ(std::string(folder.begin() + 1, folder.begin() + 1 + folder[0]), "/var/tmp/q9 work");
  EXPECT_EQ(StoredLong(Stored(TbFourCC("tmpm"), -1)), 1);
}

// The default user at connection is chosen among the database's users, after a first "no user" choice.
TEST_F(DatabasePropertiesTest, TheDefaultUserAtConnectionIsChosenAmongTheUsers) {
  // A reference to the program's own lists, which the test replaces with three users. The copy
  // taken next is put back at the end, and each change of the lists is followed by a step of the
  // stamp.
  UsersAndGroups& lists = CurrentUsersAndGroups();
  const UsersAndGroups saved = lists;
  lists = UsersAndGroups{};
  for (const char* name : {"Designer", "Administrator", "Clerk"}) {
    UserRecord u;
    SetRecordName(u.name, sizeof u.name, name);
    lists.designer.users.push_back(u);
  }
  ++lists.stamp;
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({ClickPage("Connection"), OnPage(7), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogArraySize(c, "DftDBUser"), 4) << "no user, then the three";
                      EXPECT_EQ(GetDialogArraySelection(c, "DftDBUser"), 1) << "none yet";
                      SetDialogArraySelection(c, "DftDBUser", 4);
                    }),
                    Click("Apply")});
  // The list begins with "no user", so the stored number is the choice less one: choice 4 is
  // stored as 3, the third user.
  EXPECT_EQ(StoredLong(Stored(TbFourCC("dusr"), -1)), 3) << "the clerk";
  lists = saved;
  ++lists.stamp;
}

TEST_F(DatabasePropertiesTest, TheDataPageKeepsItsSwitchesInTheStructure) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({ClickPage("Data and Methods"), OnPage(9), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "cbRWDB"), 1) << "accepted by default";
                      EXPECT_EQ(GetDialogVariableLong(c, "cbRWSTR"), 1);
                      EXPECT_EQ(GetDialogVariableLong(c, "chk_MakeAutoComment"), 0);
                    }),
                    Click("cbRWDB"), Click("chk_MakeAutoComment"), Click("Apply")});
  // The box was on by default without anything stored, so the click turns it off and an explicit 0
  // is written. The second switch, untouched, must leave no resource behind.
  EXPECT_EQ(StoredLong(Stored(TbFourCC("RWDB"), -1)), 0) << "a read-only data file refused";
  EXPECT_TRUE(Stored(TbFourCC("RWDB"), -2).empty());
  EXPECT_EQ(StoredLong(Stored(TbFourCC("TRHE"), -1)), 1);
}

// Each case opens the dialog, makes one field wrong, leaves its page and clicks Apply. The
// structure is shared by the cases, so the checks after each one would also notice something
// written by a case before it.
TEST_F(DatabasePropertiesTest, ASettingOutOfRangeOnTheNewPagesIsRefusedAndNothingIsWritten) {
  struct Case {
    const char* page;
    int16_t number;
    const char* variable;
    const char* typed;
    const char* said;
  };
  // The port is tried both as a number that is too large and as text that is no number. The other
  // two rows exceed a percentage at the top and a memory size at the bottom.
  const Case kCases[] = {{"Connection", 7, "NetPort", "70000", "port must be a number"},
                         {"Connection", 7, "NetPort", "x1", "port must be a number"},
                         {"Memory", 8, "pourcentCache", "150", "share of the memory"},
                         {"Memory", 8, "cachemem", "0", "memory size must be"}};
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  for (const Case& k : kCases) {
    std::string message;
    // The refused value's page is shown again, from the first page.
    ChooseProperties({ClickPage(k.page), OnPage(k.number), Click(k.variable), Type(k.typed), ClickPage("General"),
                      OnPage(1), Click("Apply"), AnswerAlert(&message), OnPage(k.number), Click("bCancel")});
    EXPECT_NE(message.find(k.said), std::string::npos) << k.typed << ": " << message;
    EXPECT_TRUE(Stored(TbFourCC("SEpo"), -1).empty()) << k.typed;
    EXPECT_TRUE(Stored(TbFourCC("mem!"), -6).empty()) << k.typed;
  }
}

// Once the question shows in front: its message kept, Return accepts and Escape refuses.
Step AnswerQuestion(std::string* message, bool accept) {
  // Makes a step for a confirmation that may accept or refuse. The message is written through the
  // pointer when the step runs, so the string must outlive the whole sequence of steps.
  return [message, accept] {
    DialogContext* question = GetWindowDialogContext(TbFrontWindow());
    // Until the question opens, the front window is the properties dialog itself, or has no dialog
    // at all. Going on then would send Return to the wrong dialog and accept it.
    if (!question || question == Dialog()) return false;
    unsigned char text[256] = {0};
    GetDialogVariableText(question, "mess0", text);
    *message = std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    if (accept) DisplayInjectKeyDown('\r', 0x24);
    else DisplayInjectKeyDown(0x1B, 0x35);
    return true;
  };
}

// The choices of this page go to different places: the record, the settings file and single
// resources of the structure. They are checked one by one, because the stored numbers do not all
// relate to the list positions in the same way.
TEST_F(DatabasePropertiesTest, TheInterfacePageKeepsTheLooksSwitchesAndGroupsWhereEachBelongs) {
  UsersAndGroups& lists = CurrentUsersAndGroups();
  const UsersAndGroups saved = lists;
  lists = UsersAndGroups{};
  // The emptied lists get their default users first. The two groups added next are the only ones
  // the list on the page should offer after "everybody".
  EnsureDefaultUsers(lists);
  for (const char* name : {"Editors", "Clerks"}) {
    GroupRecord g;
    SetRecordName(g.name, sizeof g.name, name);
    lists.designer.groups.push_back(g);
  }
  ++lists.stamp;
  std::vector<uint8_t> record(kRecordSize, 0);
  // Groups count from 1 in this byte, and the list has "everybody" in front, so group 2 appears as
  // choice 3. In return, choice 2 is stored as 1 further below.
  record[66] = 2;  // the clerks design
  WriteRecord(record);
  ChooseProperties({ClickPage("Interface"), OnPage(10), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogArraySize(c, "xinterf"), 7);
                      EXPECT_EQ(GetDialogArraySelection(c, "xinterf"), 1) << "no 'Look' 128: automatic";
                      EXPECT_EQ(GetDialogArraySelection(c, "xinterfmac"), 2) << "record byte 74 is 0: look 1";
                      EXPECT_EQ(GetDialogArraySize(c, "xinterfwin"), 6) << "one choice fewer";
                      EXPECT_EQ(GetDialogArraySelection(c, "afgenmode"), 2);
                      EXPECT_EQ(GetDialogArraySize(c, "xq9open"), 3) << "everybody, then the two groups";
                      EXPECT_EQ(GetDialogArraySelection(c, "xq9open"), 3);
                      EXPECT_EQ(DialogVariableString(c, "xq9open"), "Clerks");
                      struct Case {
                        const char* name;
                        int32_t value;
                      };
                      const Case kCases[] = {{"bhide", 1},         {"fastoffscreen", 0}, {"cbExitDesign", 0},
                                             {"bPrintProgress", 1}, {"bShowCust", 1},     {"bstrcomp", 0}};
                      for (const Case& k : kCases) EXPECT_EQ(GetDialogVariableLong(c, k.name), k.value) << k.name;
                    }),
                    ChoosePopUp("xinterfwin", 4), ChoosePopUp("afgenmode", 3), ChoosePopUp("xq9open", 2),
                    ChoosePopUp("xusermodepriv", 3), Click("fastoffscreen"), Click("bPrintProgress"),
                    Click("bShowCust"), Click("Apply")});
  EXPECT_TRUE(Chosen());
  EXPECT_EQ(ReadResourceLong(TbFourCC("offs"), 0, 0), -4) << "in the settings file";
  const std::vector<uint8_t> kept = StoredRecord();
  ASSERT_GE(kept.size(), 68u);
  EXPECT_EQ(kept[66], 1) << "the editors design now";
  // This setting keeps the list position itself, 3, while the next one keeps the position less
  // one: choice 3 is stored as 2.
  EXPECT_EQ(StoredLong(Stored(TbFourCC("afgn"), -1)), 3);
  EXPECT_EQ(StoredLong(Stored(TbFourCC("umod"), -1)), 2);
  // Stored as "no progress", the opposite of its box, so turning the box off writes 1. The next
  // switch is stored as shown, and turning it off writes 0.
  EXPECT_EQ(Stored(TbFourCC("PRPG"), -1), std::vector<uint8_t>{1}) << "no progress";
  EXPECT_EQ(Stored(TbFourCC("SHCW"), -1), std::vector<uint8_t>{0});
  EXPECT_EQ(Stored(TbFourCC("Look"), 2), std::vector<uint8_t>{3}) << "the fourth choice is look 3";
  EXPECT_TRUE(Stored(TbFourCC("Look"), 3).empty()) << "a look left alone is not written";
  EXPECT_TRUE(Stored(TbFourCC("Look"), 128).empty());
  // The interface chosen: its byte, and the looks no longer offered while it is not automatic.
  ChooseProperties({ClickPage("Interface"), OnPage(10), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogArraySelection(c, "xinterfwin"), 4);
                      EXPECT_EQ(GetDialogVariableLong(c, "fastoffscreen"), 1);
                      EXPECT_EQ(GetDialogVariableLong(c, "bPrintProgress"), 0);
                    }),
                    ChoosePopUp("xinterf", 5), Check([](DialogContext* c) {
                      // Choosing a fixed interface makes the look lists pointless, so they are
                      // disabled at once, before anything is applied.
                      VFormObject* look = static_cast<VFormContext*>(c->form)->FindFormObjectByVariable("xinterfmac");
                      ASSERT_NE(look, nullptr);
                      EXPECT_TRUE(look->IsDisabled());
                    }),
                    Click("Apply")});
  // This list has one more choice in front than xinterfwin, where choice 4 was stored as 3; here
  // it is choice 5 that is stored as 3. The automatic choice left this resource absent in the
  // first opening.
  EXPECT_EQ(Stored(TbFourCC("Look"), 128), std::vector<uint8_t>{3});
  lists = saved;
  ++lists.stamp;
}

// Apply is tried twice. The refusal must lead back to page 10 with the box still on, and the
// second Apply must ask again instead of remembering the first answer.
TEST_F(DatabasePropertiesTest, ANewTextComparisonIsConfirmedAndARefusalKeepsTheDialogOpen) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  std::string asked, askedAgain;
  ChooseProperties({ClickPage("Interface"), OnPage(10), Click("bstrcomp"), Click("Apply"),
                    AnswerQuestion(&asked, false), OnPage(10), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "bstrcomp"), 1) << "the choice kept";
                    }),
                    Click("Apply"), AnswerQuestion(&askedAgain, true)});
  EXPECT_NE(asked.find("compare otherwise"), std::string::npos) << asked;
  // The new mode is stored under -2, while -1 stays absent because the box was not meant to change
  // the comparison of the database while it runs.
  EXPECT_EQ(StoredLong(Stored(TbFourCC("cmps"), -2)), 1);
  EXPECT_TRUE(Stored(TbFourCC("cmps"), -1).empty()) << "the mode in force changes at the next opening";
}

// Combines the slider's "no time-out" position with the change from a customised scheduler setting
// to the presets, then checks the stored values and the scheduler of the running session.
TEST_F(DatabasePropertiesTest, TheTimeOutSliderAndTheSchedulerPresets) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  // A customised first mode: the presets are not offered until the user gives it up.
  ASSERT_EQ(WriteSchedulerRecord(1, 7, 512, 1024), 0);
  ASSERT_TRUE(UpdatePseudoResFile(structure));
  ChooseProperties({ClickPage("Connection"), OnPage(7), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "xtimeout"), 2) << "2 minutes by default";
                      EXPECT_EQ(DialogVariableString(c, "timeout"), "2");
                      EXPECT_EQ(GetDialogVariableLong(c, "vcusto_sched"), 1);
                      // All three lists are disabled and stand on their first choice while the
                      // stored values are customised. The first choice is thus what is written for
                      // a mode the user does not set afterwards.
                      for (const char* name : {"vscheduler_m", "vscheduler_s", "vscheduler_w"}) {
                        EXPECT_EQ(GetDialogArraySelection(c, name), 1) << name;
                        EXPECT_TRUE(static_cast<VFormContext*>(c->form)->FindFormObjectByVariable(name)->IsDisabled());
                      }
                    }),
                    // The far end of the slider: no time-out.
                    [] {
                      if (!Dialog() || TbFrontWindow() != DialogWindow(Dialog())) return false;
                      VFormObject* slider = static_cast<VFormContext*>(Dialog()->form)->FindFormObjectByVariable("xtimeout");
                      if (!slider) return false;
                      ObjectRect r = slider->GetRecord()->rect;
                      // The rectangle is narrowed to its last pixel column, so the injected click
                      // lands at the end of the slider and not in its middle.
                      r.left = int16_t(r.right - 1);
                      InjectClickInFrontWindow(r);
                      return true;
                    },
                    Check([](DialogContext* c) {
                      // Place 50 lies beyond the places that mean minutes and stands for no
                      // time-out, which the text beside the slider shows as 0.
                      EXPECT_EQ(GetDialogVariableLong(c, "xtimeout"), 50);
                      EXPECT_EQ(DialogVariableString(c, "timeout"), "0");
                    }),
                    Click("vcusto_sched"), ChoosePopUp("vscheduler_w", 3), Click("Apply")});
  EXPECT_EQ(ReadResourceLong(TbFourCC("tim!"), 0, -1), 0) << "no time-out, in the settings file";
  // Starting at -1 makes sure that the values compared below come from the stored record.
  int16_t ticks = -1, shortest = -1, longest = -1;
  ASSERT_EQ(ReadSchedulerRecord(3, &ticks, &shortest, &longest), 0);
  EXPECT_EQ(SchedulerPresetOf(ticks, shortest, longest), kSchedulerPresetShared);
  ASSERT_EQ(ReadSchedulerRecord(1, &ticks, &shortest, &longest), 0);
  // Mode 1 was the customised one, with 7, 512 and 1024. Giving up the customised setting replaces
  // it by the first preset, although no preset was chosen for that mode.
  EXPECT_EQ(SchedulerPresetOf(ticks, shortest, longest), kSchedulerPresetFast) << "the first choice";
  EXPECT_EQ(GetSchedulerSettings().ticksBetween, 5) << "the session runs as the third mode says";
  // Applying the dialog changed the time sharing of the running program, so it is set again here
  // and later tests do not run with the shared preset.
  SetSchedulerTimeSharing(0, 0, 2048);
}

// The two boxes begin in opposite states and are both clicked, so a mix-up of the two bars would
// show in the window state, in the stored values or in the second opening.
TEST_F(DatabasePropertiesTest, TheInterfacePageShowsAndHidesTheTwoToolBars) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({ClickPage("Interface"), OnPage(10), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "cbShowTool"), 1) << "the design tool bar shows by default";
                      EXPECT_EQ(GetDialogVariableLong(c, "cbShowTool2"), 0);
                    }),
                    Click("cbShowTool"), Click("cbShowTool2"), Click("Apply")});
  EXPECT_FALSE(DesignToolBarShown()) << "at once";
  EXPECT_TRUE(MenuToolBarShown());
  // The types are easily confused: "TBa2" belongs to the design tool bar, the first box, and
  // "TBar" to the menu tool bar, the second.
  EXPECT_EQ(StoredLong(Stored(TbFourCC("TBa2"), -128)), 0) << "in the structure";
  EXPECT_EQ(StoredLong(Stored(TbFourCC("TBar"), -128)), 1);
  ResetToolBarShown();  // the strip would stand in front of the dialog
  ChooseProperties({ClickPage("Interface"), OnPage(10), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "cbShowTool"), 0);
                      EXPECT_EQ(GetDialogVariableLong(c, "cbShowTool2"), 1);
                    }),
                    Click("bCancel")});
  // Whether the bars show is state of the whole program, so it is reset for the tests that follow.
  ResetToolBarShown();
}

// The slider has fewer places than there are minutes. Reading the minutes back from it on every
// Apply would change a stored 120 to 60, the value of place 40, so the stored value has to be kept
// until the slider is moved.
TEST_F(DatabasePropertiesTest, ATimeOutBetweenTheSlidersStepsIsKeptUnlessTheSliderMoves) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ASSERT_EQ(WriteResourceLong(TbFourCC("tim!"), 0, 120), 0);
  ChooseProperties({ClickPage("Connection"), OnPage(7), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "xtimeout"), 40);
                      EXPECT_EQ(DialogVariableString(c, "timeout"), "120") << "the minutes stored";
                    }),
                    Click("Apply")});
  EXPECT_EQ(ReadResourceLong(TbFourCC("tim!"), 0, -1), 120) << "kept, not the step below it";
  ChooseProperties({ClickPage("Connection"), OnPage(7), [] {
                      if (!Dialog() || TbFrontWindow() != DialogWindow(Dialog())) return false;
                      VFormObject* slider = static_cast<VFormContext*>(Dialog()->form)->FindFormObjectByVariable("xtimeout");
                      if (!slider) return false;
                      // A click at the near end of the slider.
                      ObjectRect r = slider->GetRecord()->rect;
                      // Narrowed to the first pixel column, for a click at the short end of the
                      // slider.
                      r.right = int16_t(r.left + 1);
                      InjectClickInFrontWindow(r);
                      return true;
                    },
                    Check([](DialogContext* c) {
                      // The exact place depends on where the click falls in the slider's drawing,
                      // so it is just bounded here, while the minutes it stands for must be
                      // exactly 1.
                      EXPECT_LT(GetDialogVariableLong(c, "xtimeout"), 10);
                      EXPECT_EQ(DialogVariableString(c, "timeout"), "1");
                    }),
                    Click("Apply")});
  EXPECT_EQ(ReadResourceLong(TbFourCC("tim!"), 0, -1), 1) << "the slider's own minutes once it moved";
}

// Adds two styles, gives them names and texts, stores them, then deletes one through its text
// line. The list is a hierarchy: a style's name is an item and its text is that item's child.
TEST_F(DatabasePropertiesTest, TheStylesPageKeepsTheNamedStylesInTheStructure) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  ChooseProperties({ClickPage("Styles"), OnPage(11), Check([](DialogContext* c) {
                      // The dialog variable holds the list's reference number, not the list
                      // itself, so it has to be looked up anew in each check.
                      HierList* styles = HierListFromReference(uint32_t(GetDialogVariableLong(c, "HLstyles")));
                      ASSERT_NE(styles, nullptr);
                      EXPECT_EQ(CountHierListItems(styles), 0);
                    }),
                    Click("baddstyles"), Click("baddstyles"), Check([](DialogContext* c) {
                      HierList* styles = HierListFromReference(uint32_t(GetDialogVariableLong(c, "HLstyles")));
                      ASSERT_NE(styles, nullptr);
                      HierItem first = styles->firstItem;
                      ASSERT_NE(first, nullptr);
                      // Items are handles: the handle is dereferenced to reach the item's record,
                      // whose `next` leads to the following item on the same level.
                      HierItem second = reinterpret_cast<HierListItem*>(*first)->next;
                      ASSERT_NE(second, nullptr);
                      // As an edit in place leaves them.
                      const struct {
                        HierItem item;
                        const char* name;
                        const char* text;
                      } kEdits[] = {{first, "Title", "Bold 14"}, {second, "Note", "Italic 9"}};
                      for (const auto& e : kEdits) {
                        unsigned char t[256];
                        CopyCStringToPascal(e.name, t);
                        SetHierListItemText(styles, e.item, t);
                        // The same buffer is used for both texts, the name for the item and then
                        // the description for its child, so the text setter has to take its copy
                        // before the second conversion.
                        CopyCStringToPascal(e.text, t);
                        SetHierListItemText(styles, GetHierListItemChildren(e.item), t);
                      }
                      EXPECT_EQ(GetHierListSelectedItem(styles), second) << "the new style is selected";
                    }),
                    Click("Apply")});
  std::vector<uint8_t> stored = Stored(TbFourCC("STQ9"), 0);
  // The table is a two-byte count followed by entries of fixed size, with no padding behind them.
  ASSERT_EQ(stored.size(), 2 + 2 * kNamedStyleBytes);
  std::vector<NamedStyle> styles = ReadNamedStyles(stored.data(), stored.size());
  ASSERT_EQ(styles.size(), 2u);
  EXPECT_EQ(styles[0].name, "Title");
  EXPECT_EQ(styles[1].text, "Italic 9");
  // The first one's text chosen and deleted: its style goes.
  ChooseProperties({ClickPage("Styles"), OnPage(11), Check([](DialogContext* c) {
                      HierList* styles = HierListFromReference(uint32_t(GetDialogVariableLong(c, "HLstyles")));
                      // The count includes the children even before an item is expanded: two names
                      // and two texts make 4.
                      ASSERT_EQ(CountHierListItems(styles), 4) << "two styles and their texts";
                      HierItem first = styles->firstItem;
                      // The style is expanded first, so that its text line is there to be
                      // selected. Deleting with that line selected must remove the whole style and
                      // not leave a name without a text.
                      SetHierListItemExpanded(first, styles, true);
                      SelectHierListItem(styles, GetHierListItemChildren(first), true, nullptr);
                    }),
                    Click("bdelstyles"), Click("Apply")});
  stored = Stored(TbFourCC("STQ9"), 0);
  styles = ReadNamedStyles(stored.data(), stored.size());
  ASSERT_EQ(styles.size(), 1u);
  EXPECT_EQ(styles[0].name, "Note");
}

// Writing limits the lengths and reading limits the count, so neither an overlong name nor a
// damaged table can reach beyond its entry or beyond the bytes given.
TEST(NamedStyles, ACountBeyondTheBytesReadsOnlyTheEntriesThereAreAndLongTextsAreCut) {
  std::vector<NamedStyle> styles = {{std::string(40, 'n'), std::string(90, 't')}, {"b", ""}};
  std::vector<uint8_t> bytes = WriteNamedStyles(styles);
  ASSERT_EQ(bytes.size(), 2 + 2 * kNamedStyleBytes);
  EXPECT_EQ(bytes[2], 30) << "a name of at most 30 characters";
  // The first entry starts at byte 2, after the count. Its name's length is its first byte, and
  // its text's length lies 32 bytes further on.
  EXPECT_EQ(bytes[2 + 32], 80) << "a text of at most 80";
  bytes[0] = 0xFF;  // a count far beyond the entries
  // With 0xFF before it this makes a count of 0x7FFF, or 32767. The reader must stop after the two
  // entries that the size allows and still return them intact.
  bytes[1] = 0x7F;
  const std::vector<NamedStyle> read = ReadNamedStyles(bytes.data(), bytes.size());
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, std::string(30, 'n'));
  EXPECT_EQ(read[1].name, "b");
  // One byte is too short even for the count, so the result is empty.
  EXPECT_TRUE(ReadNamedStyles(bytes.data(), 1).empty());
}

TEST(TimeOutSlider, TheScaleIsFinerForShortTimeOutsAndNoTimeOutSitsAtTheFarEnd) {
  const struct {
    // The two directions are not exact opposites for short time-outs: 2 minutes are shown at place
    // 2, which reads back as 1 minute, and 4 minutes at place 7, which reads back as 3. That is
    // one more reason for the dialog to keep the stored minutes while the slider has not moved.
    int32_t minutes, place;
  } kPlaces[] = {{1, 0}, {2, 2}, {4, 7}, {5, 10}, {14, 19}, {15, 20}, {30, 30}, {60, 40}, {1356, 49}},
    kMinutes[] = {{1, 0}, {1, 2}, {3, 7}, {5, 10}, {14, 19}, {15, 20}, {30, 30}, {60, 40}, {1356, 49}};
  for (const auto& k : kPlaces) EXPECT_EQ(TimeoutToSlider(k.minutes, false), k.place) << k.minutes;
  for (const auto& k : kMinutes) {
    // Set to true beforehand, so that the function must actively clear it for a place that means
    // minutes.
    bool never = true;
    EXPECT_EQ(SliderToTimeout(k.place, &never), k.minutes) << k.place;
    EXPECT_FALSE(never) << k.place;
  }
  EXPECT_EQ(TimeoutToSlider(120, false), 40) << "between two steps: the lower";
  // However long the time-out is, it stops at 49, because 50 is reserved for none. In the next
  // line the flag alone decides, and the 3 minutes passed with it are ignored.
  EXPECT_EQ(TimeoutToSlider(100000, false), 49) << "a time-out is never shown as none";
  EXPECT_EQ(TimeoutToSlider(3, true), 50);
  bool never = false;
  SliderToTimeout(50, &never);
  EXPECT_TRUE(never);
}

}  // namespace

namespace {

// The style-sheet editor in front of the properties dialog.
DialogContext* StyleEditor() {
  // Returns null while there is no dialog in front or the properties dialog itself is. The steps
  // built on it then answer false, so they act on the editor after it has opened and not on the
  // dialog behind it.
  DialogContext* front = GetWindowDialogContext(TbFrontWindow());
  return front && front != Dialog() && DialogWindow(front) == TbFrontWindow() ? front : nullptr;
}
HierList* StyleList(DialogContext* c) { return HierListFromReference(uint32_t(GetDialogVariableLong(c, "tStyles4"))); }
Step InEditor(const char* variable) { return ClickIn(StyleEditor, variable); }
// Like Check, but for the editor in front. An ASSERT that fails inside the check ends the check
// alone; the step still answers true and the sequence goes on.
Step CheckEditor(std::function<void(DialogContext*)> check) {
  return [check] {
    DialogContext* c = StyleEditor();
    if (!c) return false;
    check(c);
    return true;
  };
}
Step ChooseInEditor(const char* variable, int32_t element) { return ChoosePopUpIn(StyleEditor, variable, element); }
// A click on a line of the style list, once it is laid out.
Step EditorLine(int32_t line) {
  return [line] {
    DialogContext* c = StyleEditor();
    HierList* list = c ? StyleList(c) : nullptr;
    TbRect row{};
    // Until the list has been drawn it has no line height and no geometry, and a click would have
    // no place to go, so the step answers false.
    if (!list || list->lineHeight <= 0 || !GetHierListLineGeometry(list, line, &row, nullptr)) return false;
    // Two seconds, given in nanoseconds. The time keeps this click apart from an earlier one.
    HostClockAdvance(2000000000ull);
    InjectClickInFrontWindow(row);
    return true;
  };
}
Step EditorClosed() {
  // The editor counts as closed once the properties dialog is in front again, so the next click
  // reaches the right window.
  return [] { return Dialog() && TbFrontWindow() == DialogWindow(Dialog()); };
}

// An entry of the older table: the name, the number and three blocks of font, size, face.
void PutOlderEntry(std::vector<uint8_t>& t, const std::string& name, int16_t number,
                   const std::array<const char*, 3>& fonts, uint8_t size) {
  // Builds one entry in the layout before the conversion: the length and the name from byte 0, the
  // number at 32 and three blocks from 34. The name must fit into the 31 bytes before the number.
  std::vector<uint8_t> e(kOlderStyleEntrySize, 0);
  e[0] = uint8_t(name.size());
  std::memcpy(e.data() + 1, name.data(), name.size());
  std::memcpy(e.data() + 32, &number, 2);
  for (int k = 0; k < 3; ++k) {
    uint8_t* block = e.data() + 34 + k * kStyleBlockSize;
    block[0] = uint8_t(std::strlen(fonts[k]));
    std::memcpy(block + 1, fonts[k], block[0]);
    // The three sizes differ by one, for example 14, 15 and 16, so blocks in a wrong order could
    // be told apart.
    block[kBlockSizeAt] = uint8_t(size + k);
  }
  t.insert(t.end(), e.begin(), e.end());
}

std::string BlockFont(const uint8_t* entry, int block) {
  // The first byte of a block is either the length of a font name or a marker for a special font.
  // A value of 64 or more is not taken as a length and gives an empty text.
  const uint8_t* b = entry + kStyleFirstBlockAt + block * kStyleBlockSize;
  return std::string(reinterpret_cast<const char*>(b + 1), b[0] < 64 ? b[0] : 0);
}

}  // namespace

// Follows a table of the older form through conversion, editing, adding and copying. The editor's
// OK writes the style sheets itself: the properties dialog is cancelled afterwards, and the
// changes are still expected in the structure.
TEST_F(DatabasePropertiesTest, TheStyleSheetEditorConvertsEditsAndWritesTheStyleSheets) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  std::vector<uint8_t> older = {2, 0, 0xEE, 0};
  PutOlderEntry(older, "Title", 1, {"Geneva", "Arial", "Tahoma"}, 14);
  PutOlderEntry(older, "Body", 2, {"Monaco", "Courier New", "Verdana"}, 9);
  ASSERT_TRUE(WriteNewPseudoResource(older.data(), int32_t(older.size()), kOlderStyleTableType, kStyleTableId, 0));
  ASSERT_TRUE(UpdatePseudoResFile(structure));
  // A style keeps a block for each platform, and the editor opens on the running one. The edits
  // below therefore land in this block, and the check further down has to look there.
  const int16_t platform = RunningStylePlatform();
  ChooseProperties({ClickPage("Styles"), OnPage(11), Click("bEditStyle"), CheckEditor([](DialogContext* c) {
                      HierList* list = StyleList(c);
                      ASSERT_NE(list, nullptr);
                      ASSERT_EQ(CountHierListItems(list), 2);
                      unsigned char text[256] = {0};
                      GetHierListItemText(list->firstItem, text);
                      EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Title");
                      EXPECT_EQ(GetDialogArraySelection(c, "tPlatform17"), StylePlatformItem(RunningStylePlatform()));
                    }),
                    // The first style: the first special font, 24 points, bold and underlined.
                    ChooseInEditor("tFont9", 1), ChooseInEditor("tSize10", 11), InEditor("cbFace12"),
                    InEditor("cbFace14"),
                    // A new style, renamed in place as an edit in the list leaves it; a copy of it.
                    InEditor("bNew5"), CheckEditor([](DialogContext* c) {
                      HierList* list = StyleList(c);
                      ASSERT_EQ(CountHierListItems(list), 3);
                      HierItem added = GetHierListSelectedItem(list);
                      ASSERT_NE(added, nullptr);
                      // References count the styles from 0, so the third one has reference 2. They
                      // are places in the table and not the style numbers compared at the end.
                      EXPECT_EQ(GetHierListItemReference(added), 2);
                      unsigned char t[256];
                      CopyCStringToPascal("Caption", t);
                      SetHierListItemText(list, added, t);
                    }),
                    InEditor("bDup7"), CheckEditor([](DialogContext* c) {
                      EXPECT_EQ(CountHierListItems(StyleList(c)), 4);
                    }),
                    InEditor("bOK1"), EditorClosed(), Click("bCancel")});
  const std::vector<uint8_t> stored = Stored(kStyleTableType, kStyleTableId);
  ASSERT_EQ(stored.size(), size_t(kStyleTableHead + 4 * kStyleEntrySize)) << "two converted, two added";
  const uint8_t* first = stored.data() + kStyleTableHead;
  int16_t count = 0, blocks = 0;
  std::memcpy(&count, stored.data(), 2);
  std::memcpy(&blocks, first + kStyleBlockCountAt, 2);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(blocks, kStyleBlocks);
  // Old blocks 1, 2, 3 are blocks 0, 1, 2; block 3 repeats the first, block 4 the third.
  const uint8_t* body = first + kStyleEntrySize;
  // The second style was not edited, so its five blocks show the conversion alone. Three old
  // blocks have to fill them, which is why two of the fonts appear twice.
  const struct {
    int block;
    const char* font;
  } kBlocks[] = {{0, "Monaco"}, {1, "Courier New"}, {2, "Verdana"}, {3, "Monaco"}, {4, "Verdana"}};
  for (const auto& b : kBlocks) EXPECT_EQ(BlockFont(body, b.block), b.font) << "block " << b.block;
  const uint8_t* edited = first + kStyleFirstBlockAt + platform * kStyleBlockSize;
  // A special font is stored as a marker in the byte where the length of a font name would be, so
  // this block has no name to compare.
  EXPECT_EQ(edited[0], kSpecialFontOne) << "the first special font as its marker";
  EXPECT_EQ(edited[kBlockSizeAt], 24);
  EXPECT_EQ(edited[kBlockFaceAt], 1 | 4) << "bold and underlined";
  const uint8_t* caption = first + 2 * kStyleEntrySize;
  const uint8_t* copy = first + 3 * kStyleEntrySize;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(caption + 1), caption[0]), "Caption");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy + 1), copy[0]), "Caption") << "a copy takes the name";
  int16_t captionNumber = 0, copyNumber = 0;
  std::memcpy(&captionNumber, caption + kStyleNumberAt, 2);
  std::memcpy(&copyNumber, copy + kStyleNumberAt, 2);
  EXPECT_GT(captionNumber, 2) << "after the highest number there is";
  // Numbers are given out in ascending order: the copy gets its own, one above its original,
  // although it takes over the name. Two styles with one number could not be told apart by
  // whatever refers to them.
  EXPECT_EQ(copyNumber, captionNumber + 1);
  int16_t counter = 0;
  std::memcpy(&counter, stored.data() + 2, 2);
  // The second word of the table remembers the highest number given, here that of the copy.
  EXPECT_EQ(counter, copyNumber) << "the next opening goes on from there";
}

// Deletes the middle one of three styles and cancels both dialogs. The deletion must be undone,
// yet the table is still found in the new form, since the conversion is stored when the editor
// opens.
TEST_F(DatabasePropertiesTest, CancellingTheStyleSheetEditorKeepsTheStyleSheets) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  std::vector<uint8_t> older = {3, 0, 0xEE, 0};
  PutOlderEntry(older, "One", 1, {"Geneva", "Arial", "Tahoma"}, 10);
  PutOlderEntry(older, "Two", 2, {"Geneva", "Arial", "Tahoma"}, 11);
  PutOlderEntry(older, "Three", 3, {"Geneva", "Arial", "Tahoma"}, 12);
  ASSERT_TRUE(WriteNewPseudoResource(older.data(), int32_t(older.size()), kOlderStyleTableType, kStyleTableId, 0));
  ASSERT_TRUE(UpdatePseudoResFile(structure));
  ChooseProperties({ClickPage("Styles"), OnPage(11), Click("bEditStyle"), CheckEditor([](DialogContext* c) {
                      HierList* list = StyleList(c);
                      ASSERT_EQ(CountHierListItems(list), 3);
                    }),
                    EditorLine(2), InEditor("bDel6"), CheckEditor([](DialogContext* c) {
                      HierList* list = StyleList(c);
                      ASSERT_EQ(CountHierListItems(list), 2);
                      std::vector<int32_t> references;
                      for (HierItem i = list->firstItem; i; i = reinterpret_cast<HierListItem*>(*i)->next)
                        references.push_back(GetHierListItemReference(i));
                      // After the deletion the references are 0 and 1 and not 0 and 2: they are
                      // numbered again, because they have to match the places in the shortened
                      // table.
                      EXPECT_EQ(references, (std::vector<int32_t>{0, 1}));
                    }),
                    InEditor("bCancel"), EditorClosed(), Click("bCancel")});
  const std::vector<uint8_t> stored = Stored(kStyleTableType, kStyleTableId);
  ASSERT_EQ(stored.size(), size_t(kStyleTableHead + 3 * kStyleEntrySize)) << "converted at the opening, kept whole";
  const uint8_t* second = stored.data() + kStyleTableHead + kStyleEntrySize;
  // The name proves that the style kept is the deleted one, where the size alone would just show
  // that there are three.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 1), second[0]), "Two");
}

TEST_F(DatabasePropertiesTest, TheAutomaticCommentIsEditedInItsPaneAndSaved) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  CommentContent stamp;
  const std::string made = "Made by #N";
  stamp.text.assign(made.begin(), made.end());
  // The template is stored as a complete comment record and not as plain text, so it is built with
  // the same function whose result ReadCommentRecord reads back below.
  const std::vector<uint8_t> record = BuildCommentRecord(stamp);
  ASSERT_TRUE(WriteNewPseudoResource(record.data(), int32_t(record.size()), kCommentTemplate, kCommentTemplateNumber, 0));
  ASSERT_TRUE(UpdatePseudoResFile(structure));
  // Reads the text of the pane as it is now. The pane is looked up at each call because it exists
  // only while the dialog is open, and without one the result is a text that matches no
  // expectation.
  auto shown = [] {
    CommentEditor* pane = CurrentAppShellState().autoCommentPane;
    if (!pane) return std::string("(no pane)");
    const std::vector<uint8_t> text = pane->GetEditor()->GetTextBlock(true);
    return std::string(text.begin(), text.end());
  };
  ChooseProperties({ClickPage("Data and Methods"), OnPage(9), Check([&](DialogContext*) {
                      EXPECT_EQ(shown(), made) << "the template, loaded with the dialog";
                    }),
                    Click("vAutoComment"),
                    [] {
                      // Twelve presses of the right arrow for a text of ten characters: wherever
                      // the click has put the insertion point, it ends up after the last
                      // character, and the extra presses change nothing.
                      for (int n = 0; n < 12; ++n) DisplayInjectKeyDown(0x1D, 0x7C);
                      for (char k : std::string(" on #D")) DisplayInjectKeyDown(uint8_t(k), 0);
                      return true;
                    },
                    Check([&](DialogContext*) { EXPECT_EQ(shown(), made + " on #D") << "typed in the pane"; }),
                    Click("chk_MakeAutoComment"), Check([](DialogContext* c) {
                      EXPECT_EQ(GetDialogVariableLong(c, "chk_MakeAutoComment"), 1) << "a click elsewhere is that object's";
                    }),
                    Click("Apply")});
  // The shared state must not keep a pointer to a pane that was destroyed with its dialog.
  EXPECT_EQ(CurrentAppShellState().autoCommentPane, nullptr) << "the pane went with the dialog";
  std::vector<uint8_t> stored = Stored(kCommentTemplate, kCommentTemplateNumber);
  CommentContent read;
  ASSERT_TRUE(ReadCommentRecord(stored.data(), stored.size(), &read));
  EXPECT_EQ(std::string(read.text.begin(), read.text.end()), made + " on #D");
  // Cancelled, what was typed is not kept.
  ChooseProperties({ClickPage("Data and Methods"), OnPage(9), Check([&](DialogContext*) {
                      EXPECT_EQ(shown(), made + " on #D") << "the saved text, shown again";
                    }),
                    Click("vAutoComment"), [] {
                      DisplayInjectKeyDown('x', 0);
                      return true;
                    },
                    Check([&](DialogContext*) { EXPECT_NE(shown(), made + " on #D") << "typed in the pane"; }),
                    Click("bCancel")});
  // Read again from the reopened structure: the x typed before Cancel must not have reached the
  // stored record.
  stored = Stored(kCommentTemplate, kCommentTemplateNumber);
  ASSERT_TRUE(ReadCommentRecord(stored.data(), stored.size(), &read));
  EXPECT_EQ(std::string(read.text.begin(), read.text.end()), made + " on #D");
}

// The compiler page: a structure without settings gets the defaults the first time the page is
// filled; the choices are stored as the compiler's keys, the method names after "Compiler_", and
// only a change counts as a change of the structure.
TEST_F(DatabasePropertiesTest, TheCompilerPageKeepsTheSettingsAndTheMethodNamesInTheStructure) {
  WriteRecord(std::vector<uint8_t>(kRecordSize, 0));
  // The change counter exists, as after the first change of the design: a change counts from 0.
  compiled_state::MarkStructureChanged();
  ASSERT_TRUE(UpdatePseudoResFile(structure));
  // Reads key k of the stored settings. Keys count from 1 and are four bytes each with the highest
  // byte first, so key 7 is at bytes 24 to 27. A key beyond the end gives -99, which no
  // expectation below matches. The bytes are widened to unsigned before the shift, so the top one
  // cannot overflow a signed number.
  auto key = [](const std::vector<uint8_t>& stored, int32_t k) {
    if (stored.size() < size_t(4 * k)) return int32_t(-99);
    const uint8_t* p = stored.data() + 4 * (k - 1);
    return int32_t(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
  };
  // The design group opens on its page of the last opening.
  auto toCompilerPage = [] { return std::vector<Step>{ClickPage("Design"), ClickPage("Compiler"), OnPage(12)}; };
  std::vector<Step> steps = toCompilerPage();
  steps.push_back(Check([](DialogContext* c) {
    EXPECT_EQ(GetDialogArraySelection(c, "tLocalVars"), 1);
    EXPECT_EQ(GetDialogArraySelection(c, "tCompilePath"), 1) << "key 6 is 0 by default";
    EXPECT_EQ(GetDialogArraySelection(c, "tDefaultAlpha"), 1);
    EXPECT_EQ(GetDialogVariableLong(c, "bRangeChecking"), 1);
    EXPECT_EQ(GetDialogVariableLong(c, "bCompileBoth"), 0);
    EXPECT_EQ(DialogVariableString(c, "vCompilerMethodNameS_1"), "Variables");
    EXPECT_EQ(DialogVariableString(c, "vCompilerMethodNameS_5"), "Methods");
  }));
  steps.push_back(Click("bCancel"));
  ChooseProperties(steps);
  const std::vector<uint8_t> defaults = Stored(TbFourCC("comp"), 1);
  // The dialog was cancelled, and the settings are there all the same: filling the page stores the
  // defaults, not accepting it.
  ASSERT_FALSE(defaults.empty()) << "the defaults are stored the first time the page is filled";
  EXPECT_EQ(key(defaults, 7), 1);
  EXPECT_EQ(key(defaults, 8), 1);
  // Taken after the defaults were stored, so that the comparisons below measure what Apply does
  // and not the first filling.
  const int32_t counted = StructureChangeCounter();

  steps = toCompilerPage();
  steps.push_back(Click("Apply"));
  ChooseProperties(steps);
  const std::vector<uint8_t> unchanged = Stored(TbFourCC("comp"), 1);
  // Key 1 is written as 2 whenever the dialog is accepted, even without a change, which is why the
  // loop below starts at key 2.
  EXPECT_EQ(key(unchanged, 1), 2) << "every request compiles";
  for (int32_t k = 2; k <= 15; ++k) EXPECT_EQ(key(unchanged, k), key(defaults, k)) << "accepted unchanged: key " << k;
  EXPECT_EQ(StructureChangeCounter(), counted) << "nothing changed, nothing counted";

  // The method that holds the declarations of slot 5 exists: it is renamed with its slot.
  const int16_t declarations = NewProjectMethodNamed("Compiler_Methods", false);
  // The number is kept because a project method's name will change below while its number must
  // not.
  ASSERT_GT(declarations, 0);
  steps = toCompilerPage();
  for (Step s : {ChoosePopUp("tLocalVars", 2), ChoosePopUp("tDefaultAlpha", 2), Click("vFixedString"), Type("40"),
                 ChoosePopUp("tCompilePath", 3), Click("bRangeChecking"), Click("vCompilerMethodNameS_5"), Type("Params"),
                 Click("Apply")})
    steps.push_back(s);
  ChooseProperties(steps);
  const std::vector<uint8_t> stored = Stored(TbFourCC("comp"), 1);
  // Key 12 holds the 40 typed as the length of fixed strings. Keys 1, 2 and 5 are checked along
  // with the changed ones, to show the whole set after an accepted change.
  const struct {
    int32_t key, value;
  } kKeys[] = {{13, 1}, {12, 40}, {6, 1}, {7, 0}, {8, 0}, {2, 0}, {1, 2}, {5, 0}};
  for (const auto& k : kKeys) EXPECT_EQ(key(stored, k.key), k.value) << "key " << k.key;
  EXPECT_GT(StructureChangeCounter(), counted);
  const std::vector<uint8_t> names = Stored(TbFourCC("CMN#"), 0);
  // Five names of 32 bytes, each a length byte and up to 31 characters. Slot 5 therefore begins at
  // 4 * 32 = 128. The field shows a name without "Compiler_", and the prefix is added when it is
  // stored.
  ASSERT_EQ(names.size(), 160u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(names.data() + 4 * 32 + 1), names[4 * 32]), "Compiler_Params");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(names.data() + 1), names[0]), "Compiler_Variables");
  auto named = [](const char* name) {
    unsigned char p[32];
    CopyCStringToPascal(name, p);
    // The list of names is loaded before each search, since the dialog may just have renamed a
    // method. The result is the method's number, or 0 when no method has that name.
    LoadMethodNameList();
    const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), p, true);
    return position > 0 ? ProjectMethodAt(position).number : int16_t(0);
  };
  // The same number under the new name shows that the existing method was renamed. A new method
  // made for the slot would have another number, and the declarations would be left behind in the
  // old one.
  EXPECT_EQ(named("Compiler_Params"), declarations) << "the method took its slot's new name";
  EXPECT_EQ(named("Compiler_Methods"), 0);

  // A name the language does not read as one name: no name is stored.
  steps = toCompilerPage();
  for (Step s : {Click("vCompilerMethodNameS_1"), Type("a+b"), Click("Apply")}) steps.push_back(s);
  ChooseProperties(steps);
  const std::vector<uint8_t> kept = Stored(TbFourCC("CMN#"), 0);
  ASSERT_EQ(kept.size(), 160u);
  // "a+b" reads as an expression and not as a name, so the stored name of slot 1 stays. The other
  // slots and the method renamed before are not affected either.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept.data() + 1), kept[0]), "Compiler_Variables");
  EXPECT_EQ(named("Compiler_Params"), declarations);

  // Back to the plain text type: its length is no longer stored.
  steps = toCompilerPage();
  for (Step s : {ChoosePopUp("tDefaultAlpha", 1), Click("Apply")}) steps.push_back(s);
  ChooseProperties(steps);
  // The 40 stored earlier is cleared with the change of type, so key 12 is 0 whenever the default
  // is not a fixed string.
  EXPECT_EQ(key(Stored(TbFourCC("comp"), 1), 12), 0);
}
