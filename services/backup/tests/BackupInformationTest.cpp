// The settings and state of the backups as request 197 carries them: every field read back as it was
// written, a reply cut anywhere refused (only the two trailing fields may be missing), counts and
// lengths beyond the bytes refused; and a real server's replies to 197 and 198, before and after a
// backup through request 112.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>
#include <iterator>
#include <string>
#include <vector>

#include "app/connection/ClientRecordHooks.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/ClientServerProtocol.h"
#include "language/commands/BackupCommandServices.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupInformation.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/BackupSettings.h"
#include "services/backup/tests/BackupServerFixture.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// Gives the counts and intervals values that differ from one another, so that two fields written
// in one order and read in another do not compare equal. includeDataFile is not set here and
// travels with its default. A field added to the record of request 197 needs a value here and a
// line in ExpectSameFacts, or the round trip does not test it.
BackupSettings Sample() {
  BackupSettings s;
  s.lastBackupPath = "/data/sets/Base[0007].Q9BK";
  s.lastBackupLogPath = "/data/sets/Base[0007].Q9BL";
  s.lastBackupDate = CivilDate{2026, 12, 24};
  s.lastBackupTime = 3 * 3600 + 4 * 60 + 5;
  s.currentBackupSet = 7;
  s.includeStructureFile = true;
  s.includeAltStructFile = true;
  // The empty last entry checks that a text of length zero still counts as an entry: three must
  // come back, not two.
  s.includesFiles = {"./Extras/", "/srv/notes.txt", ""};
  s.destinationFolder = "/data/sets/";
  s.setNumberEnable = true;
  s.setNumberValue = 5;
  s.dataChangeSkip = 3;
  s.eraseOldBackupBefore = true;
  s.segmentSizeMB = 650;
  s.waitForEndOfTransaction = true;
  s.transactionTimeout = 120;
  s.retryAtNextScheduledDate = true;
  s.retryAfter = 600;
  s.frequency = kFrequencyWeekly;
  s.hourlyEvery = 2;
  s.hourlyStartingAt = 1800;
  s.dailyEvery = 4;
  s.dailyHour = 7200;
  s.weeklyEvery = 1;
  // Each day gets its own hour, from 3600 for day 0 to 25200 for day 6, and the even days are
  // saved, so a table shifted by one day does not compare equal.
  for (int d = 0; d < 7; ++d) {
    s.weekdayHour[d] = 3600 * (d + 1);
    s.weekdaySave[d] = d % 2 == 0;
  }
  s.monthlyEvery = 6;
  s.monthlyHour = 43200;
  s.monthlyDay = kLastDayOfMonth;
  s.abortIfBackupFail = true;
  s.retryCountBeforeAbort = 9;
  // Kept by the server alone.
  s.compression = 2;
  s.redundancy = 16;
  s.interlacing = 32;
  s.automaticRestore = true;
  return s;
}

// Compares what the record carries, field by field with EXPECT, so that one run names each field
// that differs. The four settings kept by the server alone are left out: they are meant to differ
// after a round trip.
void ExpectSameFacts(const BackupSettings& a, const BackupSettings& b) {
  EXPECT_EQ(a.lastBackupPath, b.lastBackupPath);
  EXPECT_EQ(a.lastBackupLogPath, b.lastBackupLogPath);
  EXPECT_EQ(a.lastBackupDate, b.lastBackupDate);
  EXPECT_EQ(a.lastBackupTime, b.lastBackupTime);
  EXPECT_EQ(a.currentBackupSet, b.currentBackupSet);
  EXPECT_EQ(a.includeStructureFile, b.includeStructureFile);
  EXPECT_EQ(a.includeDataFile, b.includeDataFile);
  EXPECT_EQ(a.includeAltStructFile, b.includeAltStructFile);
  EXPECT_EQ(a.includesFiles, b.includesFiles);
  EXPECT_EQ(a.destinationFolder, b.destinationFolder);
  EXPECT_EQ(a.setNumberEnable, b.setNumberEnable);
  EXPECT_EQ(a.setNumberValue, b.setNumberValue);
  EXPECT_EQ(a.dataChangeSkip, b.dataChangeSkip);
  EXPECT_EQ(a.eraseOldBackupBefore, b.eraseOldBackupBefore);
  EXPECT_EQ(a.segmentSizeMB, b.segmentSizeMB);
  EXPECT_EQ(a.waitForEndOfTransaction, b.waitForEndOfTransaction);
  EXPECT_EQ(a.transactionTimeout, b.transactionTimeout);
  EXPECT_EQ(a.retryAtNextScheduledDate, b.retryAtNextScheduledDate);
  EXPECT_EQ(a.retryAfter, b.retryAfter);
  EXPECT_EQ(a.frequency, b.frequency);
  EXPECT_EQ(a.hourlyEvery, b.hourlyEvery);
  EXPECT_EQ(a.hourlyStartingAt, b.hourlyStartingAt);
  EXPECT_EQ(a.dailyEvery, b.dailyEvery);
  EXPECT_EQ(a.dailyHour, b.dailyHour);
  EXPECT_EQ(a.weeklyEvery, b.weeklyEvery);
  for (int d = 0; d < 7; ++d) {
    EXPECT_EQ(a.weekdayHour[d], b.weekdayHour[d]) << d;
    EXPECT_EQ(a.weekdaySave[d], b.weekdaySave[d]) << d;
  }
  EXPECT_EQ(a.monthlyEvery, b.monthlyEvery);
  EXPECT_EQ(a.monthlyHour, b.monthlyHour);
  EXPECT_EQ(a.monthlyDay, b.monthlyDay);
  EXPECT_EQ(a.abortIfBackupFail, b.abortIfBackupFail);
  EXPECT_EQ(a.retryCountBeforeAbort, b.retryCountBeforeAbort);
}

