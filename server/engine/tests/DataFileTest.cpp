// The data file's layout, its byte order, file addresses and the crash-safe write of changes.
#include <fcntl.h>
#include <unistd.h>

#include "server/engine/DataFileBytes.h"
#include "server/engine/DataFileChanges.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/tests/EngineFixture.h"
#include "server/engine/SegmentBitmaps.h"

namespace {

// Checks the data file from both sides: through the engine's calls, and by reading the raw bytes
// of the closed file past the engine. The reader here answers an empty vector when the file cannot
// be opened, and LongAt picks host-order longs out of what it read, without a check of the length.
// The tests go from the fixed layout of an empty file through header coding, addresses and growth
// to records that must outlive a reopening. The last one turns a whole file to the other byte
// order, which works only if all its parts are loaded before the order is switched.
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return bytes;
  bytes.resize(size_t(lseek(fd, 0, SEEK_END)));
  pread(fd, bytes.data(), bytes.size(), 0);
  close(fd);
  return bytes;
}

int32_t LongAt(const std::vector<uint8_t>& b, size_t at) { return GetFileLong(b.data(), int32_t(at), false); }

class DataFileTest : public EngineFixture {};

TEST_F(DataFileTest, ANewDataFileHasTheLayoutOfItsFirstBlocks) {
  // The fixture's file has tables, so it is closed and an empty one made, whose offsets do not
  // depend on any table.
  ASSERT_EQ(CloseDataFile(), 0);
  SetStructureCounts({});
  ASSERT_EQ(CreateNewDataFile(SpecOf("Empty.Q9D")), 0);
  ASSERT_EQ(CloseDataFile(), 0);
  const std::vector<uint8_t> b = FileBytes(folder / "Empty.Q9D");
  // The offsets read below all lie under this size, so a file that is too short ends the test here
  // instead of being read past its end.
  ASSERT_GE(b.size(), 18432u);
  EXPECT_EQ(uint32_t(LongAt(b, 0)), kDataFileSignature);
  EXPECT_EQ(LongAt(b, 8), 17920) << "table directory";
  EXPECT_EQ(LongAt(b, 12), 1) << "segment count";
  EXPECT_EQ(LongAt(b, 16), 17536) << "segment table";
  EXPECT_EQ(GetFileWord(b.data(), 20, false), 1) << "open mark";
  EXPECT_EQ(GetFileWord(b.data(), 22, false), 3) << "format version";
  EXPECT_EQ(LongAt(b, 28), -1) << "no preferences";
  EXPECT_EQ(LongAt(b, 640), 17024) << "first bitmap page";
  // The blocks in use run from the file's start to the segment's end: 141 * 128 = 18048, the end
  // checked below. Block 141 is therefore the first free one.
  for (int32_t block = 0; block < 141; ++block) EXPECT_TRUE(BlockBitSet(b.data() + 17024, block)) << block;
  EXPECT_FALSE(BlockBitSet(b.data() + 17024, 141));
  EXPECT_EQ(LongAt(b, 17536), 18048) << "segment end";
  EXPECT_EQ(LongAt(b, 17536 + 300), 128) << "block size";
  // The shift and the block size must agree: 1 << 7 is 128.
  EXPECT_EQ(GetFileWord(b.data(), 17536 + 304, false), 7) << "block shift";
  // Nine is the length of Empty.Q9D, so the path kept is the bare name without its folder.
  EXPECT_EQ(b[17536 + 40], 9) << "path length";
  EXPECT_EQ(GetFileWord(b.data(), 17920, false), 0) << "tables";
  EXPECT_EQ(LongAt(b, 17922), -1) << "no index table";
  EXPECT_EQ(b[17920 + 27], 1);
}

TEST_F(DataFileTest, TheFirstWordOfTheHeaderTellsTheByteOrder) {
  uint8_t host[4], big[4];
  PutFileLong(host, 0, int32_t(kDataFileSignature), false);
  PutFileLong(big, 0, int32_t(kDataFileSignature), true);
  EXPECT_FALSE(HeaderIsBigEndian(host));
  EXPECT_TRUE(HeaderIsBigEndian(big));
  // The word is read in host order whatever the file's order is, so a big-endian signature shows
  // up with its bytes reversed, and that tells the two orders apart.
  EXPECT_EQ(uint32_t(GetFirstWord(big)), 0xFFFFFFFEu);
  DataFileHeader h{};
  h.signature = kDataFileSignature;
  h.tableDirectory = 0x12345678;
  // A negative value shows that the sign survives the way to the bytes and back.
  h.stateArgument = -2;
  uint8_t bytes[64];
  EncodeDataFileHeader(h, true, bytes);
  // The table directory lies at byte 8 of the header; in big-endian order its highest byte, 0x12,
  // comes first.
  EXPECT_EQ(bytes[8], 0x12) << "big-endian on disk";
  DataFileHeader back{};
  DecodeDataFileHeader(bytes, true, &back);
  EXPECT_EQ(back.tableDirectory, 0x12345678);
  EXPECT_EQ(back.stateArgument, -2);
}

TEST_F(DataFileTest, AnAddressCarriesItsSegmentInTheLowBits) {
  // The low bits hold the segment number less one: 0x4241 has 1 there and names segment 2, while
  // 0x4240 has 0 and names the same offset in segment 1.
  EXPECT_EQ(AddressSegment(0x4241), 2);
  EXPECT_EQ(AddressOffset(0x4241), 0x4240);
  EXPECT_EQ(SeekDataFileAddress(0x4241, 0), kEngineAddressOutOfRange) << "one segment only";
  EXPECT_EQ(SeekDataFileAddress(0x4240, 0), 0);
}

