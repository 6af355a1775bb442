// Backups of a database served by a real server on loopback: a client writes records, asks for a
// backup (request 112), writes more; the server is killed (SIGKILL); the set is restored into a new
// folder with the journal the server left, and the server started there replays it: every record a
// client was told was saved is there. A damaged archive is refused and leaves its folder untouched.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <map>
#include <random>
#include <thread>

#include "app/network/ClientServerProtocol.h"
#include "language/commands/BackupCommandServices.h"
#include "services/backup/BackupCalendar.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupRestore.h"
#include "services/backup/BackupRollback.h"
#include "server/index/xBackupLogParser.h"
#include "server/shell/CurrentDatabase.h"
#include "server/shell/DatabaseClosing.h"
#include "server/shell/StructureOpening.h"
#include "services/backup/tests/BackupServerFixture.h"
#include "services/backup/BackupPaths.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileFolderStream.h"

namespace {

constexpr int16_t kTable = kItemsTable;

std::vector<uint8_t> Packed(int32_t key) { return PackedItem(key); }

class BackupRestore : public BackupServerFixture {
 protected:

  // Saves records of keys from..to, each answered record written to `saved` (record number, key).
  int SaveRecords(int32_t from, int32_t to) {
    const std::filesystem::path log = folder / "saved.txt";
    return InClient([&](ShellServerConnection& c) {
      std::ofstream out(log, std::ios::app);
      for (int32_t key = from; key <= to; ++key) {
        Fields f = Fields().W(kTable);
        const std::vector<uint8_t> bytes = Packed(key);
        const Reply reply = c.Send(kRequestSaveNewRecord, f.Put(bytes.data(), bytes.size()));
        if (reply.status != 0) return 20;
        out << reply.Long() << ' ' << key << '\n' << std::flush;
      }
      return 0;
    });
  }

  std::map<int32_t, int32_t> Saved() {
    std::map<int32_t, int32_t> saved;
    std::ifstream in(folder / "saved.txt");
    for (int32_t record, key; in >> record >> key;) saved[record] = key;
    return saved;
  }



  // All the server said so far: it is stopped to read them.
  std::string ServerLines() {
    StopServer(SIGKILL);
    return output;
  }

  // 0 when the server holds exactly these records (record number, key), else 40.
  int HoldsExactly(const std::map<int32_t, int32_t>& records) {
    return InClient([&](ShellServerConnection& c) {
      int wrong = 0;
      for (const auto& [record, key] : records) {
        const std::optional<std::vector<uint8_t>> now = c.Load(kTable, record);
        if (!now || *now != Packed(key)) ++wrong;
      }
      return wrong == 0 && c.Count(kTable) == int32_t(records.size()) ? 0 : 40;
    });
  }

