// The backup commands of methods (888 the facts of the backups, 889 the last journal integration) run
// by the language: on the server from its own state, and on a client connected to a real server
// from the server's replies.
#include <gtest/gtest.h>

#include <string>

#include "app/connection/ClientRecordHooks.h"
#include "app/connection/ServerRequestSender.h"
#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/tests/LanguageFixture.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupInformation.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/tests/BackupServerFixture.h"
#include "toolbox/system/ProgramKind.h"

namespace {

// A structure of the method's own and the processes that run it, beside the server fixture.
struct MethodRun : LanguageFixture {
  void TestBody() override {}
  using LanguageFixture::SetUp;
  using LanguageFixture::TearDown;
  using LanguageFixture::Outcome;
  // The lines run as a method (commands named as %NAME%); the variables asked for, as text.
  Outcome Lines(const std::vector<std::string>& lines, const std::vector<std::string>& variables) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    AddMethod(1, "facts", assembled);
    return Run("facts", variables);
  }
};

const std::vector<std::string> kFactLines = {
    "%BACKUP FACTS%(2;state;stateText)", "%BACKUP FACTS%(0;lastDate;lastTime)", "%BACKUP FACTS%(4;nextDate;nextTime)",
    "%JOURNAL INTEGRATION FACTS%(0;joinedDate;joinedTime)", "%BACKUP FACTS%(7;state;stateText)"};
const std::vector<std::string> kFactVariables = {"state",    "stateText", "lastDate",   "lastTime",
                                                 "nextDate", "nextTime",  "joinedDate", "joinedTime"};

// The shipped command syntax, read once as the programs read it, the shell's application services
// left as they are.
void LoadShippedSyntax() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const ApplicationServices saved = Installed<ApplicationServices>();
  ApplicationServices folders = saved;
  folders.applicationFolder = shipped_syntax::TestFolder;
  InstallHook<ApplicationServices>(folders);
  std::filesystem::copy_file(shipped_syntax::ShippedSyntaxList(), shipped_syntax::Extensions() / "List syntax",
                             std::filesystem::copy_options::overwrite_existing);
  BuildSyntaxResources();
  const int16_t current = TbCurResFile();
  TbFileSpec spec{};
  TbPathToFileSpec((shipped_syntax::Extensions() / "SYNT.Q9XR").c_str(), &spec);
  TbOpenResFileSpec(&spec, 1);
  CommandSyntaxResource();
  TbUseResFile(current);
  InstallHook<ApplicationServices>(saved);
}

class BackupFactsCommand : public BackupServerFixture {
 protected:
  void SetUp() override {
    BackupServerFixture::SetUp();
    LoadShippedSyntax();
  }
  void TearDown() override {
    Backup().settings = BackupSettings{};
    Backup().backupState = -1;
    Backup().scheduler.reset();
    BackupServerFixture::TearDown();
  }
};

// On the server the command answers from the server's own record: the state of the last backup and
// its text, its date and time, the next one the scheduler sets; an unknown selector changes nothing.
TEST_F(BackupFactsCommand, OnTheServerTheCommandsAnswerFromTheServersState) {
  BackupState& b = Backup();
  b.settings.currentBackupSet = 3;
  b.settings.lastBackupDate = CivilDate{2026, 3, 14};
  b.settings.lastBackupTime = 9 * 3600 + 26 * 60 + 53;
  b.settings.frequency = kFrequencyDaily;
  b.settings.dailyEvery = 1;
  b.settings.dailyHour = 2 * 3600;
  b.backupState = kBackupDone;
  b.scheduler = std::make_unique<VBackupScheduler>(b.settings);
  b.open = true;
  MethodRun run;
  run.SetUp();
  const auto o = run.Lines(kFactLines, kFactVariables);
  run.TearDown();
  b.open = false;
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values.at("state"), "0") << "selector 7 changed nothing";
  EXPECT_EQ(o.values.at("stateText"), "The last backup succeeded.");
  EXPECT_EQ(o.values.at("lastDate"), "14/3/2026");
  EXPECT_EQ(o.values.at("lastTime"), std::to_string(9 * 3600 + 26 * 60 + 53));
  EXPECT_EQ(o.values.at("nextTime"), std::to_string(2 * 3600)) << "the daily hour";
  EXPECT_NE(o.values.at("nextDate"), "undefined");
  EXPECT_NE(o.values.at("joinedDate"), "undefined");
}

// On a client the same lines ask the server (197 and 198): after a backup on the server the client's
// method sees it, in a client program of its own.
TEST_F(BackupFactsCommand, OnAClientTheCommandsAnswerFromTheServersReplies) {
  WriteSettings([&](BackupSettings& s) {
    s.destinationFolder = folder / "sets/";
    s.frequency = kFrequencyDaily;
    s.dailyEvery = 1;
    s.dailyHour = 3600;
  });
  std::filesystem::create_directories(folder / "sets");
  StartServer();
  const int backup =
      InClient([](ShellServerConnection& c) { return c.Send(kRequestStartBackup, Fields()).status == 0 ? 0 : 30; });
  ASSERT_EQ(backup, 0) << output;
  const std::string address = "127.0.0.1," + std::to_string(port);
  const pid_t pid = fork();
  if (pid == 0) {
    SetProgramIsServer(false);
    InstallClientRecordHooks();
    InstallClientBackupHooks();
    if (OpenProcessConnection(address.c_str(), "Designer", "") != 0) _exit(10);
    // The client's own record says nothing: what the method sees came from the server.
    Backup() = BackupState{};
    MethodRun run;
    run.SetUp();
    const auto o = run.Lines(kFactLines, kFactVariables);
    run.TearDown();
    EXPECT_EQ(o.error, 0);
    EXPECT_EQ(o.values.at("state"), "0");
    EXPECT_EQ(o.values.at("stateText"), "The last backup succeeded.");
    EXPECT_NE(o.values.at("lastDate"), "undefined");
    EXPECT_NE(o.values.at("lastDate"), "0/0/0") << "the server's last backup has a date";
    EXPECT_EQ(o.values.at("nextTime"), "3600");
    EXPECT_NE(o.values.at("joinedDate"), "undefined");
    CloseAllServerConnections();
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  EXPECT_EQ(Reaped(pid), 0) << output;
}

}  // namespace
