// The journal over the last backup of a data file: records saved, changed and deleted, in and
// outside transactions, come back when the journal is replayed over the backup copy; and a writer
// killed (SIGKILL) in the middle of its work loses none of the operations it had answered.
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "server/engine/JournalOperations.h"
#include "server/engine/Transactions.h"
#include "server/index/CacheWriter.h"
#include "server/index/Journal.h"
#include "server/index/JournalProgressServices.h"
#include "server/engine/tests/TypedTableFixture.h"

namespace {

class JournalReplayTest : public TypedTableFixture {
 protected:
  void SetUp() override {
    TypedTableFixture::SetUp();
    journalPath = folder / "Data.Q9L";
    TbPathToFileSpec(journalPath.c_str(), &journalSpec);
    backupPath = folder / "Backup.Q9D";
  }
  void TearDown() override {
    CloseJournal();
    TypedTableFixture::TearDown();
  }
  // The data file closed and copied as the backup; opened again with a new journal.
  void Backup() {
    ASSERT_EQ(CloseDataFile(), 0);
    std::filesystem::copy_file(folder / "Data.Q9D", backupPath, std::filesystem::copy_options::overwrite_existing);
  }
  void OpenWithJournal() {
    ASSERT_EQ(OpenDataFile(spec, false), 0);
    ASSERT_EQ(OpenJournal(&journalSpec), 0);
  }
  // The backup put back in the data file's place, opened, and the journal replayed over it.
  void RestoreAndReplay() {
    CloseJournal();
    CloseDataFile();
    std::filesystem::copy_file(backupPath, folder / "Data.Q9D", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(folder / "Data.Q9W");
    ASSERT_EQ(OpenDataFile(spec, false), 0);
    ASSERT_EQ(ReplayJournalOperations(journalPath, 0), 0);
  }
  void ExpectRows() {
    for (int32_t record = 0; record < DirectoryEntry(1)->slots + 5; ++record) {
      bool loaded = false;
      const std::vector<uint8_t> bytes = Load(1, record, &loaded);
      const auto row = rows.find(record);
      EXPECT_EQ(loaded, row != rows.end()) << "record " << record;
      if (row != rows.end()) EXPECT_EQ(bytes, RowBytes(row->second)) << "record " << record;
    }
  }
  TypedRow Row(int32_t n) {
    TypedRow r;
    r.number = n;
    r.name = "row " + std::to_string(n);
    r.plain = n * 3;
    return r;
  }

  std::string journalPath, backupPath;
  TbFileSpec journalSpec{};
};

TEST_F(JournalReplayTest, ReplayingOverTheBackupGivesBackEveryOperation) {
  for (int32_t i = 0; i < 20; ++i) Add(Row(i));
  Backup();
  OpenWithJournal();
  for (int32_t i = 20; i < 40; ++i) Add(Row(i));
  const TypedRow changed = Row(500);
  ASSERT_EQ(Modify(1, 3, RowBytes(changed)), 0);
  rows[3] = changed;
  Remove(5);
  Remove(25);
  EngineStartTransaction(false);
  const int32_t provisional = SaveNew(1, RowBytes(Row(600)));
  ASSERT_EQ(Modify(1, 7, RowBytes(Row(700))), 0);
  ASSERT_TRUE(DeleteRecord(1, 8, false, false));
  ASSERT_EQ(EngineValidateTransaction(false), 0);
  ASSERT_GE(provisional, kTransactionRecordBase);
  rows[7] = Row(700);
  rows.erase(8);
  // The created record took the first free number.
  for (int32_t record = 0;; ++record) {
    int32_t size = 0;
    if (GetRecordAddress(record, 1, &size) > 0 && rows.find(record) == rows.end()) {
      rows[record] = Row(600);
      break;
    }
  }
  EngineStartTransaction(false);
  SaveNew(1, RowBytes(Row(800)));
  ASSERT_EQ(Modify(1, 9, RowBytes(Row(900))), 0);
  EngineCancelTransaction();
  Add(Row(41));
  ExpectRows();
  RestoreAndReplay();
  ExpectRows();
  ExpectAgrees();
}

TEST_F(JournalReplayTest, AKilledWriterLosesNoAnsweredOperation) {
  for (int32_t i = 0; i < 10; ++i) Add(Row(i));
  Backup();
  int answers[2];
  ASSERT_EQ(pipe(answers), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // The writer: saves, changes and deletes as fast as it can, telling each answer.
    close(answers[0]);
    if (OpenDataFile(spec, false) != 0 || OpenJournal(&journalSpec) != 0) _exit(2);
    for (int32_t i = 10;; ++i) {
      int32_t told[3] = {0, i, 0};
      if (i % 7 == 0) {
        const int32_t victim = i % 10;
        told[0] = DeleteRecord(1, victim, false, false) ? 2 : 3;
        told[2] = victim;
      } else if (i % 5 == 0) {
        told[0] = Modify(1, i % 10, RowBytes(Row(i))) == 0 ? 4 : 3;
        told[2] = i % 10;
      } else {
        told[2] = SaveNew(1, RowBytes(Row(i)));
        told[0] = told[2] >= 0 ? 1 : 3;
      }
      if (i % 50 == 0) FlushCacheNow(false);
      if (write(answers[1], told, sizeof told) != sizeof told) _exit(3);
    }
  }
  close(answers[1]);
  int32_t told[3];
  int32_t heard = 0, last = 9;
  auto take = [&] {
    last = told[1];
    if (told[0] == 1 || told[0] == 4) rows[told[2]] = Row(told[1]);
    if (told[0] == 2) rows.erase(told[2]);
  };
  while (heard < 700 && read(answers[0], told, sizeof told) == sizeof told) {
    ++heard;
    take();
  }
  kill(writer, SIGKILL);
  // Answers written before the kill but not yet read count as answered too.
  while (read(answers[0], told, sizeof told) == sizeof told) take();
  close(answers[0]);
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was killed at work";
  ASSERT_EQ(heard, 700);
  ASSERT_GT(rows.size(), 300u) << "the writer saved records";
  RestoreAndReplay();
  // The operation after the last answer may have reached the journal before the kill: its record
  // may hold either state; every other record holds what was answered.
  const int32_t next = last + 1, touched = next % 7 == 0 || next % 5 == 0 ? next % 10 : -1;
  for (const auto& [record, row] : rows) {
    bool loaded = false;
    const std::vector<uint8_t> bytes = Load(1, record, &loaded);
    if (record == touched) {
      EXPECT_TRUE(!loaded || bytes == RowBytes(row) || bytes == RowBytes(Row(next))) << "record " << record;
      continue;
    }
    ASSERT_TRUE(loaded) << "record " << record;
    EXPECT_EQ(bytes, RowBytes(row)) << "record " << record;
  }
  ExpectAgrees();
}

// The journal on a file system that fills up (a small one of its own, mounted where only the
// writer sees it). A save is answered as the server's reply answers it (SyncJournalWrites after the
// operation): once the journal cannot be written every save is answered an error, and every save
// answered as kept is there after the replay over the backup.
TEST_F(JournalReplayTest, ASaveTheFullDiskCannotTakeIsAnsweredAnError) {
  for (int32_t i = 0; i < 10; ++i) Add(Row(i));
  Backup();
  const std::string small = folder / "small";
  std::filesystem::create_directory(small);
  int answers[2];
  ASSERT_EQ(pipe(answers), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(answers[0]);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("q9-full", small.c_str(), "tmpfs", 0, "size=64k") != 0)
      _exit(11);
    const std::string journal = small + "/Data.Q9L";
    TbFileSpec fullSpec{};
    TbPathToFileSpec(journal.c_str(), &fullSpec);
    if (OpenDataFile(spec, false) != 0 || OpenJournal(&fullSpec) != 0) _exit(2);
    int32_t refused = 0;
    for (int32_t i = 10; i < 20000 && refused < 50; ++i) {
      const int32_t record = SaveNew(1, RowBytes(Row(i)));
      const int16_t answer = SyncJournalWrites();
      const int32_t told[3] = {record >= 0 && answer == 0 ? 1 : 0, i, record};
      refused += told[0] == 0 ? 1 : 0;
      if (write(answers[1], told, sizeof told) != sizeof told) _exit(3);
    }
    // The writer ends as a killed server would: what the cache holds goes with it, and the journal
    // is what its file system keeps.
    std::error_code error;
    std::filesystem::copy_file(journal, journalPath, error);
    _exit(error ? 4 : 0);
  }
  close(answers[1]);
  int32_t told[3];
  int32_t kept = 0, refused = 0, keptAfterRefusal = 0;
  while (read(answers[0], told, sizeof told) == sizeof told) {
    if (told[0] == 1) {
      rows[told[2]] = Row(told[1]);
      ++kept;
      keptAfterRefusal += refused > 0 ? 1 : 0;
    } else {
      ++refused;
    }
  }
  close(answers[0]);
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 11) GTEST_SKIP() << "a file system of its own cannot be mounted here (not root)";
  ASSERT_EQ(WEXITSTATUS(status), 0) << "2 no opening, 3 no answer told, 4 the journal not kept";
  EXPECT_GT(kept, 50) << "saves were kept before the disk filled";
  EXPECT_EQ(refused, 50) << "once the journal cannot be written, saves are refused";
  EXPECT_EQ(keptAfterRefusal, 0) << "no save is answered as kept after the journal stopped";
  RestoreAndReplay();
  int32_t missing = 0;
  for (const auto& [record, row] : rows) {
    bool loaded = false;
    const std::vector<uint8_t> bytes = Load(1, record, &loaded);
    missing += loaded && bytes == RowBytes(row) ? 0 : 1;
  }
  EXPECT_EQ(missing, 0) << "of " << rows.size() << " records answered as kept";
  ExpectAgrees();
}