// Encodes the sample with a state that is not zero and decodes it into fresh settings, so that
// what matches afterwards came through the bytes.
TEST(BackupInformation, EveryFieldReadsBackAsWrittenAndTheServersOwnSettingsStayAtHome) {
  const BackupSettings sent = Sample();
  const std::vector<uint8_t> bytes = EncodeBackupFacts(sent, kBackupArchiveVerifyFailed);
  BackupSettings read;
  int16_t state = 0;
  ASSERT_TRUE(DecodeBackupFacts(bytes.data(), bytes.size(), read, &state));
  EXPECT_EQ(state, kBackupArchiveVerifyFailed);
  ExpectSameFacts(read, sent);
  // The sample holds 2, 16, 32 and true here; the reader's zeros and false show that these values
  // were not in the record.
  EXPECT_EQ(read.compression, 0);
  EXPECT_EQ(read.redundancy, 0);
  EXPECT_EQ(read.interlacing, 0);
  EXPECT_FALSE(read.automaticRestore);
}

// Tries each length from 0 to one byte short of the whole record, then one byte too many. Two of
// the shorter lengths are accepted; at the others neither the settings nor the state may be
// changed.
TEST(BackupInformation, ACutReplyIsRefusedExceptWhereOnlyTheTrailingFieldsAreMissing) {
  const BackupSettings sent = Sample();
  const std::vector<uint8_t> bytes = EncodeBackupFacts(sent, 0);
  // The record ends with the flag abortIfBackupFail (1 byte) and retryCountBeforeAbort (4 bytes).
  // Taking 4 bytes off loses the count, taking 5 loses both. A field appended after them moves
  // these two lengths.
  const size_t full = bytes.size(), withoutCount = full - 4, withoutBoth = full - 5;
  for (size_t size = 0; size < full; ++size) {
    BackupSettings read;
    // Marks the output before the call, as does the 77 below: a decoder that filled its results
    // while reading and then met the cut would overwrite them.
    read.lastBackupPath = "untouched";
    int16_t state = 77;
    const bool accepted = DecodeBackupFacts(bytes.data(), size, read, &state);
    if (size == withoutCount || size == withoutBoth) {
      ASSERT_TRUE(accepted) << size;
      EXPECT_EQ(state, 0);
      // The sample's flag is true, so it reads true when the count alone is missing and false when
      // both are. The count, sent as 9, reads 0 in both cases.
      EXPECT_EQ(read.abortIfBackupFail, size == withoutCount);
      EXPECT_EQ(read.retryCountBeforeAbort, 0);
      EXPECT_EQ(read.monthlyDay, sent.monthlyDay);
    } else {
      ASSERT_FALSE(accepted) << "a reply cut to " << size << " of " << full << " bytes was read";
      EXPECT_EQ(read.lastBackupPath, "untouched");
      EXPECT_EQ(state, 77);
    }
  }
  // A single byte too many is refused as well: the record must end exactly where its fields end.
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  BackupSettings read;
  int16_t state = 0;
  EXPECT_FALSE(DecodeBackupFacts(longer.data(), longer.size(), read, &state)) << "bytes after the record";
}

