/*
 * Exercises reading and writing through a VFileStream laid over a VFile, checking both the answers
 * and the bytes that reach the disk. A stream holds a pointer to its file, so streams on one VFile
 * share its open state and see each other's effects. It must be opened for reading or writing
 * before data moves, and the matching close leaves a file open that was open beforehand. ReadFile
 * looks past the stream at the disk, which is how buffered bytes are told from written ones.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "toolbox/streams/tests/FileFixture.h"
#include "tests/MemoryBudget.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileStream.h"

namespace {

class VFileStreamTest : public FileFixture {
 protected:
  VFile File(const std::string& name) const { return VFile(Text(Path(name)), 0, 0, 0); }
  // The count goes to GetData by address: it holds the bytes wanted before the call and the bytes
  // delivered after it. The string is cut to the second number, so a short read at the end of a
  // file compares equal to just the bytes that came.
  static std::string Read(VFileStream& stream, int32_t count, int16_t* error) {
    std::string bytes(size_t(count), '\0');
    *error = stream.GetData(bytes.data(), &count);
    bytes.resize(size_t(count));
    return bytes;
  }
};

TEST_F(VFileStreamTest, ReadingInPiecesEndsWith200AndTheBufferFitsTheFile) {
  WriteFile("ten", "0123456789");
  VFile file = File("ten");
  VFileStream stream(&file, 0);
  EXPECT_EQ(stream.GetError(), kStreamNotOpen);
  // Taken after the stream is constructed, so the difference below shows what the opening itself
  // allocates.
  const int64_t before = TbMemoryInUse();
  ASSERT_EQ(stream.OpenReading(), 0);
  EXPECT_LT(TbMemoryInUse() - before, 100) << "a buffer of 64 KB for a file of 10 bytes";
  EXPECT_EQ(stream.GetSize(), 10);
  int16_t error = 0;
  EXPECT_EQ(Read(stream, 4, &error), "0123");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(Read(stream, 4, &error), "4567");
  // Two of the four bytes asked for are left. They are delivered together with the end code, so a
  // nonzero error does not mean that nothing was read.
  EXPECT_EQ(Read(stream, 4, &error), "89");
  EXPECT_EQ(error, kStreamEndOfData);
  EXPECT_EQ(stream.GetPos(), 10);
  EXPECT_EQ(stream.SetPos(2), 0) << "positioning clears the end of data";
  EXPECT_EQ(Read(stream, 3, &error), "234");
  // A reader cannot be placed beyond the last byte: 10 is the end, 11 is refused. A writer's
  // SetPos differs and makes the file longer.
  EXPECT_EQ(stream.SetPos(11), kStreamEndOfData);
  EXPECT_EQ(stream.CloseReading(), 0);
  EXPECT_EQ(stream.GetError(), kStreamNotOpen);
  EXPECT_FALSE(file.IsOpen()) << "the stream closes the file it opened";
}

TEST_F(VFileStreamTest, TheBufferIsHalvedWhileMemoryIsShortAndMissingOnlyForAFullFile) {
  WriteFile("big", std::string(200000, 'b'));
  VFile file = File("big");
  {
    // The usual 65536 bytes do not fit into 50000, half of them, 32768, do; the two bounds below
    // come from this. The inner block ends the budget before the rest of the test runs.
    MemoryBudget budget(50000);
    VFileStream stream(&file, 0);
    const int64_t before = TbMemoryInUse();
    ASSERT_EQ(stream.OpenReading(), 0);
    const int64_t taken = TbMemoryInUse() - before;
    EXPECT_GE(taken, 32768);
    EXPECT_LT(taken, 50000);
    int16_t error = 0;
    // One call asks for far more than the buffer holds, so the read has to be put together across
    // several fillings.
    EXPECT_EQ(Read(stream, 200000, &error), std::string(200000, 'b'));
    stream.CloseReading();
  }
  WriteFile("empty", "");
  VFile empty = File("empty");
  // Both files are opened before the budget drops to 0, so the streams find them open and their
  // answers depend on the buffer alone.
  ASSERT_EQ(file.OpenFile(kFileOpenRead, 0), 0);
  ASSERT_EQ(empty.OpenFile(kFileOpenRead, 0), 0);
  {
    MemoryBudget budget(0);
    VFileStream stream(&file, 0);
    EXPECT_EQ(stream.OpenReading(), kStreamNoMemory);
    stream.CloseReading();
    VFileStream reader(&empty, 0);
    EXPECT_EQ(reader.OpenReading(), 0) << "an empty file needs no buffer";
    reader.CloseReading();
  }
  file.CloseFile(false);
  empty.CloseFile(false);
}

TEST_F(VFileStreamTest, OpeningsAnswerTheirConflicts) {
  WriteFile("data", "abc");
  VFile file = File("data");
  VFileStream first(&file, 0);
  VFileStream second(&file, 0);
  ASSERT_EQ(first.OpenWriting(), 0);
  // The file keeps a pointer to its writing stream from OpenWriting until CloseWriting. A pointer
  // left behind after the close would lead to a stream that may be gone.
  EXPECT_EQ(file.GetAttachedStream(), &first);
  EXPECT_EQ(first.OpenWriting(), kStreamAlreadyOpen);
  EXPECT_EQ(second.OpenWriting(), kStreamAlreadyOpen) << "a second writer of the file";
  EXPECT_EQ(first.CloseWriting(false), 0);
  EXPECT_EQ(file.GetAttachedStream(), nullptr);

  // Here the test opens the file itself, for reading only. The stream takes over that mode and
  // does not reopen the file, so writing is refused with a code of its own.
  ASSERT_EQ(file.OpenFile(kFileOpenRead, 0), 0);
  EXPECT_EQ(second.OpenWriting(), kStreamFileReadOnly);
  EXPECT_EQ(second.OpenReading(), 0) << "a file found open is used as it is";
  EXPECT_EQ(second.CloseReading(), 0);
  EXPECT_TRUE(file.IsOpen()) << "a file found open stays open";
  file.CloseFile(false);

  VFileStream none(nullptr, 0);
  // Without a file the two openings answer differently: no data for reading, a file that cannot be
  // opened for writing.
  EXPECT_EQ(none.OpenReading(), kStreamNoData);
  EXPECT_EQ(none.OpenWriting(), kStreamCannotOpenFile);
  VFile missing = File("missing");
  VFileStream lost(&missing, 0);
  // Two codes are in play: the call answers the stream's general one, while GetError gives the
  // more exact one that came from the file.
  EXPECT_EQ(lost.OpenReading(), kStreamCannotOpenFile);
  EXPECT_EQ(lost.GetError(), kStreamNoData) << "the file's reason stays stored";
}

TEST_F(VFileStreamTest, AReaderSeesWhatTheWriterStillBuffers) {
  VFile file = File("shared");
  ASSERT_EQ(file.CreateFile(false), 0);
  VFileStream writer(&file, 0);
  ASSERT_EQ(writer.OpenWriting(), 0);
  ASSERT_EQ(writer.PutData("hello world", 11), 0);
  EXPECT_EQ(file.GetFileSize(0), 11) << "the file answers its writer's size";
  EXPECT_EQ(ReadFile("shared"), "") << "still in the writer's buffer";

  VFileStream reader(&file, 0);
  // Reader and writer sit on the same VFile object. That is the path by which the reader gets at
  // bytes that were not on the disk a moment ago.
  ASSERT_EQ(reader.OpenReading(), 0);
  int16_t error = 0;
  EXPECT_EQ(Read(reader, 5, &error), "hello");
  ASSERT_EQ(writer.PutData("!!", 2), 0);
  // After "hello" six bytes were left, and the two put since then count as well: 8 of the 20
  // wanted arrive, hence the end code.
  EXPECT_EQ(Read(reader, 20, &error), " world!!");
  EXPECT_EQ(error, kStreamEndOfData);
  reader.CloseReading();
  EXPECT_EQ(writer.CloseWriting(true), 0);
  // CreateFile opened the file, not a stream, so it is still open after both streams have closed.
  file.CloseFile(false);
  EXPECT_EQ(ReadFile("shared"), "hello world!!");
}

TEST_F(VFileStreamTest, ClosingWithCutSetsTheLengthWrittenAndWithoutKeepsTheFile) {
  for (bool cut : {true, false}) {
    WriteFile("thousand", std::string(1000, 'x'));
    VFile file = File("thousand");
    VFileStream stream(&file, 0);
    ASSERT_EQ(stream.OpenWriting(), 0);
    // Opening for writing empties nothing: the old 1000 bytes are still there and are overwritten
    // from the start.
    EXPECT_EQ(stream.GetSize(), 1000);
    ASSERT_EQ(stream.PutData(std::string(100, 'y').data(), 100), 0);
    EXPECT_EQ(stream.CloseWriting(cut), 0);
    // With cut, the position at closing, 100, becomes the length. Without it the 900 old bytes
    // behind the new ones stay.
    const std::string expected = cut ? std::string(100, 'y') : std::string(100, 'y') + std::string(900, 'x');
    EXPECT_EQ(ReadFile("thousand"), expected) << "cut " << cut;
  }
}

TEST_F(VFileStreamTest, PositioningBeyondTheEndMakesTheFileThatLongAtOnce) {
  VFile file = File("sparse");
  ASSERT_EQ(file.CreateFile(false), 0);
  // CreateFile leaves the file open. Closing it here makes the stream do its own opening and
  // closing.
  file.CloseFile(false);
  VFileStream stream(&file, 0);
  ASSERT_EQ(stream.OpenWriting(), 0);
  ASSERT_EQ(stream.PutData("ab", 2), 0);
  // The position moves from 2 to 5000 and the disk file has that length before another byte is
  // put. The 'z' then lands at index 5000, which makes 5001 bytes.
  EXPECT_EQ(stream.SetPos(5000), 0);
  EXPECT_EQ(ReadFile("sparse").size(), 5000u);
  EXPECT_EQ(stream.GetSize(), 5000);
  ASSERT_EQ(stream.PutData("z", 1), 0);
  EXPECT_EQ(stream.CloseWriting(true), 0);
  const std::string bytes = ReadFile("sparse");
  ASSERT_EQ(bytes.size(), 5001u);
  EXPECT_EQ(bytes.substr(0, 2), "ab");
  EXPECT_EQ(bytes[5000], 'z');
}

TEST_F(VFileStreamTest, WithoutABufferEveryWriteGoesStraightToTheFile) {
  VFile file = File("direct");
  ASSERT_EQ(file.CreateFile(false), 0);
  file.CloseFile(false);
  VFileStream stream(&file, 0);
  ASSERT_EQ(stream.OpenWriting(), 0);
  // Comes after OpenWriting because the opening sets up the default buffer; this call then
  // replaces it.
  ASSERT_EQ(stream.SetBufferSize(0), 0);
  ASSERT_EQ(stream.PutData("abc", 3), 0);
  EXPECT_EQ(ReadFile("direct"), "abc");
  ASSERT_EQ(stream.PutData("de", 2), 0);
  EXPECT_EQ(ReadFile("direct"), "abcde");
  ASSERT_EQ(stream.SetBufferSize(16), 0);
  ASSERT_EQ(stream.PutData("f", 1), 0);
  EXPECT_EQ(ReadFile("direct"), "abcde") << "buffered again";
  ASSERT_EQ(stream.PutData(std::string(40, 'g').data(), 40), 0) << "larger than the buffer: straight through";
  // The 'f' still waiting in the buffer has to go out before the 40 bytes that bypass it, or the
  // file would hold them in the wrong order.
  EXPECT_EQ(ReadFile("direct"), "abcdef" + std::string(40, 'g'));
  EXPECT_EQ(stream.CloseWriting(true), 0);
}

// Writes at random places and reads them back, against a string of the same bytes, for a stream
// without buffer, with one smaller than many writes, and with the default.
TEST_F(VFileStreamTest, RandomWritesAndReadsMatchAModel) {
  for (uint32_t capacity : {0u, 16u, 65536u}) {
    VFile file = File("model");
    // Overwriting is needed from the second capacity on, as the file of the round before is still
    // there.
    ASSERT_EQ(file.CreateFile(true), 0);
    file.CloseFile(false);
    std::string model;
    // The seed depends on the capacity alone, so a failing run repeats with the same steps.
    std::mt19937 random(capacity + 1);
    VFileStream stream(&file, 0);
    ASSERT_EQ(stream.OpenWriting(), 0);
    stream.SetBufferSize(capacity);
    for (int step = 0; step < 300; ++step) {
      // Up to 49 bytes beyond the end, so that some writes leave a gap. The 50 also keeps the
      // divisor above zero while the model is empty.
      const auto at = uint32_t(random() % (model.size() + 50));
      std::string bytes(1 + random() % 40, char('a' + step % 26));
      ASSERT_EQ(stream.SetPos(int32_t(at)), 0);
      // The gap reads as zero bytes in the file, and the model is filled in the same way.
      if (at > model.size()) model.resize(at, '\0');
      ASSERT_EQ(stream.PutData(bytes.data(), int32_t(bytes.size())), 0);
      // Overwrites up to the model's end and appends the rest: with 30 bytes and a write of 10 at
      // 25, five are replaced by ten and the size becomes 35.
      model.replace(at, std::min(bytes.size(), model.size() - at), bytes);
      ASSERT_EQ(stream.GetSize(), int32_t(model.size()));
    }
    ASSERT_EQ(stream.CloseWriting(true), 0);
    ASSERT_EQ(ReadFile("model"), model) << "capacity " << capacity;

    ASSERT_EQ(stream.OpenReading(), 0);
    stream.SetBufferSize(capacity);
    for (int step = 0; step < 200; ++step) {
      // Stays below the size, since a reader may not be placed beyond the end.
      const auto at = uint32_t(random() % model.size());
      const auto count = int32_t(1 + random() % 60);
      ASSERT_EQ(stream.SetPos(int32_t(at)), 0);
      int16_t error = 0;
      const std::string got = Read(stream, count, &error);
      ASSERT_EQ(got, model.substr(at, size_t(count))) << "capacity " << capacity << " at " << at;
      // Reading exactly up to the end is no end of data: of 100 bytes, 60 at 40 answer 0, while 60
      // at 41 deliver 59 and the code.
      ASSERT_EQ(error, at + uint32_t(count) > model.size() ? kStreamEndOfData : 0);
    }
    stream.CloseReading();
  }
}

TEST_F(VFileStreamTest, FindsScanInsideAndBeyondTheBuffer) {
  std::string bytes(5000, '.');
  bytes[1022] = 'Q';  // a long straddling the first piece's end
  bytes.replace(1023, 3, "RST");
  bytes[4000] = 'Z';
  WriteFile("find", bytes);
  VFile file = File("find");
  VFileStream stream(&file, 0);
  ASSERT_EQ(stream.OpenReading(), 0);
  ASSERT_EQ(stream.SetBufferSize(64), 0);
  // Found places are counted from 1, so index 4000 gives 4001 and 0 is free to mean not found. The
  // next search still finds 1023, so a search does not move the position.
  EXPECT_EQ(stream.FindByte('Z'), 4001);
  int32_t value = 0;
  // Copying the bytes gives the number this machine's byte order, the same as the four bytes have
  // in the file.
  std::memcpy(&value, "QRST", 4);
  EXPECT_EQ(stream.FindLong(value), 1023);
  int16_t error = 0;
  Read(stream, 10, &error);  // the buffer now holds the first bytes
  ASSERT_EQ(stream.SetPos(1000), 0);
  EXPECT_EQ(stream.FindLong(value), 1023);
  ASSERT_EQ(stream.SetPos(1023), 0);
  // Index 1023 is the 'R', one byte after the start of the value, so no match is left.
  EXPECT_EQ(stream.FindLong(value), 0) << "the scan begins at the position";
  EXPECT_EQ(stream.FindByte('#'), 0);
  stream.CloseReading();
}

// The last flush of a close that finds the disk full is the close's answer, and its details are
// on the stream's error stack.
TEST_F(VFileStreamTest, ClosingAnswersAFailedFinalFlush) {
  // On Linux this device can be opened for writing, but each write to it fails for lack of space,
  // which gives a full disk without filling one.
  VFile full(Text("/dev/full"), 0, 0, kFileKeepsExtension);
  if (!full.Exists()) GTEST_SKIP() << "no /dev/full here";
  VFileStream stream(&full, 0);
  ASSERT_EQ(stream.OpenWriting(), 0);
  ASSERT_EQ(stream.PutData("lost unless reported", 20), 0) << "still buffered";
  EXPECT_EQ(stream.CloseWriting(false), kFileDiskFull);
  ASSERT_GT(stream.GetErrorStack().GetCount(), 0);
  EXPECT_EQ(stream.GetErrorStack().GetLast()->Code(), kFileDiskFull);
  // The failed flush does not keep the file open: the close is carried out and the error is
  // reported.
  EXPECT_FALSE(full.IsOpen());
}

TEST_F(VFileStreamTest, CopyingGoesThroughFileStreams) {
  WriteFile("empty", "");
  VFile empty = File("empty");
  VFile emptyCopy = File("empty copy");
  // There are no bytes to move, yet the copy must still come into being.
  EXPECT_EQ(empty.CopyTo(emptyCopy, false, false), 0);
  EXPECT_TRUE(emptyCopy.Exists());
  EXPECT_EQ(ReadFile("empty copy"), "");

  std::string bytes(70000, '\0');
  // The pattern i * 7 alone repeats every 256 bytes and would hide blocks swapped or repeated by
  // such a distance; i / 300 shifts it along the file. The 70000 bytes also exceed one default
  // buffer.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 300);
  WriteFile("blocks", bytes);
  VFile source = File("blocks");
  VFile copy = File("blocks copy");
  EXPECT_EQ(source.CopyTo(copy, false, false), 0);
  EXPECT_EQ(ReadFile("blocks copy"), bytes);

  // A file being written is copied with the bytes its writer still buffers.
  VFile growing = File("growing");
  ASSERT_EQ(growing.CreateFile(false), 0);
  VFileStream writer(&growing, 0);
  ASSERT_EQ(writer.OpenWriting(), 0);
  ASSERT_EQ(writer.PutData("pending", 7), 0);
  VFile snapshot = File("snapshot");
  EXPECT_EQ(growing.CopyTo(snapshot, false, false), 0);
  EXPECT_EQ(ReadFile("snapshot"), "pending");
  writer.CloseWriting(true);
  growing.CloseFile(false);
}

}  // namespace