// Without a journal a save is kept by the cache writer alone. On a file system that is full (a
// small one of its own, mounted where only the writer sees it), once a write of the cache fails
// every change is answered that error until a write succeeds.
TEST_F(JournalReplayTest, WithoutAJournalAFailedCacheWriteIsAnsweredToTheNextSaves) {
  for (int32_t i = 0; i < 10; ++i) Add(Row(i));
  ASSERT_EQ(CloseDataFile(), 0);
  std::map<std::string, std::string> files;
  uintmax_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
    total += entry.file_size();
  }
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const std::string size = "size=" + std::to_string(total + 96 * 1024);
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("q9-full", folder.Path().c_str(), "tmpfs", 0, size.c_str()) != 0)
      _exit(11);
    for (const auto& [name, bytes] : files) std::ofstream(folder / name, std::ios::binary) << bytes;
    if (OpenDataFile(spec, false) != 0) _exit(2);
    SyncJournalWrites();
    int16_t flushed = 0;
    int32_t i = 10;
    for (; i < 20000 && flushed == 0; ++i) {
      if (SaveNew(1, RowBytes(Row(i))) >= 0 && SyncJournalWrites() != 0) _exit(6);
      if (i % 20 == 0) flushed = FlushCache();
    }
    if (flushed == 0) _exit(7);
    if (SyncJournalWrites() != 0) _exit(8);
    for (int32_t tries = 0; tries < 20; ++tries, ++i)
      if (SaveNew(1, RowBytes(Row(i))) >= 0) _exit(SyncJournalWrites() != 0 ? 0 : 9);
    _exit(10);
  }
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  if (WEXITSTATUS(status) == 11) GTEST_SKIP() << "a file system of its own cannot be mounted here (not root)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2 no opening, 6 a save refused before the cache writer failed, 7 no failed "
                                       "write, 8 a reply without a change refused, 9 the save after the failed "
                                       "write was answered as kept, 10 no save was taken after it";
}

