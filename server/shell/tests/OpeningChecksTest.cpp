// The checks of a structure at its opening, each refusing the structure with its error and leaving
// nothing open; and the data file's checks: the link key, its header, its version, its states.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/network/NetworkOptions.h"
#include "app/network/SecureSockets.h"
#include "app/shell/PublicationSettings.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/DataFileLayout.h"
#include "server/engine/EngineShellServices.h"
#include "server/index/xBackupLogParser.h"
#include "server/shell/DataFileChecks.h"
#include "server/shell/DataFileOpening.h"
#include "server/shell/DatabaseFiles.h"
#include "server/shell/OpenDatabaseSequence.h"
#include "server/shell/StructureDataLink.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "language/callback/ModuleMgr.h"
#include "language/commands/DisplayLists.h"
#include "language/core/TableDescriptors.h"
#include "server/shell/DatabaseClosing.h"
#include "tests/ComponentBlocks.h"
#include "tests/StringTestUtil.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

using OpeningChecks = ServerShellFixture;

// High byte first, whatever the host's order: 1600 is 0x0640 and is stored as 06 40. The cast to
// unsigned comes before the shift so that a negative value is split as plain bits.
void PutBigWord(std::vector<uint8_t>& bytes, size_t at, int16_t value) {
  bytes[at] = uint8_t(uint16_t(value) >> 8);
  bytes[at + 1] = uint8_t(value);
}

// Changes the closed structure's pseudo-resources.
void ChangeStructure(const TbFileSpec& spec, void (*change)()) {
  // The change functions take no file: they work on the current pseudo-resource file, so this one
  // is made current before the call. 0 means it did not open, whereas a resource file reports -1.
  // A failed ASSERT leaves this helper only, and the calling test goes on.
  const int16_t ref = OpenPseudoResFile(&spec, false);
  ASSERT_NE(ref, 0);
  UsePseudoResFile(ref);
  change();
  ClosePseudoResFile(ref, true);
}

void AddProtection() { WriteNewPseudoResource("x", 1, TbFourCC("CPRO"), 0, 0); }

void AddOldSaver() {
  std::vector<uint8_t> version(2);
  PutBigWord(version, 0, 1600);
  WriteNewPseudoResource(version.data(), 2, TbFourCC("XXQ9"), 256, 0);
}

void SetFormat13() {
  TbHandle base = GetPseudoResource(TbFourCC("PRQ9"), 0, false);
  (*base)[4] = 13;
  ChangedPseudoResource(base);
}

void SetFormat14() {
  TbHandle base = GetPseudoResource(TbFourCC("PRQ9"), 0, false);
  (*base)[4] = 14;
  ChangedPseudoResource(base);
}

void DropCompleteMark() {
  TbHandle base = GetPseudoResource(TbFourCC("PRQ9"), 0, false);
  // Clears the two bytes at offset 10 and leaves the rest of the resource as it was, so the
  // refusal with -9989 can come from this mark alone.
  std::memset(*base + 10, 0, 2);
  ChangedPseudoResource(base);
}

void AskBeforeOpening() {
  TbHandle base = GetPseudoResource(TbFourCC("PRQ9"), 0, false);
  (*base)[2] = char((*base)[2] | 0x10);
  ChangedPseudoResource(base);
}

// 'VEQ9' 128 of the structure's resource file: the versions 100 to 200 only.
void LimitVersions(const TbFileSpec& structure) {
  // The version limits are in the companion file with the RSR extension, not among the
  // pseudo-resources, so ChangeStructure cannot write them. That is why the "version range" case
  // below has a null change function and comes here instead.
  const TbFileSpec companion = SpecWithExtension(structure, "RSR");
  const int16_t ref = TbOpenResFileSpec(&companion, 3);
  ASSERT_NE(ref, -1);
  TbUseResFile(ref);
  std::vector<uint8_t> range(4);
  PutBigWord(range, 0, 100);
  PutBigWord(range, 2, 200);
  TbHandle h = TbNewHandle(4);
  std::memcpy(*h, range.data(), 4);
  TbAddResource(h, TbFourCC("VEQ9"), 128, nullptr);
  TbCloseResFile(ref);
}

