// The journal's parser and cutter on journals written record by record: operations counted and
// transaction marks checked, any operation reached through the index in either direction, a journal
// cut back after an operation and read again, and a fresh journal started in the place of the old.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "server/index/xBackupLogCutter.h"
#include "server/index/xBackupLogParser.h"
#include "server/index/JournalProgressServices.h"
#include "tests/TempFolder.h"

namespace {

// For transaction marks `first` is the transaction number; for saved records it is the value the
// head carries in the same place.
struct Rec {
  uint8_t kind;
  int16_t first;
  std::string data;
};

// A journal of these records, numbered from `first`.
void WriteJournal(const std::string& path, int64_t first, const std::vector<Rec>& records, int32_t sequence = 3) {
  // Room for the header is kept at the front and filled last, once the counts and the last
  // record's offset are known.
  std::string bytes(kJournalHeaderSize, '\0');
  JournalHeader header;
  header.firstOperation = first;
  header.sequence = sequence;
  for (const Rec& r : records) {
    JournalRecordHead head;
    head.kind = r.kind;
    head.first = r.first;
    // Until the loop ends, lastOperation counts operations from 0, so each head's record number is
    // the count of operations before it.
    head.record = int32_t(header.lastOperation);
    head.length = int32_t(r.data.size());
    uint8_t h[kJournalRecordHeadSize];
    EncodeJournalRecordHead(head, h);
    // Taken before the append, while the size is still the offset at which this record starts.
    header.lastRecordOffset = int32_t(bytes.size());
    bytes.append(reinterpret_cast<char*>(h), sizeof h).append(r.data);
    // Structure records add to the record count but take no operation number, which is why the two
    // totals can differ.
    if (IsJournalOperation(r.kind)) ++header.lastOperation;
    ++header.recordCount;
  }
  // Turns the count into a number: 5 operations in a journal that starts from 40 give 45.
  header.lastOperation += first;
  EncodeJournalHeader(header, reinterpret_cast<uint8_t*>(bytes.data()));
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // a parser opens it.
  std::ofstream(path, std::ios::binary) << bytes;
}

// `count` saved records with a description of the structure every 100th, each record's data its number.
std::vector<Rec> Saves(int count) {
  std::vector<Rec> records;
  for (int n = 1; n <= count; ++n) {
    // The description goes in before the save of the same number, so Saves(300) gives 303 records
    // but 300 operations, and operation n still holds "saved n".
    if (n % 100 == 0) records.push_back({kJournalStructure, 0, "tables"});
    records.push_back({kJournalNewRecord, 1, "saved " + std::to_string(n)});
  }
  return records;
}

// The folder must be declared before the path, whose initializer uses it. No journal is written
// here; each test makes its own.
class xBackupLogParserTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string path = folder / "Data.Q9L";
};

// Kinds 4, 5 and 6 start, validate and cancel a transaction. A number may be used again once
// closed, and one still open at the end is not an error. Unmatched marks don't stop the reading,
// so the record count and last operation are checked for the failing cases too.
TEST_F(xBackupLogParserTest, TransactionMarksAreMatched) {
  struct Case {
    const char* what;
    std::vector<Rec> records;
    int16_t expected;
  };
  const Case kCases[] = {
      {"validated and cancelled", {{4, 7, ""}, {1, 1, "a"}, {5, 7, ""}, {4, 7, ""}, {6, 7, ""}}, 0},
      {"last left open", {{4, 7, ""}, {1, 1, "a"}, {5, 7, ""}, {4, 8, ""}, {1, 1, "b"}}, 0},
      {"opened twice", {{4, 7, ""}, {4, 7, ""}, {5, 7, ""}}, kJournalMarksUnmatched},
      {"closed without opening", {{1, 1, "a"}, {6, 9, ""}}, kJournalMarksUnmatched},
  };
  for (const Case& c : kCases) {
    WriteJournal(path, 40, c.records);
    xBackupLogParser parser(path);
    ASSERT_EQ(parser.Open(nullptr), 0) << c.what;
    EXPECT_EQ(parser.Analyse(nullptr, false), c.expected) << c.what;
    EXPECT_EQ(parser.RecordCount(), int32_t(c.records.size())) << c.what;
    // Marks are operations as well: the first case has five records, the last of them numbered 45.
    EXPECT_EQ(parser.LastOperation(), 40 + int64_t(c.records.size())) << c.what;
  }
}