  int AskForBackup() {
    return InClient([](ShellServerConnection& c) { return c.Send(kRequestStartBackup, Fields()).status == 0 ? 0 : 30; });
  }
};

TEST_F(BackupRestore, RestoreThenReplayGivesBackEverySavedRecordAfterAKill) {
  StartServer();
  TurnJournalOn();
  ASSERT_EQ(SaveRecords(1, 300), 0);
  ASSERT_EQ(AskForBackup(), 0) << "the backup through request 112 failed:\n" << ServerLines();
  const std::filesystem::path archive = folder / "Base[0001].Q9BK";
  EXPECT_TRUE(std::filesystem::exists(archive)) << output;
  EXPECT_TRUE(std::filesystem::exists(folder / "Base[0000].Q9BL"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Backup Journal.txt"));
  ASSERT_EQ(SaveRecords(301, 500), 0);
  StopServer(SIGKILL);

  const std::filesystem::path restored = folder / "restored";
  ASSERT_EQ(RestoreArchive(archive.string(), restored.string()), 0);
  ASSERT_TRUE(std::filesystem::exists(restored / "Base.Q9B"));
  std::filesystem::copy_file(folder / "Base.Q9L", restored / "Base.Q9L");
  document = (restored / "Base.Q9B").string();
  StartServer();
  const std::map<int32_t, int32_t> saved = Saved();
  ASSERT_EQ(saved.size(), 500u);
  const int status = HoldsExactly(saved);
  EXPECT_EQ(status, 0) << "a saved record is missing or wrong after the restore and the replay:\n" << output;

  // The replay is the last journal integration (request 198), and the backup log tells of it.
  const CivilMoment today = BackupNow();
  const int asked = InClient([&](ShellServerConnection& c) {
    const Reply reply = c.Send(kRequestJournalIntegration, Fields());
    if (reply.status != 0 || reply.data.size() != 10) return 50;
    int16_t date[3];
    std::memcpy(date, reply.data.data(), sizeof date);
    return date[0] == today.date.year && date[1] == today.date.month && date[2] == today.date.day ? 0 : 51;
  });
  EXPECT_EQ(asked, 0) << "request 198 does not answer today's replay";
  ASSERT_EQ(AskForBackup(), 0) << ServerLines();
  std::ifstream log(restored / "Backup Journal.txt");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("*** Automatic log integration\r\nLog file : " + (restored / "Base.Q9L").string()), std::string::npos)
      << text;
}

// A backup cut into segments of 1 MB names each file inside the set's brackets, [0001-0001] and on,
// leaves nothing under an unfinished name, and restores from its first segment.
TEST_F(BackupRestore, ASegmentedSetIsNamedPerSegmentAndRestoresFromItsFirst) {
  WriteSettings([&](BackupSettings& s) {
    s.destinationFolder = folder / "sets/";
    s.segmentSizeMB = 1;
  });
  std::filesystem::create_directories(folder / "sets");
  StartServer();
  const int saved = InClient([&](ShellServerConnection& c) {
    for (int32_t key = 1; key <= 300; ++key) {
      const std::vector<uint8_t> bytes = PackedItem(key, 8000);
      if (c.Send(kRequestSaveNewRecord, Fields().W(kTable).Put(bytes.data(), bytes.size())).status != 0) return 20;
    }
    return 0;
  });
  ASSERT_EQ(saved, 0) << output;
  ASSERT_EQ(AskForBackup(), 0) << ServerLines();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "sets"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_GE(names.size(), 2u) << output;
  for (size_t n = 0; n < names.size(); ++n) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "Base[0001-%04d].Q9BK", int(n + 1));
    EXPECT_EQ(names[n], expected);
  }
  StopServer(SIGTERM);
  const std::filesystem::path restored = folder / "restored";
  ASSERT_EQ(RestoreArchive(folder / ("sets/" + names[0]), restored.string()), 0);
  EXPECT_EQ(std::filesystem::file_size(restored / "Base.Q9D"), std::filesystem::file_size(folder / "Base.Q9D"));
}

// A rollback to an operation of the journal written after the backup: the backup's data segments
// come back, the journal is cut there and replayed, and the records saved up to that operation are
// all there, none saved after it.
TEST_F(BackupRestore, ARollbackBringsBackTheRecordsSavedUpToTheOperation) {
  StartServer();
  TurnJournalOn();
  ASSERT_EQ(SaveRecords(1, 300), 0);
  ASSERT_EQ(AskForBackup(), 0) << ServerLines();
  ASSERT_EQ(SaveRecords(301, 500), 0);
  StopServer(SIGKILL);

  xBackupLogParser parser(folder / "Base.Q9L");
  ASSERT_EQ(parser.Open(nullptr), 0);
  ASSERT_EQ(parser.Analyse(nullptr, false), 0);
  ASSERT_EQ(parser.LastOperation() - parser.Header().firstOperation, 200) << "one operation a save";
  const int64_t target = parser.Header().firstOperation + 100;
  ASSERT_EQ(OpenDatabase(SpecOf("Base.Q9B")), 0);
  EXPECT_EQ(StartRollback(target), 0);
  EXPECT_TRUE(gDatabase.dataFileOpen);
  // The replay up to the chosen operation is the user's: the backup log tells of a manual integration.
  ASSERT_TRUE(EnsureBackupObjects());
  {
    std::ifstream log(folder / "Backup Journal.txt");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // The opening before it replayed what the killed server left, an automatic integration.
    const size_t manual = text.rfind("*** Manual log integration"), automatic = text.rfind("*** Automatic log integration");
    ASSERT_NE(manual, std::string::npos) << text;
    EXPECT_TRUE(automatic == std::string::npos || automatic < manual) << text;
    EXPECT_NE(text.find("*** Manual log integration\r\nLog file : " + (folder / "Base.Q9L")), std::string::npos)
        << text;
  }
  ReleaseBackupObjects();
  CloseDatabase();
  EXPECT_FALSE(std::filesystem::exists(folder / "Base.Q9D.rollback"));

  StartServer();
  std::map<int32_t, int32_t> kept;
  for (const auto& [record, key] : Saved())
    if (key <= 400) kept[record] = key;
  ASSERT_EQ(kept.size(), 400u);
  const int status = HoldsExactly(kept);
  EXPECT_EQ(status, 0) << "the records after the rollback are not those saved up to its operation:\n" << output;
}