TEST_F(OpeningChecks, AStructureThatFailsACheckIsRefusedWithItsErrorAndNothingStaysOpen) {
  struct Case {
    const char* name;
    void (*change)();
    int16_t error;
    const char* message;
  };
  // Two of these structures put a question, the format 14 one and the one that asks before
  // opening. Nobody answers in a test run, which counts as a refusal and gives 3.
  const Case kCases[] = {
      {"protected", AddProtection, -1, "An error occurred. (-1)"},
      {"saved by an old version", AddOldSaver, 3, "saved by a version too old"},
      {"format 13", SetFormat13, 3, "not of the current format"},
      {"format 14 without an answer", SetFormat14, 3, "conversion of the older structure was refused"},
      {"incomplete", DropCompleteMark, -9989, "An error occurred. (-9989)"},
      {"asks before opening", AskBeforeOpening, 3, "Open this database?"},
      {"version range", nullptr, 4, "cannot open this structure"},
  };
  for (const Case& c : kCases) {
    // The changes are written into the files, so each case starts from a database made anew;
    // otherwise an earlier defect would refuse the next structure first. The folder keeps its
    // path.
    std::filesystem::remove_all(folder.Path());
    std::filesystem::create_directory(folder.Path());
    MakeDatabase();
    const TbFileSpec structure = SpecOf("Base.Q9B");
    if (c.change) {
      ChangeStructure(structure, c.change);
    } else {
      LimitVersions(structure);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenDatabase(structure), c.error) << c.name;
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    // The first line break must be the last character, which leaves room for one line only. An
    // empty text would pass too, since find and size() - 1 both give npos, so it is the check
    // above that requires a message.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << c.name << ": one message only: " << message;
    EXPECT_FALSE(gDatabase.databaseOpen) << c.name;
    // The two references have different closed values: 0 for the pseudo-resource file and -1 for
    // the resource file.
    EXPECT_EQ(gDatabase.structureRef, 0) << c.name;
    EXPECT_EQ(gDatabase.structureResRef, -1) << c.name;
    EXPECT_FALSE(gDatabase.dataFileOpen) << c.name;
  }
}

void AddComponentOfVersion(int16_t version) {
  Component component;
  component.version = version;
  // Method 77 is listed as hidden, so the test can see through IsModuleResourceVisible that the
  // list itself was read, not just that a component was found. The description's resource number,
  // 1, is what ModuleNumber(0) gives back.
  component.lists[kModuleMethodList] = {{77, kModuleLevelHidden, 0}};
  ASSERT_TRUE(AddPseudoResource(DescriptionBlock(component), kTypeModuleDescription, 1));
}
// These two take no argument because ChangeStructure accepts only a plain function without
// parameters. 769 loads and 1024 is refused, so the first refused version lies between 770 and
// 1024.
void AddUsableComponent() { AddComponentOfVersion(769); }
void AddNewerComponent() { AddComponentOfVersion(1024); }

TEST_F(OpeningChecks, TheDisplaySettingsOfTheTablesGoWithTheStructure) {
  MakeDatabase();
  const TbFileSpec structure = SpecOf("Base.Q9B");
  ASSERT_EQ(OpenDatabase(structure), 0);
  TbHandle table = GetTableDescriptor(1);
  ASSERT_NE(table, nullptr);
  // One entry goes into each of the two lists, told apart by the flag, so that closing has to
  // empty both.
  ASSERT_NE(FindOrAddTableAliasEntry(table, false), nullptr);
  ASSERT_NE(FindOrAddTableAliasEntry(table, true), nullptr);
  // CloseDatabase leaves the structure open and CloseStructure then closes it; the counts are read
  // after both.
  CloseDatabase();
  CloseStructure();
  EXPECT_EQ(DisplayListCount(false), 0) << "its entries named descriptors that are freed";
  EXPECT_EQ(DisplayListCount(true), 0);
}

TEST_F(OpeningChecks, TheComponentsLoadWithTheDatabaseAndANewerOneRefusesIt) {
  MakeDatabase();
  const TbFileSpec structure = SpecOf("Base.Q9B");
  ChangeStructure(structure, AddUsableComponent);
  ASSERT_EQ(OpenDatabase(structure), 0);
  ASSERT_NE(TheModuleMgr(), nullptr);
  EXPECT_EQ(TheModuleMgr()->ModuleNumber(0), 1);
  EXPECT_FALSE(TheModuleMgr()->IsModuleResourceVisible(TbFourCC("CCQ9"), 77));
  CloseDatabase();
  CloseStructure();
  EXPECT_EQ(TheModuleMgr(), nullptr) << "the components go with the structure";
  // The database is made anew because the component of version 769 is already stored under number
  // 1. The new structure has the same path, so the same file specification serves again.
  std::filesystem::remove_all(folder.Path());
  std::filesystem::create_directory(folder.Path());
  MakeDatabase();
  ChangeStructure(structure, AddNewerComponent);
  testing::internal::CaptureStderr();
  EXPECT_NE(OpenDatabase(structure), 0);
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("made for a newer version"), std::string::npos) << message;
  EXPECT_FALSE(gDatabase.databaseOpen);
  EXPECT_EQ(gDatabase.structureRef, 0);
  EXPECT_EQ(TheModuleMgr(), nullptr);
}

