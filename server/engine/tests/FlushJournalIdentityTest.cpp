// A sealed flush journal found beside a data file at its opening, laid out as the writer leaves
// one (the head, the data file's identity, the blocks to put in place, one checksum): it is applied
// only to the data file it names and only while that file says a write was in progress; an older
// journal without the identity on that word alone; never by a read-only opening, which refuses
// instead of writing. A data file cut short is refused at its opening.
#include <filesystem>
#include <fstream>

#include "server/engine/DataFileLayout.h"
#include "server/engine/DataFileWrites.h"
#include "server/engine/tests/EngineFixture.h"

namespace {

constexpr uint32_t kMagic = 0x514A4C46;
constexpr int64_t kBeyond = 1 << 20;  // where the journal's one block goes: past the file's end

uint64_t Checksum(const uint8_t* data, size_t length) {
  uint64_t h = 0x84222325CBF29CE4ull;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, 8);
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < length; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
  return h;
}

// A journal of one 16-byte block for segment 1 at kBeyond; version 2 names the data file's stamp.
std::vector<uint8_t> SealedJournal(uint32_t version, int32_t stamp) {
  std::vector<uint8_t> body(16 + 16, 0);
  const int32_t entry[4] = {1, int32_t(kBeyond), 16, 0};
  std::memcpy(body.data(), entry, sizeof entry);
  for (int i = 0; i < 16; ++i) body[size_t(16 + i)] = uint8_t(0xA0 + i);
  std::vector<uint8_t> sealed;
  if (version == 2) {
    sealed.resize(16, 0);
    std::memcpy(sealed.data(), &stamp, 4);
  }
  sealed.insert(sealed.end(), body.begin(), body.end());
  std::vector<uint8_t> file(32, 0);
  const uint32_t head[2] = {kMagic, version};
  const uint64_t words[3] = {1, uint64_t(body.size()), Checksum(sealed.data(), sealed.size())};
  std::memcpy(file.data(), head, sizeof head);
  std::memcpy(file.data() + 8, words, sizeof words);
  file.insert(file.end(), sealed.begin(), sealed.end());
  return file;
}

class FlushJournalIdentity : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    stamp = DirectoryHead().stamp;
    used = Segment(1)->end;
    ASSERT_EQ(CloseDataFile(), 0);
    dataPath = folder / "Data.Q9D";
    journalPath = folder / "Data.Q9W";
    size = int64_t(std::filesystem::file_size(dataPath));
    ASSERT_LT(size, kBeyond);
  }
  void Leave(const std::vector<uint8_t>& journal, uint8_t state) {
    std::ofstream(journalPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(journal.data()), std::streamsize(journal.size()));
    std::fstream data(dataPath, std::ios::binary | std::ios::in | std::ios::out);
    data.seekp(4);
    data.put(char(state));
  }
  bool BlockInPlace() const { return int64_t(std::filesystem::file_size(dataPath)) > kBeyond; }

  int32_t stamp = 0;
  int64_t used = 0;  // what segment 1 holds
  std::string dataPath, journalPath;
  int64_t size = 0;
};

TEST_F(FlushJournalIdentity, AJournalIsAppliedOnlyToItsFileWhileAWriteIsInProgress) {
  struct Case {
    const char* what;
    uint32_t version;
    bool sameStamp;
    uint8_t state;
    bool applied;
    FlushJournalVerdict left;
  };
  const Case kCases[] = {
      {"its file, a write in progress", 2, true, kDataFileStateCacheWrite, true, FlushJournalVerdict::kNone},
      {"another file's", 2, false, kDataFileStateCacheWrite, false, FlushJournalVerdict::kNotThisFile},
      {"its file in its normal state (a later copy)", 2, true, kDataFileStateNone, false,
       FlushJournalVerdict::kNoWriteInProgress},
      {"without identity, a write in progress", 1, false, kDataFileStateCacheWrite, true, FlushJournalVerdict::kNone},
      {"without identity, the normal state", 1, false, kDataFileStateNone, false,
       FlushJournalVerdict::kOlderNoWriteInProgress},
  };
  for (const Case& c : kCases) {
    std::filesystem::resize_file(dataPath, uintmax_t(size));
    Leave(SealedJournal(c.version, c.sameStamp ? stamp : stamp ^ 0x5A5A), c.state);
    DataFileOpening opening;
    ASSERT_EQ(OpenDataFile(spec, false, &opening), 0) << c.what;
    EXPECT_EQ(opening.writeCompleted, c.applied) << c.what;
    EXPECT_EQ(BlockInPlace(), c.applied) << c.what;
    EXPECT_EQ(opening.flushJournalLeft, c.left) << c.what;
    EXPECT_EQ(DataFileHeaderInMemory().state, c.applied ? kDataFileStateNone : c.state) << c.what;
    ASSERT_EQ(CloseDataFile(), 0);
  }
}

TEST_F(FlushJournalIdentity, AReadOnlyOpeningRefusesAWriteToCompleteAndWritesNothing) {
  Leave(SealedJournal(2, stamp), kDataFileStateCacheWrite);
  const auto before = std::filesystem::last_write_time(dataPath);
  DataFileOpening opening;
  EXPECT_EQ(OpenDataFile(spec, true, &opening), kEngineWriteToComplete);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(opening.problemFile.name + 1), opening.problemFile.name[0]),
            "Data.Q9W");
  EXPECT_FALSE(BlockInPlace());
  EXPECT_EQ(std::filesystem::last_write_time(dataPath), before);
  DataFileOpening writable;
  ASSERT_EQ(OpenDataFile(spec, false, &writable), 0) << "opened for writing, the write is completed";
  EXPECT_TRUE(writable.writeCompleted);
  EXPECT_TRUE(BlockInPlace());
}

TEST_F(FlushJournalIdentity, ADataFileCutShortIsRefusedAtItsOpening) {
  std::filesystem::resize_file(dataPath, uintmax_t(used - 128));
  DataFileOpening opening;
  EXPECT_EQ(OpenDataFile(spec, false, &opening), kEngineAddressOutOfRange);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(opening.problemFile.name + 1), opening.problemFile.name[0]),
            "Data.Q9D");
}

}  // namespace