// The database's files go last, when the server knows them: read back whole, or refused when cut
// inside them; a reply without them reads as before, the files unknown.
TEST(BackupInformation, TheFilesComeLastAndAreReadWholeOrRefused) {
  const BackupSettings sent = Sample();
  BackupFileFacts files;
  files.known = true;
  files.structureName = "Base.Q9B";
  // 5 × 2^32 is 21474836480, whose low 32 bits are all zero: a size cut to 32 bits on the way
  // would read back as 0.
  files.structureBytes = int64_t(5) << 32;
  files.dataName = "Base.Q9D";
  files.dataBytes = 123456789;
  const std::vector<uint8_t> without = EncodeBackupFacts(sent, 0);
  const std::vector<uint8_t> bytes = EncodeBackupFacts(sent, 0, files);
  ASSERT_GT(bytes.size(), without.size());
  BackupSettings read;
  int16_t state = -1;
  BackupFileFacts got;
  ASSERT_TRUE(DecodeBackupFacts(bytes.data(), bytes.size(), read, &state, &got));
  EXPECT_TRUE(got.known);
  EXPECT_EQ(got.structureName, "Base.Q9B");
  EXPECT_EQ(got.structureBytes, int64_t(5) << 32) << "sizes past 4 GB";
  EXPECT_EQ(got.alternativeName, "");
  EXPECT_EQ(got.dataName, "Base.Q9D");
  EXPECT_EQ(got.dataBytes, 123456789);
  // Starts one byte past the record without files, because a cut at exactly without.size() leaves
  // a valid record whose files are unknown.
  for (size_t size = without.size() + 1; size < bytes.size(); ++size)
    EXPECT_FALSE(DecodeBackupFacts(bytes.data(), size, read, &state, &got)) << "cut to " << size;
  // Filled with known files first, so that the false expected below has to be set by the decoder
  // and is not just the initial value.
  got = files;
  ASSERT_TRUE(DecodeBackupFacts(without.data(), without.size(), read, &state, &got));
  EXPECT_FALSE(got.known) << "a reply without the files";
}

// Overwrites one 4-byte length or count in a valid record and leaves the rest as it was, so that a
// refusal can come from that number alone.
TEST(BackupInformation, CountsAndLengthsBeyondTheReplyAreRefused) {
  // The default settings keep both leading texts empty, which fixes the offsets below: the count
  // of included files stands at 4 + 4 + 6 + 4 + 4 + 3 = 25. A text in either path would move it.
  BackupSettings sent;
  sent.includesFiles = {"a"};
  const std::vector<uint8_t> bytes = EncodeBackupFacts(sent, 0);
  // The offsets: the two empty texts (4 each), the date (6), time, set (4 each), three flags.
  const size_t firstLength = 0, countAt = 4 + 4 + 6 + 4 + 4 + 3;
  struct Case {
    const char* what;
    size_t at;
    int32_t value;
  } cases[] = {
      {"a text longer than the reply", firstLength, 1 << 20},
      {"a negative text length", firstLength, -1},
      {"a huge count of included files", countAt, 0x7FFFFFFF},
      {"a negative count", countAt, -5},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = bytes;
    std::memcpy(bad.data() + c.at, &c.value, 4);
    BackupSettings read;
    int16_t state = 0;
    EXPECT_FALSE(DecodeBackupFacts(bad.data(), bad.size(), read, &state)) << c.what;
  }
}

// A moment takes 10 bytes, low byte first: year, month and day in 2 bytes each, then the seconds
// in 4. 0xEA 0x07 is 0x07EA, or 2026, and 0x10 0x0E is 0x0E10, or 3600.
TEST(BackupInformation, MomentsOf198AreReadWholeOrNotAtAll) {
  const uint8_t bytes[10] = {0xEA, 0x07, 12, 0, 27, 0, 0x10, 0x0E, 0, 0};  // 2026-12-27, 3600 s
  CivilMoment m;
  ASSERT_TRUE(DecodeMoment(bytes, sizeof bytes, m));
  EXPECT_EQ(m.date, (CivilDate{2026, 12, 27}));
  EXPECT_EQ(m.time, 3600);
  // No bytes at all, a date without its time, and one byte short of a whole moment.
  for (size_t size : {size_t(0), size_t(6), size_t(9)}) EXPECT_FALSE(DecodeMoment(bytes, size, m)) << size;
}