// Each test starts with the structure open and the data file closed. CloseDatabase keeps that
// state, so a test can patch the file, open it with OpenData and close it again as often as it
// needs without opening the structure anew.
class DataFileChecksTest : public ServerShellFixture {
 protected:
  // The database made, its data file closed and its structure left open, as before the data file's checks.
  void SetUp() override {
    ServerShellFixture::SetUp();
    MakeDatabase();
    ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
    CloseDatabase();
  }
  // Runs OpenDataFile alone and keeps what it wrote to standard error in messages, replacing the
  // text of the call before. The capture ends before the return, so failures reported afterwards
  // are printed as usual. Without a reindex argument the answer goes to a local and is dropped.
  int16_t OpenData(uint8_t* reindex = nullptr) {
    uint8_t r = 0;
    int16_t index = 0;
    testing::internal::CaptureStderr();
    const int16_t err = OpenDataFile(SpecOf("Base.Q9D"), 1, reindex ? reindex : &r, &index);
    messages = testing::internal::GetCapturedStderr();
    return err;
  }
  // Reads the whole file, overwrites the bytes in place and writes it back. The data file must be
  // closed, and the range must lie inside it, since the copy does not make the file longer.
  void PatchHeader(size_t at, std::initializer_list<uint8_t> bytes) {
    std::vector<uint8_t> file = Bytes("Base.Q9D");
    std::copy(bytes.begin(), bytes.end(), file.begin() + long(at));
    Write("Base.Q9D", file);
  }
  std::string messages;
};

TEST_F(DataFileChecksTest, TheLinkKeysOfStructureAndDataFileMustAgree) {
  struct Case {
    const char* structureKey;  // empty: none
    const char* dataKey;
    int16_t error;
  };
  // The keys must be equal, and a key on one side only is a mismatch as well: "K1" against none
  // gives 125 in both directions.
  const Case kCases[] = {{"", "", 0}, {"K1", "K1", 0}, {"", "K1", 125}, {"K1", "K2", 125}, {"K1", "", 125}};
  for (const Case& c : kCases) {
    unsigned char key[256];
    // The data file's key can be set only while the file is open, and it opens only when the keys
    // agree. At this point the data file has no key, so the structure's is emptied first, the data
    // file opened and given its key, and the structure's key under test set last.
    SetPString(key, "");
    SetStructureLinkKey(key);
    ASSERT_EQ(OpenData(), 0) << messages;
    SetPString(key, c.dataKey);
    ASSERT_EQ(SetDataLinkKey(key), 0);
    CloseDatabase();
    SetPString(key, c.structureKey);
    SetStructureLinkKey(key);
    EXPECT_EQ(OpenData(), c.error) << c.structureKey << " / " << c.dataKey;
    if (c.error) {
      EXPECT_EQ(messages, "q9_server_shell_tests: This data file belongs to another structure.\n");
      // The refusal left the data file closed. It is opened with its own key so that the clearing
      // below has an open file to work on and the next case starts without a key.
      SetPString(key, c.dataKey);
      SetStructureLinkKey(key);
      ASSERT_EQ(OpenData(), 0) << "the data file opens again with its own key";
    }
    SetPString(key, "");
    ASSERT_EQ(SetDataLinkKey(key), 0);
    CloseDatabase();
  }
}

TEST_F(DataFileChecksTest, AHeaderThatIsNoDataFilesIsRefusedBeforeAnythingElseIsRead) {
  PatchHeader(0, {0, 0, 0, 0});
  // Taken after the patch, so the comparison shows that the refusal itself wrote nothing to the
  // file.
  const std::vector<uint8_t> before = Bytes("Base.Q9D");
  EXPECT_EQ(OpenData(), 3);
  EXPECT_NE(messages.find("Base.Q9D: the data file's header is damaged"), std::string::npos) << messages;
  EXPECT_FALSE(gDatabase.dataFileOpen);
  EXPECT_EQ(Bytes("Base.Q9D"), before);
  EXPECT_EQ(IsCurrentDataFile(SpecOf("Base.Q9D")), 3);
}

TEST_F(DataFileChecksTest, AFileNotClosedByACurrentServerOpensWithTheIndexesToRebuild) {
  // A data file closed in order has 1 at byte 20. Zeroing it stands for a file left open: the
  // opening succeeds but asks for the indexes through reindex, and the next close writes the 1
  // back.
  PatchHeader(20, {0, 0});
  uint8_t reindex = 0;
  EXPECT_EQ(OpenData(&reindex), 0) << messages;
  EXPECT_EQ(reindex, 1);
  CloseDatabase();
  EXPECT_EQ(Bytes("Base.Q9D")[20], 1) << "the mark is set again";
}

TEST_F(DataFileChecksTest, AnOlderVersionIsConvertedOnlyWhenSomeoneAccepts) {
  // Version 2 at byte 22 leads to an offer to convert, and version 0 to a refusal without one.
  // Both give 3, so only the message tells them apart. The second patch counts on the first
  // refusal having left the file closed and unchanged.
  PatchHeader(22, {2, 0});
  const std::vector<uint8_t> before = Bytes("Base.Q9D");
  EXPECT_EQ(OpenData(), 3) << "nobody can accept here";
  EXPECT_NE(messages.find("older version. Convert it"), std::string::npos) << messages;
  EXPECT_EQ(Bytes("Base.Q9D"), before) << "a refused conversion changes nothing";
  PatchHeader(22, {0, 0});
  EXPECT_EQ(OpenData(), 3);
  EXPECT_NE(messages.find("cannot be converted here"), std::string::npos) << messages;
}

