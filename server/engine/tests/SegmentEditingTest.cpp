// The segments of a data file edited as the administrator does: appended, limited, removed while not
// yet open, laid out or dropped at the end of the edit, and found again when the file reopens.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/engine/DataBlockAllocator.h"
#include "server/engine/DataFileBytes.h"
#include "server/engine/SegmentCreation.h"
#include "server/engine/tests/EngineFixture.h"
#include "toolbox/streams/FileDialogs.h"

namespace {

// Edits the segment list of a real data file in the fixture's folder and compares the list in
// memory with the files on disk. An edit is a run of CreateSegment, RemoveSegment and
// SetSegmentLimit calls that InitSegments ends: its first argument is the segment count before the
// edit, and its last one tells whether the edit is cancelled. CreateSegment makes the files at
// once, so a cancel has to delete them again. Reopen then shows what was really kept in the data
// file.
class SegmentEditingTest : public EngineFixture {
 protected:
  // Appends `added` segments as one edit in create mode.
  void AddSegments(int32_t added) {
    // The count is taken before the first append, because InitSegments needs to know where the new
    // segments begin.
    const int32_t start = SegmentCount();
    for (int32_t n = 0; n < added; ++n) ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, SegmentCount(), true));
    InitSegments(start, kSegmentsCreateFiles, false);
    ASSERT_EQ(SegmentCount(), start + added);
  }

  std::string NameOf(int32_t segment) {
    const SegmentInfo* s = Segment(segment);
    // The name is a Pascal string: its first byte is the length and the characters follow.
    return std::string(reinterpret_cast<const char*>(s->spec.name + 1), s->spec.name[0]);
  }

  int16_t StampOnDisk(const std::string& name) {
    std::ifstream in(folder / name, std::ios::binary);
    // The bytes start as zeros, so a missing or empty file gives 0, which is no segment's number.
    uint8_t bytes[2] = {0, 0};
    in.read(reinterpret_cast<char*>(bytes), 2);
    return GetFileWord(bytes, 0, false);
  }
};

TEST_F(SegmentEditingTest, ANewDataFileWithSeveralSegmentsOpensWithThemAll) {
  AddSegments(2);
  SetSegmentLimit(2, true, 1);
  const int32_t inThird = AllocateDataBlocks(5000, 3);
  ASSERT_GE(inThird, 0);
  EXPECT_EQ(AddressSegment(inThird), 3);
  // The end is noted before the blocks are freed: freeing does not draw it back, and the same
  // value must come out of the reopened file.
  const int32_t thirdEnd = Segment(3)->end;
  FreeDataBlocks(inThird, 5000);
  const int32_t record = SaveNew(1, Bytes("kept in a segment file"));
  ASSERT_GE(record, 0);
  ExpectAgrees();
  Reopen();
  ASSERT_EQ(SegmentCount(), 3);
  // The number in a name is the segment count at its creation, left out when it is 1: the second
  // segment is Data.Q9S and the third Data2.Q9S. The stamp in the file is the segment's own
  // number, one higher than the name's.
  EXPECT_EQ(NameOf(2), "Data.Q9S");
  EXPECT_EQ(NameOf(3), "Data2.Q9S");
  EXPECT_EQ(Segment(2)->sizeLimit, 1048576) << "the limit is kept in the segment table";
  EXPECT_EQ(Segment(3)->sizeLimit, 0);
  EXPECT_EQ(Segment(3)->end, thirdEnd) << "the end grown by the blocks taken is kept";
  EXPECT_EQ(StampOnDisk("Data.Q9S"), 2);
  EXPECT_EQ(StampOnDisk("Data2.Q9S"), 3);
  EXPECT_EQ(Load(1, record), Bytes("kept in a segment file"));
  ExpectAgrees();
}