// A damaged record anywhere in the journal refuses the whole replay before anything is applied,
// naming where the record begins; the data file keeps what the backup held.
TEST_F(JournalReplayTest, ADamagedRecordRefusesTheReplayAndChangesNothing) {
  struct Case {
    const char* what;
    int32_t at;  // byte of the damaged record's head
    std::vector<uint8_t> bytes;
  };
  const Case kCases[] = {
      {"a signature with one bit flipped", 0, {0x05}},
      {"a kind no journal writes", 8, {9}},
      {"a table the data file does not have", 10, {0, 99}},
      {"a record number far past the table's slots", 14, {0x01, 0x03, 0x66, 0x60}},
      {"a negative record number", 14, {0xFF, 0xFF, 0xFF, 0xF0}},
  };
  for (int32_t i = 0; i < 10; ++i) Add(Row(i));
  Backup();
  const std::map<int32_t, TypedRow> backedUp = rows;
  OpenWithJournal();
  for (int32_t i = 10; i < 30; ++i) Add(Row(i));
  CloseJournal();
  ASSERT_EQ(CloseDataFile(), 0);
  std::vector<int64_t> offsets;
  {
    JournalReader reader;
    ASSERT_EQ(reader.Open(journalPath), 0);
    for (JournalRecord record; reader.Next(&record);) offsets.push_back(record.offset);
  }
  ASSERT_EQ(offsets.size(), 20u);
  const std::string whole = journalPath + ".whole";
  std::filesystem::copy_file(journalPath, whole);
  for (const Case& c : kCases) {
    std::filesystem::copy_file(whole, journalPath, std::filesystem::copy_options::overwrite_existing);
    {
      std::fstream file(journalPath, std::ios::binary | std::ios::in | std::ios::out);
      file.seekp(offsets[12] + c.at);
      file.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    }
    std::filesystem::copy_file(backupPath, folder / "Data.Q9D", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(folder / "Data.Q9W");
    ASSERT_EQ(OpenDataFile(spec, false), 0) << c.what;
    const int64_t before = DirectoryHead().lastOperation;
    JournalFault fault;
    EXPECT_EQ(ReplayJournalOperations(journalPath, 0, &fault), 220) << c.what;
    EXPECT_EQ(fault.offset, offsets[12]) << c.what << ": " << fault.reason;
    EXPECT_FALSE(fault.reason.empty()) << c.what;
    EXPECT_EQ(DirectoryHead().lastOperation, before) << c.what;
    EXPECT_LT(DirectoryEntry(1)->slots, 100) << c.what << ": the table was not grown";
    rows = backedUp;
    ExpectRows();
    ASSERT_EQ(CloseDataFile(), 0) << c.what;
  }
  // The same journal whole replays every operation.
  std::filesystem::copy_file(whole, journalPath, std::filesystem::copy_options::overwrite_existing);
  for (int32_t i = 10; i < 30; ++i) rows[i] = Row(i);
  std::filesystem::copy_file(backupPath, folder / "Data.Q9D", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(folder / "Data.Q9W");
  ASSERT_EQ(OpenDataFile(spec, false), 0);
  ASSERT_EQ(ReplayJournalOperations(journalPath, 0), 0);
  ExpectRows();
}

// A record a crash cut short at the journal's end, or zeros the file system left after it, are
// not damage: what comes before is replayed.
TEST_F(JournalReplayTest, ATailCutShortByACrashIsNoDamage) {
  for (int32_t i = 0; i < 5; ++i) Add(Row(i));
  Backup();
  OpenWithJournal();
  for (int32_t i = 5; i < 14; ++i) Add(Row(i));
  const int32_t last = Add(Row(14));
  CloseJournal();
  const auto size = std::filesystem::file_size(journalPath);
  for (const std::string& tail : {std::string(7, '\0'), std::string(300, '\0')}) {
    std::filesystem::resize_file(journalPath, size);
    std::ofstream(journalPath, std::ios::binary | std::ios::app) << tail;
    RestoreAndReplay();
    ExpectRows();
  }
  std::filesystem::resize_file(journalPath, size - 3);
  rows.erase(last);
  RestoreAndReplay();
  ExpectRows();
}

// The replay shows "Restore Log" while it applies the operations after the data file's last one,
// and nothing when there is none to apply.
std::vector<std::pair<int32_t, uint64_t>> gReplaySteps;  // phase, done
uint64_t gReplayTotal = 0;

void RecordReplay(const unsigned char* title, int32_t phase, uint64_t done, uint64_t total) {
  if (std::string(reinterpret_cast<const char*>(title + 1), title[0]) != "Restore Log") return;
  gReplaySteps.emplace_back(phase, done);
  gReplayTotal = total;
}

TEST_F(JournalReplayTest, TheReplayShowsItsProgressOnlyWhileItApplies) {
  for (int32_t i = 0; i < 5; ++i) Add(Row(i));
  Backup();
  OpenWithJournal();
  for (int32_t i = 5; i < 25; ++i) Add(Row(i));
  gReplaySteps.clear();
  InstallHook<JournalProgressServices>({.show = RecordReplay});
  RestoreAndReplay();
  const std::vector<std::pair<int32_t, uint64_t>> applied = gReplaySteps;
  gReplaySteps.clear();
  EXPECT_EQ(ReplayJournalOperations(journalPath, 0), 0);
  InstallHook<JournalProgressServices>({});
  EXPECT_TRUE(gReplaySteps.empty()) << "nothing left to apply shows nothing";
  ASSERT_GE(applied.size(), 3u);
  EXPECT_EQ(applied.front().first, kJournalProgressOpen);
  EXPECT_EQ(applied.back().first, kJournalProgressClose);
  EXPECT_EQ(gReplayTotal, 20u) << "the operations after the backup's";
  EXPECT_EQ(applied[applied.size() - 2].second, 20u) << "the last step reached the journal's end";
  ExpectRows();
}

}  // namespace