TEST_F(DataFileChecksTest, TheStatesOfTheHeaderAreReportedAndTwoOfThemOpen) {
  struct Case {
    uint8_t state;
    int16_t error;
    const char* message;
  };
  // State 2 is the one that opens here: it is reported, and the byte is back to 0 after the close.
  // States 1, 4 and 5 give error 1 and stay in the header, so the next opening would report them
  // again.
  const Case kCases[] = {
      {2, 0, "It was repaired. The database opens."},
      {1, 1, "It is damaged"},
      {4, 1, "The table Table1 is damaged"},
      {5, 1, "recovery journal is gone"},
  };
  for (const Case& c : kCases) {
    // Bytes 4 and 5 hold the state and bytes 6 and 7 the table's number, low byte first, so {4, 0,
    // 1, 0} is state 4 for table 1 and the message can name Table1.
    PatchHeader(4, {c.state, 0, 1, 0});  // table 1, in host order
    EXPECT_EQ(OpenData(), c.error) << int(c.state);
    EXPECT_NE(messages.find(c.message), std::string::npos) << int(c.state) << ": " << messages;
    EXPECT_EQ(gDatabase.dataFileOpen, c.error == 0);
    if (gDatabase.dataFileOpen) CloseDatabase();
    EXPECT_EQ(Bytes("Base.Q9D")[4], c.error == 0 ? 0 : c.state) << int(c.state) << ": cleared only when it opens";
    // Puts back state 0 and -1 for the table, because a refused file keeps its state and the next
    // case must not inherit it.
    PatchHeader(4, {0, 0, 0xFF, 0xFF});
  }
}

TEST_F(DataFileChecksTest, TheRememberedDataPathIsRelativeInsideTheStructuresFolder) {
  std::filesystem::create_directory(folder / "Sub");
  TempFolder elsewhere;
  struct Case {
    std::string place;
    std::string remembered;
  };
  // One file is moved through the cases in turn, into Sub, out to the other folder and back beside
  // the structure, so their order matters to the variable "at". A path inside the structure's
  // folder is remembered with a leading backslash and backslashes between its parts; one outside
  // is kept in full. The renames need both temporary folders on the same file system.
  const Case kCases[] = {{folder / "Sub/Base.Q9D", "\\Sub\\Base.Q9D"},
                         {elsewhere / "Base.Q9D", elsewhere / "Base.Q9D"},
                         {folder / "Base.Q9D", "\\Base.Q9D"}};
  std::string at = folder / "Base.Q9D";
  for (const Case& c : kCases) {
    std::filesystem::rename(at, c.place);
    at = c.place;
    // The data file stays closed here: RememberDataFilePath takes no argument and goes by the
    // specification in gDatabase.
    TbPathToFileSpec(c.place.c_str(), &gDatabase.dataFileSpec);
    RememberDataFilePath();
    VText path;
    ASSERT_EQ(GetStructureDataPath(path), 0);
    char bytes[4096];
    path.ToCString(bytes, sizeof bytes, kCharSetUtf8);
    EXPECT_EQ(std::string(bytes), c.remembered);
  }
}

TEST_F(DataFileChecksTest, AMovedDataFileIsLookedForBesideTheStructure) {
  // The remembered path leads to a folder that was never made, so it cannot lead to the data file;
  // LocateDataFile must still succeed and replace it.
  VText gone;
  gone.FromCString("\\Gone\\Base.Q9D", 0);
  ASSERT_EQ(SetStructureDataPath(gone), 0);
  TbFileSpec spec = SpecOf("Base.Q9D");
  uint8_t reindex = 0;
  int16_t index = 0;
  EXPECT_EQ(LocateDataFile(&spec, &reindex, &index), 0);
  EXPECT_TRUE(gDatabase.dataFileOpen);
  VText path;
  ASSERT_EQ(GetStructureDataPath(path), 0);
  EXPECT_EQ(U(path), u"\\Base.Q9D") << "the file found is remembered";
}

TEST(TimeStamps, AStampGoesBetweenTheNameAndItsExtension) {
  // Single digits are padded, 8 to "08" and 3 to "03", so each stamp with a four-digit year has
  // the same length; the rollback test relies on that. The leading space belongs to the stamp, and
  // TimeStampedPath adds no separator.
  EXPECT_EQ(TimeStampText(2005, 11, 8, 14, 3, 22), " 2005-11-08 14h03m22");
  EXPECT_EQ(TimeStampedPath("/db/Base.Q9D", " 2005-11-08 14h03m22"), "/db/Base 2005-11-08 14h03m22.Q9D");
  EXPECT_EQ(TimeStampedPath("/db/Base", " X"), "/db/Base X");
  EXPECT_EQ(TimeStampedPath("/d.b/Base", " X"), "/d.b/Base X") << "a dot of a folder is no extension";
}