// The same parser is opened twice, first without a file and then with an empty one, so the second
// result must owe nothing to the first.
TEST_F(xBackupLogParserTest, AFileWithoutAWholeHeaderOrNoFileIsRefused) {
  xBackupLogParser parser(path);
  xBackupError error;
  EXPECT_EQ(parser.Open(&error), kJournalNoFile);
  EXPECT_EQ(error.GetCode(), kJournalNoFile);
  std::ofstream(path, std::ios::binary) << "";
  EXPECT_NE(parser.Open(&error), 0);
  EXPECT_EQ(error.GetCode(), -39) << "an empty file has no header to read";
  EXPECT_EQ(error.GetPath(), path);
  EXPECT_EQ(error.GetName(), "Data.Q9L");
  EXPECT_NE(error.GetMoment(), 0u) << "the moment the code was set";
  // After the failed open the header is back to its defaults, whose last operation is 0, so
  // operation 1 lies outside it.
  EXPECT_EQ(parser.PositionAfter(1), 0);
}

// Transactions a journal leaves open are closed by cancel marks appended one by one, each bringing
// the header up to date, so the journal then analyses with every mark matched.
TEST_F(xBackupLogParserTest, CancelMarksCloseTheTransactionsLeftOpen) {
  // Four operations, 41 to 44, leave transactions 7 and 9 open; the two marks appended below
  // become 45 and 46.
  WriteJournal(path, 40, {{4, 7, ""}, {1, 1, "a"}, {4, 9, ""}, {1, 1, "b"}});
  JournalHeader header;
  {
    // The scope ends this parser before the file is changed; only its copy of the header is used
    // afterwards.
    xBackupLogParser parser(path);
    ASSERT_EQ(parser.Open(nullptr), 0);
    header = parser.Header();
  }
  // The first mark will start here. It takes one head and two bytes of data, and the second mark
  // starts right after it.
  const auto before = int64_t(std::filesystem::file_size(path));
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(xBackupLogCutter::AppendCancelMark(fd, &header, 7, 45), 0);
  EXPECT_EQ(xBackupLogCutter::AppendCancelMark(fd, &header, 9, 46), 0);
  ::close(fd);
  xBackupLogParser parser(path);
  xBackupError error;
  ASSERT_EQ(parser.Open(&error), 0);
  EXPECT_EQ(parser.Analyse(&error, true), 0) << "both transactions closed";
  EXPECT_EQ(parser.RecordCount(), 6);
  // The header on disk must agree with the six records counted by the analysis, since each append
  // rewrites it.
  EXPECT_EQ(parser.Header().recordCount, 6);
  EXPECT_EQ(parser.Header().lastOperation, 46);
  EXPECT_EQ(parser.Header().lastRecordOffset, before + kJournalRecordHeadSize + 2) << "the last mark's place";
  // The position after 44 is where operation 45 starts, the mark that closes transaction 7.
  ASSERT_NE(parser.PositionAfter(44), 0);
  JournalRecord record;
  ASSERT_TRUE(parser.ReadNextOperation(&record));
  EXPECT_EQ(record.head.kind, kJournalCancelTransaction);
  EXPECT_EQ(record.head.first, 7);
  EXPECT_EQ(record.head.process, 1);
  // The transaction number as two bytes, high byte first.
  EXPECT_EQ(record.data, (std::vector<uint8_t>{0, 7}));
}

TEST_F(xBackupLogParserTest, AnyOperationIsReachedInEitherDirection) {
  const int64_t first = (int64_t(1) << 33) + 5;  // beyond 32 bits
  WriteJournal(path, first, Saves(1000));
  xBackupLogParser parser(path);
  ASSERT_EQ(parser.Open(nullptr), 0);
  ASSERT_EQ(parser.Analyse(nullptr, true), 0);
  EXPECT_EQ(parser.LastOperation(), first + 1000);
  // The order mixes jumps back, long jumps ahead and short moves ahead, so that both a restart
  // from the index and stepping on from the current place are used.
  for (int64_t n : {500, 3, 999, 0, 128, 129, 127, 256, 700, 701, 1}) {
    ASSERT_NE(parser.PositionAfter(first + n), 0) << n;
    // This counts operations and not the structure records passed on the way: after 500 it is 500,
    // though descriptions were stepped over too.
    EXPECT_EQ(parser.RecordsRead(), n);
    JournalRecord record;
    ASSERT_TRUE(parser.ReadNextOperation(&record)) << n;
    EXPECT_EQ(record.operation, first + n + 1);
    // After 999 the next record is a description of the structure; the read must skip it and
    // return "saved 1000".
    EXPECT_EQ(std::string(record.data.begin(), record.data.end()), "saved " + std::to_string(n + 1));
  }
  // Nothing follows the last operation here, so the position after it is also the end found by the
  // analysis.
  EXPECT_EQ(parser.PositionAfter(first + 1000), parser.End());
  // Zero can't be a real position, as records start after the header, so it marks an operation
  // outside the journal.
  EXPECT_EQ(parser.PositionAfter(first + 1001), 0);
  EXPECT_EQ(parser.PositionAfter(first - 1), 0);
}