TEST_F(SegmentEditingTest, NamesStartAtTheCountAndSkipFilesThatExist) {
  AddSegments(1);
  std::ofstream(folder / "Data2.Q9S") << "someone's file";
  std::ofstream(folder / "Data3.Q9S") << "another";
  // With two segments the name would be Data2.Q9S; that one and Data3.Q9S exist, so the search
  // goes on to Data4.Q9S.
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, 2, true));
  EXPECT_EQ(NameOf(3), "Data4.Q9S");
  // The edit is cancelled, which deletes the files it made; the file that was there before must
  // survive this too.
  InitSegments(2, kSegmentsCreateFiles, true);
  std::ifstream kept(folder / "Data2.Q9S");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "someone's file") << "a file of the next name is never replaced";
}

TEST_F(SegmentEditingTest, ALimitBelowTheSegmentsEndIsRaisedPastIt) {
  struct Case { int32_t end; bool limited; int32_t megabytes; int32_t expected; };
  // A limit of 10 MB under an end at 12 MB becomes that end plus 1024 bytes, while 20 MB is taken
  // as given. No limit and a limit of 0 MB both store 0. 100000 MB is cut to 2047, the largest
  // whole number of megabytes whose byte count fits in an int32_t.
  const Case kCases[] = {
      {12 * 1048576, true, 10, 12 * 1048576 + 1024},
      {12 * 1048576, true, 20, 20 * 1048576},
      {12 * 1048576, false, 20, 0},
      {17536, true, 0, 0},
      {17536, true, 100000, 2047 * 1048576},
  };
  AddSegments(1);
  for (const auto& c : kCases) {
    Segment(2)->end = c.end;
    SetSegmentLimit(2, c.limited, c.megabytes);
    EXPECT_EQ(Segment(2)->sizeLimit, c.expected) << c.end << " with " << c.megabytes << " MB";
  }
  // Leaves a small end whatever the order of the cases, so that the segment does not go on with 12
  // MB that no block ever reached.
  Segment(2)->end = 17536;
}

TEST_F(SegmentEditingTest, ASegmentAddedAndRemovedInOneEditLeavesNoFile) {
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, 1, true));
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, 2, true));
  ASSERT_TRUE(std::filesystem::exists(folder / "Data.Q9S"));
  EXPECT_FALSE(RemoveSegment(kSegmentsCreateFiles, 1)) << "the data file itself is open";
  // The removal takes effect at once, before InitSegments: the file is deleted, and the third
  // segment moves down to number 2. It keeps the name Data2.Q9S, but the stamp in its file is
  // rewritten from 3 to 2.
  ASSERT_TRUE(RemoveSegment(kSegmentsCreateFiles, 2));
  EXPECT_FALSE(std::filesystem::exists(folder / "Data.Q9S"));
  EXPECT_EQ(SegmentCount(), 2);
  EXPECT_EQ(StampOnDisk("Data2.Q9S"), 2) << "the following segment took its place and number";
  InitSegments(1, kSegmentsCreateFiles, false);
  Reopen();
  ASSERT_EQ(SegmentCount(), 2);
  EXPECT_EQ(NameOf(2), "Data2.Q9S");
  ExpectAgrees();
}