TEST_F(DataFileChecksTest, ARollbackPutsTheDataFileAsideAndOpensTheRestoredCopy) {
  const std::vector<uint8_t> restored = Bytes("Base.Q9D");
  // The restored copy waits beside the data file under the segment's path with ".rollback" added.
  // It is written before the live file gets its key, so the key tells the two apart afterwards.
  Write("Base.Q9D.rollback", restored);
  ASSERT_EQ(OpenData(), 0);
  unsigned char key[] = "\x04live";
  ASSERT_EQ(SetDataLinkKey(key), 0);  // marks the live file apart from the restored copy
  CloseDatabase();
  // The restored copy has no link key, so the structure must have none either, or the opening
  // would be refused with 125.
  SetStructureLinkKey(reinterpret_cast<const unsigned char*>(""));
  // An operation other than 0 is the request to roll back, and LocateDataFile carries it out
  // before opening. No journal path is given, so this test covers the exchange of the data files
  // alone.
  gRollback.operation = 1234;
  gRollback.segmentPaths = {folder / "Base.Q9D"};
  gNextOpening.pendingDataFile = SpecOf("Base.Q9D");
  TbFileSpec spec = SpecOf("Base.Q9D");
  uint8_t reindex = 0;
  int16_t index = 0;
  EXPECT_EQ(LocateDataFile(&spec, &reindex, &index), 0);
  EXPECT_TRUE(gDatabase.dataFileOpen);
  unsigned char found[256];
  EXPECT_EQ(GetDataLinkKey(found), -1) << "the restored copy, without the key, is the one open";
  CloseDatabase();
  EXPECT_FALSE(std::filesystem::exists(folder / "Base.Q9D.rollback"));
  int aside = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    // The time of the stamp is not known here, so only its shape is checked: "Base 2" for a year
    // from 2000 on and the full length of a stamped name. Base.Q9D itself does not match.
    if (name.rfind("Base 2", 0) == 0 && name.size() == std::string("Base 2005-11-08 14h03m22.Q9D").size()) ++aside;
  }
  EXPECT_EQ(aside, 1) << "the former data file under its time-stamped name";
  EXPECT_EQ(gRollback.operation, 0) << "the request is consumed";
}

// Ten saves numbered from 100, as the journal writes them.
void WriteTenSaves(const std::string& path) {
  // Room for the header is kept at the start and filled once the records are in place, so writing
  // it moves none of them. Each record is its encoded head followed by the 4 bytes of "save", the
  // length the head announces.
  std::string bytes(kJournalHeaderSize, '\0');
  for (int n = 1; n <= 10; ++n) {
    JournalRecordHead head;
    head.kind = kJournalNewRecord;
    head.first = 1;
    head.length = 4;
    uint8_t h[kJournalRecordHeadSize];
    EncodeJournalRecordHead(head, h);
    bytes.append(reinterpret_cast<char*>(h), sizeof h).append("save");
  }
  JournalHeader header;
  header.recordCount = 10;
  header.firstOperation = 100;
  header.lastOperation = 110;
  EncodeJournalHeader(header, reinterpret_cast<uint8_t*>(bytes.data()));
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(DataFileChecksTest, ARollbackKeepsTheJournalAsItWasAndCutsItAfterTheOperation) {
  Write("Base.Q9D.rollback", Bytes("Base.Q9D"));
  const std::string journal = folder / "Base.Q9L";
  WriteTenSaves(journal);
  // Measured before the rollback, because the journal under this path is shorter afterwards; the
  // stamped copy must still have this size.
  const auto whole = std::filesystem::file_size(journal);
  gRollback.operation = 104;
  gRollback.segmentPaths = {folder / "Base.Q9D"};
  gRollback.journalPath = journal;
  gNextOpening.pendingDataFile = SpecOf("Base.Q9D");
  TbFileSpec spec = SpecOf("Base.Q9D");
  uint8_t reindex = 0;
  int16_t index = 0;
  EXPECT_EQ(LocateDataFile(&spec, &reindex, &index), 0);
  // The journal is read again from the disk. Both the analysis and the header must give 104, so a
  // cut that left the header's 110 in place would fail.
  xBackupLogParser parser(journal);
  ASSERT_EQ(parser.Open(nullptr), 0);
  EXPECT_EQ(parser.Analyse(nullptr, false), 0);
  EXPECT_EQ(parser.LastOperation(), 104) << "the journal ends after the operation rolled back to";
  EXPECT_EQ(parser.Header().lastOperation, 104);
  int copies = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    // The former data file is put aside under a "Base 2..." name as well, so the extension is
    // needed to pick out the journal's copy.
    if (name.rfind("Base 2", 0) == 0 && entry.path().extension() == ".Q9L") {
      ++copies;
      EXPECT_EQ(entry.file_size(), whole) << "the copy holds the whole journal";
    }
  }
  EXPECT_EQ(copies, 1);
  EXPECT_TRUE(gRollback.journalPath.empty()) << "the request is consumed";
}

}  // namespace