TEST(BackupInformation, TheStatesHaveTheirTextsAndOtherCodesNone) {
  const struct {
    int16_t state;
    const char* text;
  } kCases[] = {{kBackupDone, "The last backup succeeded."},
                {kBackupInsideTransaction, "The backup cannot run inside a transaction."},
                {kBackupJournalVerifyFailed, "The journal backup does not read back as written."},
                {kBackupRunningOrNone, ""},
                {kBackupSchedulerStopped, ""},
                {999, ""}};
  for (const auto& c : kCases) {
    // Filled beforehand because a code without a text must empty the string; leaving it alone
    // would show the text of an earlier state.
    std::string text = "left over";
    GetBackupStateText(c.state, &text);
    EXPECT_EQ(text, c.text) << c.state;
  }
}

class BackupInformationServer : public BackupServerFixture {
 protected:
  // The reply bytes of a request without data, through a client of its own process.
  std::vector<uint8_t> Ask(int16_t request) {
    // The client is another process and what it stores in memory does not reach the test, so the
    // reply comes back through a file.
    const std::string file = folder / "reply.bin";
    const int status = InClient([&](ShellServerConnection& c) {
      const Reply reply = c.Send(request, Fields());
      // The exit status tells the two failures apart: 20 when the server answered with an error,
      // 21 when the reply could not be written to the file.
      if (reply.status != 0) return 20;
      std::ofstream out(file, std::ios::binary);
      out.write(reinterpret_cast<const char*>(reply.data.data()), std::streamsize(reply.data.size()));
      return out.good() ? 0 : 21;
    });
    // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. After a
    // refused request the result is empty, and the caller's decoding then fails.
    EXPECT_EQ(status, 0) << output;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Removed so that a later request that fails cannot hand back the bytes of this one.
    std::filesystem::remove(file);
    return bytes;
  }
};

// Asks for the facts twice around one backup: the configured settings must come back first, then
// the state, the set number (0 becomes 1), the date and the path that the backup left.
TEST_F(BackupInformationServer, TheServerSendsItsSettingsAndTheStateOfItsLastBackup) {
  BackupSettings written;
  WriteSettings([&](BackupSettings& s) {
    s.destinationFolder = folder / "sets/";
    s.includesFiles = {"./Extras/"};
    s.frequency = kFrequencyDaily;
    s.dailyEvery = 2;
    s.dailyHour = 5400;
    s.segmentSizeMB = 300;
    // Keeps a copy of the settings as they stand after the changes, to compare with the server's
    // reply.
    written = s;
  });
  std::filesystem::create_directories(folder / "sets");
  std::filesystem::create_directories(folder / "Extras");
  StartServer();

  std::vector<uint8_t> bytes = Ask(kRequestBackupSettings);
  BackupSettings read;
  int16_t state = 0;
  ASSERT_TRUE(DecodeBackupFacts(bytes.data(), bytes.size(), read, &state)) << bytes.size() << " bytes";
  EXPECT_EQ(state, kBackupRunningOrNone) << "no backup ran yet";
  EXPECT_EQ(read.currentBackupSet, 0);
  EXPECT_EQ(read.destinationFolder, written.destinationFolder);
  EXPECT_EQ(read.includesFiles, written.includesFiles);
  EXPECT_EQ(read.frequency, kFrequencyDaily);
  EXPECT_EQ(read.dailyEvery, 2);
  EXPECT_EQ(read.dailyHour, 5400);
  EXPECT_EQ(read.segmentSizeMB, 300);

  // Request 112 is answered after the backup's attempt, so the facts can be asked for again at
  // once, without waiting.
  const int backup = InClient([](ShellServerConnection& c) { return c.Send(kRequestStartBackup, Fields()).status == 0 ? 0 : 30; });
  ASSERT_EQ(backup, 0) << output;
  bytes = Ask(kRequestBackupSettings);
  ASSERT_TRUE(DecodeBackupFacts(bytes.data(), bytes.size(), read, &state));
  EXPECT_EQ(state, kBackupDone);
  EXPECT_EQ(read.currentBackupSet, 1);
  EXPECT_FALSE(read.lastBackupDate.IsEmpty());
  EXPECT_EQ(std::filesystem::path(read.lastBackupPath).filename(), "Base[0001].Q9BK");

  bytes = Ask(kRequestJournalIntegration);
  // The reply must decode as a whole moment; which date and time it holds is left open.
  CivilMoment integrated{CivilDate{1, 1, 1}, 1};
  ASSERT_TRUE(DecodeMoment(bytes.data(), bytes.size(), integrated)) << bytes.size() << " bytes";
}