// The backup command of a method run on the server reaches the backup: with no database open there
// is nothing to back up, and the command is told so instead of "not available".
TEST_F(BackupRestore, ServerBackupCommandReachesTheBackup) {
  int16_t state = 0;
  ASSERT_TRUE(Installed<BackupCommandServices>().backupNow(&state));
  EXPECT_EQ(state, kArchiveFileMissing);
}

TEST_F(BackupRestore, NoIntegrationSinceTheStartAnswersAnEmptyDate) {
  StartServer();
  const int asked = InClient([&](ShellServerConnection& c) {
    const Reply reply = c.Send(kRequestJournalIntegration, Fields());
    return reply.status == 0 && reply.data == std::vector<uint8_t>(10, 0) ? 0 : 50;
  });
  EXPECT_EQ(asked, 0);
}

// A flipped byte is seen through the digests of compressed blocks; a cut archive with any settings.
TEST_F(BackupRestore, DamagedOrCutArchiveIsRefusedAndTouchesNothing) {
  WriteSettings([](BackupSettings& s) { s.compression = 1; });
  StartServer();
  ASSERT_EQ(SaveRecords(1, 50), 0);
  ASSERT_EQ(AskForBackup(), 0) << ServerLines();
  StopServer(SIGKILL);
  const std::filesystem::path archive = folder / "Base[0001].Q9BK";
  const uintmax_t size = std::filesystem::file_size(archive);
  struct Case {
    const char* name;
    bool cut;
  };
  for (const Case& c : {Case{"cut", true}, Case{"damaged", false}}) {
    const std::filesystem::path copy = folder / (std::string(c.name) + ".Q9BK");
    std::filesystem::copy_file(archive, copy);
    if (c.cut) {
      std::filesystem::resize_file(copy, size * 2 / 3);
    } else {
      std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(std::streamoff(size / 2));
      const char junk[64] = "not what the archive holds at this place, not at all, no";
      f.write(junk, sizeof junk);
    }
    const std::filesystem::path into = folder / (std::string(c.name) + "-Restore");
    EXPECT_EQ(RestoreArchive(copy.string(), into.string()), kArchiveDamaged) << c.name;
    EXPECT_FALSE(std::filesystem::exists(into / "Base.Q9D")) << c.name << ": nothing is unpacked";
  }
  EXPECT_EQ(RestoreArchive(folder / "none.Q9BK", folder / "x"), kArchiveFileMissing);
}

// With the default settings (no compression) one changed byte anywhere in the set is found before
// anything of it is unpacked.
TEST_F(BackupRestore, AnUncompressedSetWithOneChangedByteIsRefused) {
  StartServer();
  ASSERT_EQ(SaveRecords(1, 400), 0);
  ASSERT_EQ(AskForBackup(), 0) << ServerLines();
  StopServer(SIGKILL);
  const std::filesystem::path archive = folder / "Base[0001].Q9BK";
  const uintmax_t size = std::filesystem::file_size(archive);
  ASSERT_EQ(RestoreArchive(archive.string(), folder / "whole"), 0) << "the set as written restores";
  constexpr int kCopies = 21;
  int accepted = 0;
  for (int n = 1; n <= kCopies; ++n) {
    const std::filesystem::path copy = folder / ("changed" + std::to_string(n) + ".Q9BK");
    std::filesystem::copy_file(archive, copy);
    const uintmax_t at = 64 + (size - 65) * uintmax_t(n) / kCopies;
    {
      std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
      f.seekg(std::streamoff(at));
      char byte = 0;
      f.read(&byte, 1);
      byte = char(byte ^ 0x04);
      f.seekp(std::streamoff(at));
      f.write(&byte, 1);
    }
    const std::filesystem::path into = folder / ("changed" + std::to_string(n) + "-Restore");
    const int16_t answer = RestoreArchive(copy.string(), into.string());
    if (answer != kArchiveDamaged) ++accepted;
    EXPECT_EQ(answer, kArchiveDamaged) << "byte " << at << " of " << size << " changed";
    EXPECT_FALSE(std::filesystem::exists(into / "Base.Q9D")) << "byte " << at << ": nothing is unpacked";
  }
  EXPECT_EQ(accepted, 0) << "of " << kCopies << " changed copies";
}

