// The keyboard mapping file: written from the toolbox's settings and read back, its defaults when
// it is missing, and the keyboard manager's start-up creating it through the call-back.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/shell/KeyboardMappingFile.h"
#include "app/shell/Utf8Texts.h"
#include "language/callback/EngineCallBack.h"
#include "language/callback/KeyboardMappingServices.h"
#include "platform/porting/TbMemory.h"
#include "tests/TempFolder.h"
#include "toolbox/system/KeyboardSettings.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

// Keyboard settings are taken to disk and back in two ways: directly through the write and read
// functions, and through engine call-back selectors whose hooks the fixture points at a temporary
// file. The file's raw text is checked as well as the values read from it. In the selector test
// the steps build on each other: the manager's start creates the file, a save through -592
// replaces its content, and -598 and -591 then hand the result out as a table and as an object.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Text(const VString& s) { return Utf8Of(s); }

TEST(KeyboardMappingFile, WrittenSettingsReadBackInOrder) {
  TempFolder folder;
  const std::string path = folder / "KeyboardMapping.xml";
  VKeyboardSettingsV2 settings;
  settings.fVersion = 2;
  settings.fSwitchingEnabled = 0;
  settings.fKeyboardSync = 7;
  settings.fMappings.InsertLast(new VKeyboardInfo(Utf8Text("Français"), 12, 1036, Utf8Text("DC_FRENCH"), 1));
  settings.fMappings.InsertLast(new VKeyboardInfo(Utf8Text("German"), -4, 1031, Utf8Text("DC_GERMAN"), 2));
  ASSERT_TRUE(WriteKeyboardMappingFile(path, settings));
  const std::string text = FileText(path);
  EXPECT_NE(text.find("DC_AFRIKAANS = 1078"), std::string::npos) << "the comment of dialects";
  EXPECT_NE(text.find("DC_VIETNAMESE = 1066"), std::string::npos);
  EXPECT_NE(text.find("<MappingMode>By ID</MappingMode>"), std::string::npos);

  // Writing takes the V2 settings while reading fills the older type, whose list holds
  // VKeyboardInfo_old, so this also checks that the fields carry over between the two. GetNth
  // counts from 1.
  VKeyboardSettings read;
  ASSERT_TRUE(ReadKeyboardMappingFile(path, &read));
  EXPECT_EQ(read.fVersion, 2);
  EXPECT_EQ(read.fSwitchingEnabled, 0);
  EXPECT_EQ(read.fKeyboardSync, 7);
  ASSERT_EQ(read.fMappings.GetCount(), 2);
  const VKeyboardInfo_old* first = read.fMappings.GetNth(1);
  EXPECT_EQ(Text(first->fKeyboardName), "Français");
  EXPECT_EQ(first->fKeyboardId, 12);
  EXPECT_EQ(first->fDialectCode, 1036);
  EXPECT_EQ(Text(first->fDialectName), "DC_FRENCH");
  EXPECT_EQ(first->fMappingMode, 1);
  EXPECT_EQ(read.fMappings.GetNth(2)->fKeyboardId, -4);
  EXPECT_EQ(read.fMappings.GetNth(2)->fMappingMode, 2);

  // Written again with fewer mappings, the file keeps no element of the old list.
  settings.fMappings.DeleteAll(false);
  ASSERT_TRUE(WriteKeyboardMappingFile(path, settings));
  // A fresh object is filled, so mappings left over from the first read cannot affect the count.
  VKeyboardSettings again;
  ASSERT_TRUE(ReadKeyboardMappingFile(path, &again));
  EXPECT_EQ(again.fMappings.GetCount(), 0);
  EXPECT_NE(FileText(path).find("Mapping"), std::string::npos) << "an empty mapping list is still written";
  EXPECT_NE(FileText(path).find("<KeyBoardSync>7</KeyBoardSync>"), std::string::npos);
}

TEST(KeyboardMappingFile, OddTextsReadAsNoneAndZeroAndAMissingFileReadsNothing) {
  TempFolder folder;
  const std::string path = folder / "KeyboardMapping.xml";
  VKeyboardSettings untouched;
  EXPECT_FALSE(ReadKeyboardMappingFile(path, &untouched));
  EXPECT_EQ(untouched.fVersion, 2);
  // Each odd text tests one conversion. "many" is no number and gives dialect code 0, and "by id"
  // differs from "By ID" only in case and so gives mode 0 instead of 1. The keyboard ID has twenty
  // digits, too large for a signed 64-bit number, and must not make the read fail.
  WriteText(path,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><KeyboardMapping><Mapping><Keyboard>"
            "<DialectCode>many</DialectCode><DialectName>D</DialectName><MappingMode>by id</MappingMode>"
            "<KeyboardID>12345678901234567890</KeyboardID><KeyboardName>K</KeyboardName>"
            "</Keyboard></Mapping></KeyboardMapping>");
  VKeyboardSettings read;
  // The file has no Version element. Starting from -1 rather than 2, the value seen above after
  // the failed read, shows that the reader fills in no default of its own.
  read.fVersion = -1;
  ASSERT_TRUE(ReadKeyboardMappingFile(path, &read));
  EXPECT_EQ(read.fVersion, -1) << "a value the file leaves out stays";
  ASSERT_EQ(read.fMappings.GetCount(), 1);
  EXPECT_EQ(read.fMappings.GetNth(1)->fMappingMode, 0) << "the mode is compared exactly";
  EXPECT_EQ(read.fMappings.GetNth(1)->fDialectCode, 0);
  WriteText(path, "<KeyboardMapping><Version>");
  EXPECT_FALSE(ReadKeyboardMappingFile(path, &read)) << "a file that does not parse is none";
}