// The client's answers of 888 and 889, in a client process of its own connected to the server.
TEST_F(BackupInformationServer, AClientAnswersTheBackupCommandsFromTheServersReplies) {
  ServeAfterOneDailyBackup();
  // The checks run in the client process and report through its exit status: each failing line
  // returns a number of its own, 11 to 18, which the test then shows.
  const int status = InClientProgram([] {
    // In the calls below, false as the first argument asks for the facts of 888 and true for those
    // of 889; the second argument is the selector.
    const BackupCommandServices& commands = Installed<BackupCommandServices>();
    BackupInformation state, last, next, integration, other;
    if (commands.information(false, 2, &state) != 0) return 11;
    if (state.isMoment || state.number != kBackupDone) return 12;
    // The text starts with its length: text[0] is the number of characters, which follow from
    // text[1].
    if (std::string(reinterpret_cast<const char*>(state.text + 1), state.text[0]) != "The last backup succeeded.") return 13;
    if (commands.information(false, 0, &last) != 0 || !last.isMoment || last.year < 2000) return 14;
    if (commands.information(false, 4, &next) != 0 || !next.isMoment || next.seconds != 3600) return 15;
    // The next one is due after the last one, on a later day.
    if (std::tie(next.year, next.month, next.day) <= std::tie(last.year, last.month, last.day)) return 16;
    if (commands.information(true, 0, &integration) != 0 || !integration.isMoment) return 17;
    // An unknown selector returns 1. Selector 4 is the next backup for 888 but means nothing to
    // 889.
    if (commands.information(false, 7, &other) != 1 || commands.information(true, 4, &other) != 1) return 18;
    return 0;
  });
  EXPECT_EQ(status, 0) << output;
}

}  // namespace

// The structure's 'bprf' 130 byte: set, a database without settings is given the default settings in
// a file of its own when the server opens it; clear or absent, the defaults stay in memory.
TEST_F(BackupInformationServer, TheStructuresPolicyByteSaysWhetherMissingSettingsAreWritten) {
  // Each round changes the structure file while no server runs, starts a server on it, and looks
  // for the settings file after a reply.
  struct Case {
    const char* what;
    int policy;  // -1: no resource
    bool written;
  };
  const Case kCases[] = {{"no byte", -1, false}, {"byte 0", 0, false}, {"byte 1", 1, true}};
  BackupDatabasePlace place;
  place.folder = folder.Path() + "/";
  place.dataFile = folder / "Base.Q9D";
  place.structureFile = folder / "Base.Q9B";
  const std::string settings = GetBackupSettingsPath(place);
  for (const Case& c : kCases) {
    const int16_t structure = OpenPseudoResFileByPath(place.structureFile.c_str());
    ASSERT_GT(structure, 0) << c.what;
    // Removing and writing a resource apply to the current file, so the structure must be selected
    // first.
    UsePseudoResFile(structure);
    // Clears the byte an earlier round wrote, so that each case starts without one.
    RemovePseudoResourceByID(kBackupPolicyType, kBackupPolicyId, false);
    // For policy -1 this is 255, but the condition on the next line keeps it from being written.
    const uint8_t byte = uint8_t(c.policy);
    if (c.policy >= 0) ASSERT_TRUE(WriteNewPseudoResource(&byte, 1, kBackupPolicyType, kBackupPolicyId, 0)) << c.what;
    ASSERT_TRUE(ClosePseudoResFile(structure, true)) << c.what;
    // A settings file left by the fixture or by an earlier round would be read in place of the
    // defaults and would also satisfy the check that one exists.
    std::filesystem::remove(settings);
    StartServer();
    // The reply also shows that the server is up, so the check for the file below does not run
    // ahead of its start.
    std::vector<uint8_t> bytes = Ask(kRequestBackupSettings);
    BackupSettings read;
    int16_t state = 0;
    ASSERT_TRUE(DecodeBackupFacts(bytes.data(), bytes.size(), read, &state)) << c.what;
    // Holds in all three cases: the byte decides whether the defaults are written to a file, not
    // whether they apply.
    EXPECT_EQ(read.destinationFolder, place.folder) << c.what << ": the defaults";
    EXPECT_EQ(std::filesystem::exists(settings), c.written) << c.what;
    // The next round edits the structure file again, so this server has to be gone by then.
    StopServer();
  }
}