TEST_F(SegmentEditingTest, ACancelledEditDeletesTheFilesItMade) {
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, 1, true));
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, 2, true));
  // The count goes back to 1, the value before the edit, and both new files are deleted.
  InitSegments(1, kSegmentsCreateFiles, true);
  EXPECT_EQ(SegmentCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(folder / "Data.Q9S"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Data2.Q9S"));
  Reopen();
  EXPECT_EQ(SegmentCount(), 1);
}

// The administrator's save dialogs, each taking the name it proposes.
class SegmentEditingFromNothingTest : public SegmentEditingTest {
 protected:
  void SetUp() override {
    SegmentEditingTest::SetUp();
    // The data file is closed before it is deleted and the count set to 0, so that each test
    // starts with no segment at all.
    ASSERT_EQ(CloseDataFile(), 0);
    std::filesystem::remove(folder / "Data.Q9D");
    SetSegmentCount(0);
    proposed.clear();
    InstallHook<FileDialogServices>(FileDialogServices{.runSaveDialog = TakeTheProposal});
    ProposeFirstSegment(SpecOf("Made.Q9D"));
  }
  void TearDown() override {
    // The hook and the proposed first segment outlive the fixture object, so both are emptied for
    // the tests that follow.
    InstallHook<FileDialogServices>(FileDialogServices{});
    ProposeFirstSegment(TbFileSpec{});
    SegmentEditingTest::TearDown();
  }
  static TbOSErr TakeTheProposal(const FileDialogRequest& request, FileDialogAnswer* answer) {
    proposed.push_back(request.proposedName);
    answer->path = (std::filesystem::path(request.initialFolder) / request.proposedName).string();
    return 0;
  }
  // Static because the hook is a plain function without a fixture to reach; SetUp clears it, since
  // it would otherwise keep the names of the test before.
  static inline std::vector<std::string> proposed;
};

TEST_F(SegmentEditingFromNothingTest, AnEditWithoutSegmentsMakesTheDataFileItselfAsTheFirst) {
  // The last argument is false here, so the name comes from the save dialog: first the one given
  // to ProposeFirstSegment, then for the second segment the same name with the segment ending.
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, 0, false));
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, 1, false));
  SetSegmentLimit(1, true, 3);
  EXPECT_EQ(proposed, (std::vector<std::string>{"Made.Q9D", "Made.Q9S"}));
  EXPECT_FALSE(DataFileIsOpen()) << "nothing is a data file until the edit ends";
  InitSegments(0, kSegmentsCreateFiles, false);
  ASSERT_TRUE(DataFileIsOpen());
  ASSERT_EQ(SegmentCount(), 2);
  // Needed before the first save, because the file just made has no tables yet.
  ASSERT_EQ(SynchronizeTablesWithStructure(), 0) << "the opening gives a new data file its tables";
  const int32_t record = SaveNew(1, Bytes("in the file the dialog made"));
  ASSERT_GE(record, 0);
  ExpectAgrees();
  // The fixture's spec still names the deleted data file, so it is pointed at the new one before
  // the reopening.
  spec = SpecOf("Made.Q9D");
  Reopen();
  ASSERT_EQ(SegmentCount(), 2);
  EXPECT_EQ(NameOf(1), "Made.Q9D");
  EXPECT_EQ(NameOf(2), "Made.Q9S");
  EXPECT_EQ(Segment(1)->sizeLimit, 3 * 1048576) << "the first segment's limit set in the edit is kept";
  EXPECT_EQ(StampOnDisk("Made.Q9S"), 2);
  EXPECT_EQ(Load(1, record), Bytes("in the file the dialog made"));
  ExpectAgrees();
}

TEST_F(SegmentEditingFromNothingTest, ACancelledEditWithoutSegmentsLeavesNoFile) {
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, 0, false));
  ASSERT_TRUE(CreateSegment(kSegmentsCreateFiles, 1, false));
  InitSegments(0, kSegmentsCreateFiles, true);
  EXPECT_EQ(SegmentCount(), 0);
  EXPECT_FALSE(DataFileIsOpen());
  EXPECT_FALSE(std::filesystem::exists(folder / "Made.Q9D"));
  EXPECT_FALSE(std::filesystem::exists(folder / "Made.Q9S"));
}

TEST_F(SegmentEditingTest, TheSixtyFourthSegmentIsTheLast) {
  // The data file itself is the first segment, so 63 more make 64. The last is created at a count
  // of 63 and is therefore named Data63.Q9S.
  AddSegments(63);
  EXPECT_EQ(SegmentCount(), 64);
  EXPECT_FALSE(CreateSegment(kSegmentsCreateFiles, 64, true));
  Reopen();
  EXPECT_EQ(SegmentCount(), 64);
  EXPECT_EQ(NameOf(64), "Data63.Q9S");
  ExpectAgrees();
}

TEST_F(SegmentEditingTest, WithoutAChoiceOfFileNoSegmentIsAdded) {
  // This fixture installs no dialog hook, so neither creating nor picking a file gets a name, and
  // the count must stay as it was.
  EXPECT_FALSE(CreateSegment(kSegmentsCreateFiles, 1, false)) << "the save dialog answered no name";
  EXPECT_FALSE(CreateSegment(kSegmentsPickExisting, 1, false));
  EXPECT_EQ(SegmentCount(), 1);
}

}  // namespace