TEST_F(xBackupLogParserTest, ACutJournalEndsAfterTheOperation) {
  WriteJournal(path, 10, Saves(1000));
  ASSERT_EQ(xBackupLogCutter::CutJournalAt(path, 10 + 650), 0);
  JournalReader reader;
  ASSERT_EQ(reader.Open(path), 0);
  EXPECT_EQ(reader.Header().lastOperation, 660);
  EXPECT_EQ(reader.Header().firstOperation, 10);
  EXPECT_EQ(reader.Header().sequence, 3);
  // 650 saves and the descriptions written before operations 100 to 600 are kept; the one before
  // 700 lies beyond the cut.
  EXPECT_EQ(reader.Header().recordCount, 650 + 6);
  JournalRecord record;
  // Reads to the end so that the reader's last operation and end come from the records themselves,
  // to be compared with the header and the file size.
  while (reader.Next(&record)) {
  }
  EXPECT_EQ(reader.LastOperation(), 660);
  EXPECT_EQ(reader.End(), int64_t(std::filesystem::file_size(path)));
  // 661 was a valid operation before the first cut; now the journal ends at 660.
  EXPECT_EQ(xBackupLogCutter::CutJournalAt(path, 661), kJournalOperationOutside);
  // 9 comes before the journal's first number, 10, which is the lowest place to cut.
  EXPECT_EQ(xBackupLogCutter::CutJournalAt(path, 9), kJournalOperationOutside);
}

TEST_F(xBackupLogParserTest, CuttingAtTheLastOperationKeepsEveryRecord) {
  WriteJournal(path, 0, Saves(300));
  const auto size = std::filesystem::file_size(path);
  ASSERT_EQ(xBackupLogCutter::CutJournalAt(path, 300), 0);
  // The cut falls on the end of the file, so its length must not change.
  EXPECT_EQ(std::filesystem::file_size(path), size);
  xBackupLogParser parser(path);
  ASSERT_EQ(parser.Open(nullptr), 0);
  EXPECT_EQ(parser.Header().recordCount, 303);
  EXPECT_EQ(parser.Header().lastOperation, 300);
}