namespace {

// The segment table is checked before a segment opens: the count, then each record's block size and
// its logarithm (64-byte blocks for the first segment only). A refusal shows its code once and leaves
// 3 (the message is shown) and the data file as it was.
TEST_F(DataFileChecksTest, ASegmentTableOutOfBoundsIsRefusedBeforeASegmentOpens) {
  const std::vector<uint8_t> good = Bytes("Base.Q9D");
  int32_t table = 0;
  // The four bytes at offset 16 say where the segment table starts. The cases below add their own
  // offsets to it, so it has to be positive before they write through it.
  std::memcpy(&table, good.data() + 16, 4);
  ASSERT_GT(table, 0);
  struct Case {
    const char* what;
    int32_t count;
    int32_t firstBlock;
    int16_t firstShift;
    int16_t error;
    const char* message;
  };
  // The logarithm must match the size: 128 is 2 to the 7th and 64 is 2 to the 6th, while 8 would
  // mean 256. The 65-segment case has a valid first record, so only the count can refuse it.
  const Case kCases[] = {
      {"65 segments", 65, 128, 7, 3, "An error occurred. Database: Base.Q9B (3)\n"},
      {"a first block size of 100", 1, 100, 7, 3, "Base.Q9D: its block size is not one this version reads (-9952)\n"},
      {"a first logarithm of 8", 1, 128, 8, 3, "Base.Q9D: its block size is not one this version reads (-9952)\n"},
      {"64-byte blocks in the first segment", 1, 64, 6, 0, ""},
  };
  for (const Case& c : kCases) {
    // Each case patches the good bytes, not the file the case before left, so exactly one thing is
    // wrong at a time.
    std::vector<uint8_t> file = good;
    std::memcpy(file.data() + 12, &c.count, 4);
    std::memcpy(file.data() + table + 300, &c.firstBlock, 4);
    std::memcpy(file.data() + table + 304, &c.firstShift, 2);
    Write("Base.Q9D", file);
    EXPECT_EQ(OpenData(), c.error) << c.what << ": " << messages;
    // The block size messages start with the file's full path and the segment count message does
    // not, so the folder is added only to a text that begins with the file's name. canonical
    // resolves symbolic links, which a temporary folder's path may contain.
    const std::string named = std::string(c.message).rfind("Base.Q9D", 0) == 0
                                  ? std::filesystem::canonical(folder.Path()).string() + "/" + c.message
                                  : c.message;
    EXPECT_EQ(messages, c.message[0] ? "q9_server_shell_tests: " + named : "") << c.what;
    if (c.error == 0) {
      CloseDatabase();
    } else {
      EXPECT_FALSE(gDatabase.dataFileOpen) << c.what;
      EXPECT_EQ(Bytes("Base.Q9D"), file) << c.what;
    }
  }
}

}  // namespace

namespace {

// The port the clients reach the server on: 19813 unless the structure says another ('SEpo' -1).
TEST_F(OpeningChecks, TheServersPortIsTheStructuresOrElse19813) {
  MakeDatabase();
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  ReadOpenedDatabaseSettings();
  EXPECT_EQ(GetNetworkOption(kNetOptionPort), 19813);
  Close();
  // A lambda that captures nothing converts to the plain function pointer ChangeStructure takes.
  // The structure is closed first, as the helper opens the file itself.
  ChangeStructure(SpecOf("Base.Q9B"), [] { ASSERT_EQ(WriteResourceLong(TbFourCC("SEpo"), -1, 20000), 0); });
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  ReadOpenedDatabaseSettings();
  EXPECT_EQ(GetNetworkOption(kNetOptionPort), 20000);
  EXPECT_EQ(GetNetworkOption(TbFourCC("brst")), 1);
}

}  // namespace