// A set written before sets carried their digests (plain data part) is still restored.
TEST_F(BackupRestore, AnUncompressedSetWithoutDigestsStillRestores) {
  const std::string source = folder / "source";
  std::filesystem::create_directories(source);
  std::ofstream(source + "/Base.Q9D") << "the data of an older set";
  const std::string set = folder / "Older[0001].Q9BK";
  {
    VFileFolderStream stream;
    stream.SetArchiveFile(BackupPathText(set));
    stream.SetCompression(kArchiveNoCompression);
    stream.SetBaseFolder(BackupPathText(source + "/"));
    stream.AddFile(new VFile(BackupPathText(source + "/Base.Q9D"), 0, 0, kFileKeepsExtension), nullptr,
                   BackupPathText("Data-   1"));
    ASSERT_EQ(stream.Write(), 0);
  }
  const std::filesystem::path into = folder / "older-Restore";
  ASSERT_EQ(RestoreArchive(set, into.string()), 0);
  std::ifstream in(into / "Base.Q9D");
  std::string contents;
  std::getline(in, contents);
  EXPECT_EQ(contents, "the data of an older set");
}

// A data file emptied while the server was stopped is named with what is wrong with it, and with the
// automatic restore on the last set takes its place: the server serves the records of the set.
TEST_F(BackupRestore, AnEmptiedDataFileIsNamedAndRestoredFromTheLastSet) {
  WriteSettings([](BackupSettings& s) { s.automaticRestore = true; });
  StartServer();
  ASSERT_EQ(SaveRecords(1, 30), 0);
  ASSERT_EQ(AskForBackup(), 0) << ServerLines();
  StopServer(SIGKILL);
  const std::map<int32_t, int32_t> saved = Saved();
  std::filesystem::resize_file(folder / "Base.Q9D", 0);
  StartServer();
  EXPECT_EQ(HoldsExactly(saved), 0) << "the set's records are not served:\n" << output;
  StopServer(SIGKILL);
  EXPECT_NE(output.find(std::string(folder / "Base.Q9D") + ": the data file is empty"), std::string::npos) << output;
}

// The web folder goes with the set and comes back with it.
TEST_F(BackupRestore, TheWebFolderIsInTheSet) {
  std::filesystem::create_directories(folder / "WebFolder/pages");
  std::ofstream(folder / "WebFolder/pages/index.html") << "<p>home</p>";
  StartServer();
  ASSERT_EQ(AskForBackup(), 0) << ServerLines();
  StopServer(SIGKILL);
  const std::string into = folder / "web-Restore";
  ASSERT_EQ(RestoreArchive(folder / "Base[0001].Q9BK", into), 0);
  std::ifstream page(into + "/WebFolder/pages/index.html");
  std::string text;
  std::getline(page, text);
  EXPECT_EQ(text, "<p>home</p>");
}

// A restore killed at any moment leaves the backed-up database's settings under no name the restored
// database would take for its own, and a restore after the kills unpacks whole.
TEST_F(BackupRestore, ARestoreKilledAnywhereLeavesNoSettingsUnderTheirRealName) {
  std::mt19937 bytes(5);
  {
    std::ofstream big(folder / "Big.bin", std::ios::binary);
    std::vector<uint32_t> block(65536);
    for (size_t written = 0; written < (8u << 20); written += block.size() * 4) {
      for (uint32_t& word : block) word = bytes();
      big.write(reinterpret_cast<const char*>(block.data()), std::streamsize(block.size() * 4));
    }
  }
  WriteSettings([](BackupSettings& s) { s.includesFiles = {"./Big.bin"}; });
  StartServer();
  ASSERT_EQ(AskForBackup(), 0) << ServerLines();
  StopServer(SIGKILL);
  const std::string archive = folder / "Base[0001].Q9BK";
  const std::string into = folder / "killed-Restore";
  auto restoring = [&] {
    const pid_t pid = fork();
    if (pid == 0) _exit(RestoreArchive(archive, into) == 0 ? 0 : 1);
    return pid;
  };
  const auto begun = std::chrono::steady_clock::now();
  ASSERT_EQ(Reaped(restoring()), 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begun);
  ASSERT_TRUE(std::filesystem::exists(into + "/Big.bin"));
  const uint32_t seed = std::random_device{}();
  std::mt19937 random(seed);
  for (int round = 1; round <= 10; ++round) {
    std::filesystem::remove_all(into);
    const pid_t pid = restoring();
    // The kill moment itself is what is random here; nothing waits for the restore to reach a state.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % uint64_t(span.count() + 1)));
    kill(pid, SIGKILL);
    Reaped(pid);
    for (const char* name : {"Backup.xml", "Backup.XML"})
      EXPECT_FALSE(std::filesystem::exists(into + "/Preferences/Backup/" + name))
          << "seed " << seed << ", round " << round << ": the settings are under their real name";
  }
  ASSERT_EQ(RestoreArchive(archive, into), 0);
  EXPECT_TRUE(std::filesystem::exists(into + "/Preferences/Backup/Backup_.XML"));
  EXPECT_EQ(std::filesystem::file_size(into + "/Big.bin"), 8u << 20);
}

}  // namespace