// The hook lambdas capture nothing and so cannot reach the fixture's members; the path has to be
// kept outside it. SetUp sets it before the hooks are installed.
std::string gPath;

// Each test gets its own folder and so begins without a mapping file. The hooks outlive the
// fixture, which is why TearDown installs others in place of the ones that use this folder.
class KeyboardMappingSelectors : public ::testing::Test {
 protected:
  void SetUp() override {
    gPath = folder / "KeyboardMapping.xml";
    InstallHook<KeyboardMappingServices>({
        .read = [](VKeyboardSettings* s) { return ReadKeyboardMappingFile(gPath, s); },
        .write = [](const VKeyboardSettingsV2& s) { WriteKeyboardMappingFile(gPath, s); },
    });
  }
  void TearDown() override { InstallKeyboardMappingHooks(); }

  // Selector -598 returns the table in the block's handle, and the caller passes it to Free
  // afterwards. With no handle the returned head is all zero, so the caller checks the handle
  // first. The head is a copy, but its entries member still refers to the table's data and is to
  // be read before Free.
  static KeyboardSettingsBlock Table(TbHandle* handle) {
    EngineBlock block;
    DispatchEngineCallBack(-598, &block);
    EXPECT_EQ(block.error, 0);
    *handle = reinterpret_cast<TbHandle>(block.handle);
    KeyboardSettingsBlock head{};
    if (*handle) std::memcpy(&head, **handle, sizeof head);
    return head;
  }
  static void Free(TbHandle table) {
    EngineBlock block;
    block.handle = reinterpret_cast<intptr_t>(table);
    DispatchEngineCallBack(-599, &block);
    EXPECT_EQ(block.error, 0);
  }

  TempFolder folder;
};

TEST_F(KeyboardMappingSelectors, TheKeyboardManagersStartCreatesTheFileItThenReads) {
  TbHandle table = nullptr;
  // No file exists yet, and the selector still answers without an error: a 64-byte table with
  // version -1 and no entries. Version 2 appears only once the file has been written.
  KeyboardSettingsBlock head = Table(&table);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(TbGetHandleSize(table), 64);
  EXPECT_EQ(head.version, -1);
  EXPECT_EQ(head.switchingEnabled, 1);
  EXPECT_EQ(head.keyboardSync, -1);
  EXPECT_EQ(head.mappingCount, 0);
  EXPECT_EQ(head.entrySize, 0);
  EXPECT_EQ(head.entries, nullptr);
  Free(table);

  ASSERT_NE(gIntlManagerRoot, nullptr);
  gIntlManagerRoot->StartKeyboard();
  // This is the manager's own object, not a copy. The mapping added to it below is saved by
  // passing this very pointer back.
  VKeyboardSettingsV2* held = gIntlManagerRoot->GetKeyboardManager().GetSettings();
  ASSERT_NE(held, nullptr);
  EXPECT_NE(FileText(gPath).find("<Version>2</Version>"), std::string::npos) << "the start wrote its defaults";

  held->fMappings.InsertLast(new VKeyboardInfo(Utf8Text(std::string(300, 'k')), 5, 1031, Utf8Text("DC_GERMAN"), 2));
  EngineBlock save;
  // For this selector the handle field carries the address of a settings object, not a memory
  // handle as in Free.
  save.handle = reinterpret_cast<intptr_t>(held);
  DispatchEngineCallBack(-592, &save);
  EXPECT_EQ(save.error, 0);
  head = Table(&table);
  EXPECT_EQ(head.version, 2);
  ASSERT_EQ(head.mappingCount, 1);
  EXPECT_EQ(head.entrySize, kKeyboardEntrySize);
  ASSERT_NE(head.entries, nullptr);
  // The entries lie in one block of mappingCount times entrySize bytes, which for a single mapping
  // is exactly one entry.
  EXPECT_EQ(TbGetHandleSize(head.entries), kKeyboardEntrySize);
  const auto* entry = reinterpret_cast<const uint8_t*>(*head.entries);
  char16_t units[kKeyboardEntryNameUnits];
  std::memcpy(units, entry, sizeof units);
  // The length is counted up to the first zero unit, so 254 shows both that the 300 letters were
  // cut and that the name is terminated inside its array.
  EXPECT_EQ(std::char_traits<char16_t>::length(units), 254u) << "a name is cut to 254 characters";
  int16_t mode = 0;
  std::memcpy(&mode, entry + kKeyboardEntryModeAt, 2);
  EXPECT_EQ(mode, 2);
  Free(table);

  EngineBlock object;
  DispatchEngineCallBack(-591, &object);
  // Selector -591 hands out a new object that the caller has to delete, hence the unique_ptr. Its
  // keyboard name is also 254 long, so the cut is not peculiar to the table.
  std::unique_ptr<VKeyboardSettings> settings(reinterpret_cast<VKeyboardSettings*>(object.handle));
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->fVersion, 2);
  ASSERT_EQ(settings->fMappings.GetCount(), 1);
  EXPECT_EQ(settings->fMappings.GetNth(1)->fKeyboardName.GetLength(), 254);

  held->fMappings.DeleteAll(false);
  VKeyboardSettingsV2 other;
  save.handle = reinterpret_cast<intptr_t>(&other);
  DispatchEngineCallBack(592, &save);
  EXPECT_EQ(save.error, kBadParameterBlock) << "only the keyboard manager's own settings are written";
}

}  // namespace