namespace {

// An older data file kept its link key in its resource file; once converted the key lives in its
// preferences and the resource is gone.
TEST_F(DataFileChecksTest, AnOlderDataFilesKeyMovesIntoItsPreferences) {
  ASSERT_EQ(OpenData(), 0) << messages;
  // The current resource file is shared by the whole program, so it is saved here and put back
  // before MigrateDataLinkKey runs and again after the check.
  const int16_t saved = TbCurResFile();
  int16_t ref = OpenDataResFile(gDatabase.dataFileSpec, 3);
  ASSERT_NE(ref, -1);
  TbUseResFile(ref);
  TbHandle h = TbNewHandle(3);
  // A key is a length byte followed by its characters, so "K1" takes 3 bytes.
  std::memcpy(*h, "\2K1", 3);
  TbAddResource(h, TbFourCC("WEDD"), 0, reinterpret_cast<const unsigned char*>("\0"));
  TbCloseResFile(ref);
  TbUseResFile(saved);

  EXPECT_EQ(MigrateDataLinkKey(), 0);
  unsigned char key[256];
  ASSERT_EQ(GetDataLinkKey(key), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(key + 1), key[0]), "K1");
  ref = OpenDataResFile(gDatabase.dataFileSpec, 1);
  ASSERT_NE(ref, -1);
  TbUseResFile(ref);
  // TbGet1Resource looks in the current file only, so a 'WEDD' in another open file cannot be
  // taken for the data file's.
  EXPECT_EQ(TbGet1Resource(TbFourCC("WEDD"), 0), nullptr) << "the old key is removed";
  TbCloseResFile(ref);
  TbUseResFile(saved);
  // With no old resource left, the move succeeds and must not overwrite the key already moved: it
  // still has its length of 2.
  EXPECT_EQ(MigrateDataLinkKey(), 0) << "nothing left to move";
  ASSERT_EQ(GetDataLinkKey(key), 0);
  EXPECT_EQ(key[0], 2);
  CloseDatabase();
}

}  // namespace

namespace {

// The components publish the open database under its publication name, broadcast while its
// publication option is on, and with the client addresses its structure allows ('ALDN' -1; none:
// no list). A new structure is published as "Q9 Server", its server name its file's name.
TEST_F(OpeningChecks, TheDatabaseIsPublishedUnderItsPublicationNameWithTheAddressesItAllows) {
  // The program's kind is shared with the other tests, so it is set back at the end.
  SetProgramIsServer(true);
  MakeDatabase();
  EXPECT_EQ(GetNetworkBlockOption(kNetOptionPublicationName), "Q9 Server") << "the new database";
  EXPECT_EQ(GetNetworkOption(kNetOptionBroadcast), 1);
  EXPECT_EQ(GetNetworkBlockOption(kNetOptionAllowedAddresses), "");
  // The names are length-prefixed: \x0A is the 10 of "Stock Room". The "Back Room" literal further
  // down is split after \x09 because its B would otherwise be read as another hexadecimal digit.
  ChangeStructure(SpecOf("Base.Q9B"), [] {
    ASSERT_TRUE(WriteNewPseudoResource("\0\1\x0A\0\0\1", 6, TbFourCC("ALDN"), -1, 0));
    ASSERT_EQ(WriteResourcePString(kTypePublicationName, kPublicationSettingId, reinterpret_cast<const unsigned char*>("\x0AStock Room")), 0);
    ASSERT_EQ(WriteResourceLong(kTypePublicationOption, kPublicationSettingId, 0), 0);
  });
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  ReadOpenedDatabaseSettings();
  EXPECT_EQ(GetNetworkBlockOption(kNetOptionPublicationName), "Stock Room");
  EXPECT_EQ(GetNetworkOption(kNetOptionBroadcast), 0) << "not published";
  // The length is given because the bytes begin with a zero, where a C string would end. The list
  // reaches the listener byte for byte.
  EXPECT_EQ(GetNetworkBlockOption(kNetOptionAllowedAddresses), std::string("\0\1\x0A\0\0\1", 6));
  std::string server;
  GetServerName(&server);
  EXPECT_EQ(server, "Base");
  unsigned char stored[256] = {0};
  ReadResourcePString(kTypeServerName, kPublicationSettingId, stored);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored + 1), stored[0]), "Base") << "the default is written";
  // Settings stored from the settings dialog are published at once.
  ASSERT_EQ(WriteResourcePString(kTypePublicationName, kPublicationSettingId, reinterpret_cast<const unsigned char*>("\x09" "Back Room")), 0);
  ASSERT_EQ(WriteResourceLong(kTypePublicationOption, kPublicationSettingId, 1), 0);
  // Called after both resources are written, so the new name and the broadcast flag are taken
  // together without opening the database again.
  Installed<PublicationServices>().publish();
  EXPECT_EQ(GetNetworkBlockOption(kNetOptionPublicationName), "Back Room");
  EXPECT_EQ(GetNetworkOption(kNetOptionBroadcast), 1);
  // An allow/deny list saved while the database is open (as a client's properties save it) is the
  // listener's at once.
  std::vector<uint8_t> entry(34, 0);
  entry[0] = '-';
  entry[2] = 1;
  entry[3] = '*';
  // No publish call follows: writing this resource while the database is open is enough to change
  // the listener's list.
  ASSERT_EQ(WriteResourceData(TbFourCC("ALDN"), -1, entry.data(), int32_t(entry.size()), true), 0);
  const std::string listened = GetNetworkBlockOption(kNetOptionAllowedAddresses);
  EXPECT_EQ(std::vector<uint8_t>(listened.begin(), listened.end()), entry);
  SetProgramIsServer(false);
}

}  // namespace