TEST_F(DataFileTest, PositioningJustPastTheEndGrowsTheFileWithZeros) {
  SegmentInfo* s = Segment(1);
  // The file is cut to exactly the segment's end first, so that the growth measured below comes
  // from the positioning alone.
  ASSERT_EQ(SetSegmentFileLength(s, s->end), 0);
  ASSERT_EQ(SeekDataFileAddress(0, 0), 0);  // makes segment 1 current
  EXPECT_EQ(DataFileSetPosition(s->end + 100, s->refNum), 0);
  int32_t length = 0;
  TbGetEOF(s->refNum, &length);
  // The 100 bytes past the end are rounded up to 512. A place 2000 bytes past the end is too far
  // and is refused instead of making the file grow.
  EXPECT_EQ(length, s->end + 512);
  EXPECT_EQ(DataFileSetPosition(s->end + 2000, s->refNum), kEngineAddressOutOfRange);
}

TEST_F(DataFileTest, RecordsSurviveClosingAndOpening) {
  std::vector<int32_t> numbers;
  for (int i = 0; i < 300; ++i) numbers.push_back(SaveNew(1, Bytes("record " + std::to_string(i))));
  // Reopening empties the record cache, so the loads below have to find the records in the file.
  Reopen();
  for (int i = 0; i < 300; ++i) EXPECT_EQ(Load(1, numbers[size_t(i)]), Bytes("record " + std::to_string(i))) << i;
  ExpectAgrees();
}

TEST_F(DataFileTest, NewBlocksGoInPlaceAndOverwritesThroughTheJournal) {
  const int32_t n = SaveNew(1, Bytes("first version"));
  ASSERT_EQ(FlushCache(), 0);
  EXPECT_GT(LastFlushCounts().direct, 0) << "the new record's blocks were free on disk";
  // The new contents are shorter, 10 bytes after 13, so the record can stay in its block. That
  // block is now in use on disk and must go through the journal.
  ASSERT_EQ(Modify(1, n, Bytes("second one")), 0);
  ASSERT_EQ(FlushCache(), 0);
  // The counts are those of the latest flush, so they are read before anything else is flushed.
  EXPECT_GT(LastFlushCounts().journaled, 0) << "the record rewritten in place";
  Reopen();
  EXPECT_EQ(Load(1, n), Bytes("second one"));
  ExpectAgrees();
}

TEST_F(DataFileTest, ABigEndianDataFileIsReadAndWrittenConverted) {
  std::vector<int32_t> numbers;
  for (int i = 0; i < 5000; ++i) numbers.push_back(SaveNew(2, Bytes("record " + std::to_string(i))));
  ASSERT_EQ(FlushCache(), 0);
  // Every part of the file written again in the other order: the header, the segment table, the
  // bitmap's page table, the directory, the page directories and the address pages. The pages are
  // loaded (and marked changed) while the file on disk is still in host order.
  for (int16_t t = 1; t <= TableCount(); ++t) {
    // Only tables that have address pages have a page directory to write again.
    Runtime(t)->pageDirectoryChanged = DirectoryEntry(t)->pageCount > 0;
    for (int32_t page = 0; page < DirectoryEntry(t)->pageCount; ++page) {
      int32_t size = 0;
      GetRecordAddress(page * kAddressPageEntries, t, &size);  // loads the page
      TbHandle h = LoadedAddressPage(t, page);
      ASSERT_NE(h, nullptr);
      const int32_t address = PageDirectoryAddress(t, page);
      // The page's first four bytes take its address in the file, so that the flush writes it back
      // to the same place.
      std::memcpy(*h, &address, 4);
    }
  }
  // The order is switched only now: a page read from the file after this line would be taken for
  // big-endian while its bytes are still in host order.
  SetDataFileBigEndian(true);
  ChangedParts().header = ChangedParts().segmentTable = ChangedParts().directory = true;
  MarkDataChanged();
  Segment(1)->pageTableChanged = 1;
  ASSERT_EQ(FlushCache(), 0);
  ASSERT_EQ(CloseDataFile(), 0);
  const std::vector<uint8_t> b = FileBytes(folder / "Data.Q9D");
  EXPECT_EQ(uint32_t(GetFirstWord(b.data())), 0xFFFFFFFEu) << "read in host order";
  ASSERT_EQ(OpenDataFile(spec, false), 0);
  EXPECT_TRUE(DataFileIsBigEndian());
  // Steps of 997 pick six records spread from 0 to 4985.
  for (int i = 0; i < 5000; i += 997) EXPECT_EQ(Load(2, numbers[size_t(i)]), Bytes("record " + std::to_string(i)));
  const int32_t n = SaveNew(2, Bytes("written in a big-endian file"));
  Reopen();
  EXPECT_TRUE(DataFileIsBigEndian());
  EXPECT_EQ(Load(2, n), Bytes("written in a big-endian file")) << "records themselves stay in host order (0x5555)";
  ExpectAgrees();
  // A file made after it is in host order again, its segment table included.
  ASSERT_EQ(CloseDataFile(), 0);
  EXPECT_FALSE(DataFileIsBigEndian());
  const TbFileSpec other = SpecOf("Other.Q9D");
  ASSERT_EQ(CreateNewDataFile(other), 0);
  // A block size with its bytes swapped would show here if the order of the file closed before
  // were still in force.
  EXPECT_EQ(Segment(1)->blockSize, kDefaultBlockSize);
  ASSERT_EQ(CloseDataFile(), 0);
  EXPECT_FALSE(HeaderIsBigEndian(FileBytes(folder / "Other.Q9D").data()));
  ASSERT_EQ(OpenDataFile(other, false), 0);
  EXPECT_FALSE(DataFileIsBigEndian());
}

}  // namespace