TEST_F(xBackupLogParserTest, ANewJournalTakesThePlaceOfTheOld) {
  struct Case {
    const char* newName;
    int32_t sequence;
  };
  // Without a new name the sequence starts again at 1; with one it follows the old journal's 3,
  // giving 4.
  for (const Case& c : {Case{"", 1}, Case{"Kept.Q9L", 4}}) {
    WriteJournal(path, 10, Saves(20));
    const std::string kept = c.newName[0] ? folder / c.newName : std::string();
    ASSERT_EQ(xBackupLogCutter::StartNewJournal(path, kept, 77), 0) << c.newName;
    xBackupLogParser parser(path);
    ASSERT_EQ(parser.Open(nullptr), 0);
    EXPECT_EQ(parser.Analyse(nullptr, false), 0);
    EXPECT_EQ(parser.RecordCount(), 0);
    EXPECT_EQ(parser.Header().firstOperation, 77);
    // A journal without records has the same first and last number, so its first operation will be
    // 78.
    EXPECT_EQ(parser.Header().lastOperation, 77);
    EXPECT_EQ(parser.Header().sequence, c.sequence) << c.newName;
    // The ".old" name is used only on the way and must be gone after success.
    EXPECT_FALSE(std::filesystem::exists(path + ".old")) << c.newName;
    if (!kept.empty()) {
      xBackupLogParser old(kept);
      ASSERT_EQ(old.Open(nullptr), 0);
      // The journal set aside keeps its own numbers: 20 saves from 10 end at 30.
      EXPECT_EQ(old.Header().lastOperation, 30);
    }
    // Leaves nothing at the path, which the call after the loop depends on: without a journal it
    // returns 0 and creates none.
    std::filesystem::remove(path);
  }
  EXPECT_EQ(xBackupLogCutter::StartNewJournal(path, "", 5), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// What the journal's progress was asked to show, in order.
struct ProgressCall {
  std::string title;
  int32_t phase;
  uint64_t done, total;
};
// Global because the hook is a plain function with no object to record into; the test clears it
// before use.
std::vector<ProgressCall> gProgressCalls;

void RecordProgress(const unsigned char* title, int32_t phase, uint64_t done, uint64_t total) {
  // The title is a Pascal string: its first byte is the length, 20 for "Parsing log file ...", and
  // the text follows without a terminator.
  gProgressCalls.push_back({std::string(reinterpret_cast<const char*>(title + 1), title[0]), phase, done, total});
}

// The analysis shows "Parsing log file ..." from its start to its end, the operations read against
// the journal's span.
TEST_F(xBackupLogParserTest, TheAnalysisShowsItsProgressFromStartToEnd) {
  WriteJournal(path, 40, Saves(300));
  gProgressCalls.clear();
  InstallHook<JournalProgressServices>({.show = RecordProgress});
  xBackupLogParser parser(path);
  ASSERT_EQ(parser.Open(nullptr), 0);
  EXPECT_EQ(parser.Analyse(nullptr, true), 0);
  // The hook is removed before the checks, so an ASSERT that leaves the test early can't leave the
  // recorder installed.
  InstallHook<JournalProgressServices>({});
  ASSERT_GE(gProgressCalls.size(), 3u);
  for (const ProgressCall& c : gProgressCalls) {
    EXPECT_EQ(c.title, "Parsing log file ...");
    // The total is the header's span, 340 - 40, and leaves out the three structure records.
    EXPECT_EQ(c.total, 300u);
  }
  EXPECT_EQ(gProgressCalls.front().phase, kJournalProgressOpen);
  EXPECT_EQ(gProgressCalls.back().phase, kJournalProgressClose);
  EXPECT_EQ(gProgressCalls[gProgressCalls.size() - 2].done, 300u) << "the last step reached every operation";
  // Compares the steps between the opening and closing calls. Equal values are allowed, because a
  // structure record doesn't advance the operation count.
  for (size_t n = 2; n + 1 < gProgressCalls.size(); ++n)
    EXPECT_GE(gProgressCalls[n].done, gProgressCalls[n - 1].done) << "step " << n;
}

}  // namespace

// Operation numbers near the 64-bit limit would overflow once counted on: such a header is refused
// by every reader, and numbers well inside the limit are read as before.
TEST_F(xBackupLogParserTest, HeaderNumbersNearTheLimitAreRefused) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  struct Case {
    const char* what;
    int64_t first, last;
    int16_t expected;
  };
  const Case kCases[] = {
      {"first at the limit of 64 bits", kMax, kMax, kJournalNumbersOutOfRange},
      {"first just below it", kMax - 1, kMax, kJournalNumbersOutOfRange},
      {"last at the limit, first small", 10, kMax, kJournalNumbersOutOfRange},
      {"negative first", -5, 10, kJournalNumbersOutOfRange},
      {"last at the lowest number", 10, std::numeric_limits<int64_t>::min(), kJournalNumbersOutOfRange},
      {"last at the journal's own limit", kJournalOperationLimit - 3, kJournalOperationLimit, 0},
      {"ordinary numbers", 10, 13, 0},
  };
  for (const Case& c : kCases) {
    // The records stay ordinary and whole; only the header's two numbers are replaced, so a
    // refusal can come from nothing else.
    WriteJournal(path, 0, Saves(3));
    {
      std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
      uint8_t bytes[kJournalHeaderSize];
      file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
      JournalHeader header = DecodeJournalHeader(bytes);
      header.firstOperation = c.first;
      header.lastOperation = c.last;
      EncodeJournalHeader(header, bytes);
      // A file stream needs a seek between reading and writing; this one also goes back to the
      // header's start.
      file.seekp(0);
      file.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    xBackupLogParser parser(path);
    xBackupError error;
    EXPECT_EQ(parser.Open(&error), c.expected) << c.what;
    EXPECT_EQ(error.GetCode(), c.expected) << c.what;
    JournalReader reader;
    EXPECT_EQ(reader.Open(path), c.expected) << c.what;
    if (c.expected != 0) {
      // A refused header is cleared, so even the number it claimed as its first can't be reached.
      EXPECT_EQ(parser.PositionAfter(c.first), 0) << c.what;
      continue;
    }
    EXPECT_EQ(parser.Analyse(nullptr, true), 0) << c.what;
    // Three saves follow the first number, so the highest accepted case ends exactly at
    // kJournalOperationLimit.
    EXPECT_EQ(parser.LastOperation(), c.first + 3) << c.what;
    EXPECT_NE(parser.PositionAfter(c.first + 2), 0) << c.what;
    JournalRecord record;
    int64_t read = 0;
    while (reader.Next(&record)) read = record.operation;
    EXPECT_EQ(read, c.first + 3) << c.what;
  }
}