namespace {

// Kept outside the test because the function given to ChangeStructure can carry no value of its
// own.
int32_t gEncryptionSetting = 0;
void WriteEncryptionSetting() { ASSERT_EQ(WriteResourceLong(TbFourCC("eSSL"), -2, gEncryptionSetting), 0); }

// Encrypted client/server connections are the structure's setting ('eSSL' -2, none: off), taken
// when the database opens.
TEST_F(OpeningChecks, ClientServerConnectionsAreEncryptedWhenTheStructureSaysSo) {
  MakeDatabase();
  struct Case {
    const char* what;
    bool write;
    int32_t value;
    bool encrypted;
  };
  // The same structure goes through all the cases. "off again" follows a stored 1, so it has to
  // write its 0, while the first case must find no setting at all.
  const Case cases[] = {
      {"no setting", false, 0, false},
      {"on", true, 1, true},
      {"off again", true, 0, false},
  };
  for (const Case& c : cases) {
    Close();
    gEncryptionSetting = c.value;
    if (c.write) ChangeStructure(SpecOf("Base.Q9B"), WriteEncryptionSetting);
    // Set to the opposite of what is expected, so the opening has to set it even when the answer
    // is off.
    SetClientServerEncryption(!c.encrypted);
    ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0) << c.what;
    ReadOpenedDatabaseSettings();
    EXPECT_EQ(ClientServerEncryption(), c.encrypted) << c.what;
  }
  SetClientServerEncryption(false);
}

}  // namespace

namespace {

std::string gTemporaryPath;
int32_t gTemporaryMode = 0;
void WriteTemporaryFolderPreferences() {
  ASSERT_EQ(WriteResourceValue(TbFourCC("tmpm"), -1, &gTemporaryMode, 4), 0);
  // The path is stored behind a single length byte, so it must be no longer than 255 bytes.
  std::string text(1, char(gTemporaryPath.size()));
  text += gTemporaryPath;
  ASSERT_EQ(WriteResourceValue(TbFourCC("tmpf"), -1, text.data(), int32_t(text.size())), 0);
}

// The engine's temporary files go to the folder 'tmpf' -1 names when 'tmpm' -1 is set; without the
// mode, with a path too short or naming no folder, to the system's own (empty).
TEST_F(OpeningChecks, TheEnginesTemporaryFolderIsTheOneTheDatabasePreferencesName) {
  const std::string chosen = folder.Path() + "/Temporary";
  std::filesystem::create_directory(chosen);
  struct Case {
    int32_t mode;
    std::string path;
    std::string expected;
  };
  // A trailing slash is dropped from the answer. With mode 0 the folder is ignored although it
  // exists; "x" is too short, and Missing was never made, so both give the empty path.
  const Case kCases[] = {
      {1, chosen, chosen}, {1, chosen + "/", chosen}, {0, chosen, ""}, {1, "x", ""}, {1, chosen + "/Missing", ""}};
  MakeDatabase();
  for (const Case& c : kCases) {
    Close();
    gTemporaryMode = c.mode;
    gTemporaryPath = c.path;
    ChangeStructure(SpecOf("Base.Q9B"), WriteTemporaryFolderPreferences);
    ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
    EXPECT_EQ(Installed<EngineShellServices>().temporaryFolder(), c.expected) << c.mode << " " << c.path;
  }
}

// The open-database dialog's "chkUpdateClientResources" asks the opening to make again what the
// server hands its clients: each such opening moves the stamp of the client resources by one, an
// opening that does not ask leaves it, and the request lasts for one opening only.
TEST_F(OpeningChecks, AnOpeningAskedToUpdateTheClientResourcesMovesTheirStamp) {
  MakeDatabase();
  Close();
  // Reads the stamp from the structure's own resource file, made current for the lookup and then
  // put back, so it works only while the structure is open. It gives -1 when the resource is
  // absent or shorter than 4 bytes.
  auto stamp = [] {
    const int16_t saved = TbCurResFile();
    TbUseResFile(gDatabase.structureResRef);
    TbHandle h = TbGet1Resource(TbFourCC("Q9Q9"), 0);
    int32_t value = -1;
    if (h && *h && TbGetHandleSize(h) >= 4) std::memcpy(&value, *h, 4);
    TbUseResFile(saved);
    return value;
  };
  const struct {
    uint8_t asked;
    int32_t stamp;
  } kCases[] = {{1, 1}, {0, 1}, {1, 2}};
  // The stamp lasts from one opening to the next: asked, it becomes 1; not asked, it stays 1;
  // asked again, it becomes 2. stop starts as true so that the false has to come from the call.
  for (const auto& c : kCases) {
    gNextOpening.updateClientResources = c.asked;
    bool stop = true;
    ASSERT_TRUE(OpenChosenDatabase(SpecOf("Base.Q9B"), &stop));
    EXPECT_FALSE(stop);
    EXPECT_EQ(stamp(), c.stamp) << "asked: " << int(c.asked);
    EXPECT_EQ(gNextOpening.updateClientResources, 0) << "for one opening only";
    Close();
  }
}

}  // namespace
