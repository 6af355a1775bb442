// Methods and backups: the backup commands of methods (888 the facts of the backups, 889 the last
// journal integration) run by the language on the server from its own state and on a client
// connected to a real server from the server's replies; the database methods a real server runs
// before a backup (which may cancel it) and after it (given its outcome).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "language/commands/tests/CommandNames.h"
#include "language/commands/tests/ShippedSyntax.h"
#include "language/core/tests/LanguageFixture.h"
#include "services/backup/BackupCodes.h"
#include "services/backup/BackupInformation.h"
#include "services/backup/BackupProcess.h"
#include "services/backup/VBackupJournal.h"
#include "services/backup/tests/BackupServerFixture.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// A structure of the method's own and the processes that run it, beside the server fixture.
struct MethodRun : LanguageFixture {
  void TestBody() override {}
  using LanguageFixture::Outcome;
  using LanguageFixture::SetUp;
  using LanguageFixture::TearDown;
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
  BackupProcessState& b = Backup();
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
  ServeAfterOneDailyBackup();
  const int status = InClientProgram([] {
    // The client's own record says nothing: what the method sees came from the server.
    Backup() = BackupProcessState{};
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
    return 0;
  });
  EXPECT_EQ(status, 0) << output;
}

// A structure whose database methods 9 and 10 are the lines given, by the method list 'DBPR' 0.
class BackupDatabaseMethods : public BackupFactsCommand {
 protected:
  void SetMethods(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    const TbFileSpec spec = SpecOf("Base.Q9B");
    const int16_t file = OpenPseudoResFile(&spec, false);
    ASSERT_GT(file, 0);
    const int16_t previous = CurPseudoResFile();
    UsePseudoResFile(file);
    std::vector<int16_t> table(10, 0);
    table[8] = kBeforeCode;
    table[9] = kAfterCode;
    Add(TbFourCC("DBPR"), 0,
        std::vector<uint8_t>(reinterpret_cast<uint8_t*>(table.data()), reinterpret_cast<uint8_t*>(table.data()) + 20));
    Add(TbFourCC("CCQ9"), kBeforeCode, Assembled(before));
    Add(TbFourCC("CCQ9"), kAfterCode, Assembled(after));
    ASSERT_TRUE(ClosePseudoResFile(file, true));
    UsePseudoResFile(previous);
  }
  static std::vector<uint8_t> Assembled(const std::vector<std::string>& lines) {
    std::vector<std::string> assembled;
    for (const std::string& l : lines) assembled.push_back(command_names::Commands(l));
    return AssembleMethod(assembled);
  }
  static void Add(TbTypeCode type, int16_t id, const std::vector<uint8_t>& bytes) {
    TbHandle h = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    ASSERT_TRUE(AddPseudoResource(h, type, id)) << PseudoResError;
  }
  int16_t StateAfterBackupRequest() {
    const int asked =
        InClient([](ShellServerConnection& c) { return c.Send(kRequestStartBackup, Fields()).status == 0 ? 0 : 30; });
    (void)asked;
    const std::string file = folder / "state.bin";
    const int status = InClient([&](ShellServerConnection& c) {
      const Reply reply = c.Send(197, Fields());
      BackupSettings settings;
      int16_t state = -2;
      if (reply.status != 0 || !DecodeBackupFacts(reply.data.data(), reply.data.size(), settings, &state)) return 20;
      std::ofstream(file) << state;
      return 0;
    });
    EXPECT_EQ(status, 0) << output;
    int16_t state = -2;
    std::ifstream(file) >> state;
    return state;
  }
  static constexpr int16_t kBeforeCode = 9009, kAfterCode = 9010;
};

TEST_F(BackupDatabaseMethods, TheMethodBeforeMayCancelTheBackupAndTheMethodAfterIsGivenItsOutcome) {
  const std::string f = folder.Path();
  SetMethods({"$0:=0", "If (%TEST PATH NAME%(\"" + f + "/cancel\")=1)", "$0:=1", "End if"},
             {"If ($1=0)", "%DELETE DOCUMENT%(\"" + f + "/pending-0\")", "End if", "If ($1=1406)",
              "%DELETE DOCUMENT%(\"" + f + "/pending-1406\")", "End if"});
  // The method after a backup tells its outcome by deleting the file of that outcome.
  for (const char* name : {"pending-0", "pending-1406"}) std::ofstream(folder / name) << "x";
  WriteSettings([&](BackupSettings& s) { s.destinationFolder = folder / "sets/"; });
  std::filesystem::create_directories(folder / "sets");
  StartServer();
  EXPECT_EQ(StateAfterBackupRequest(), kBackupDone) << output;
  EXPECT_FALSE(std::filesystem::exists(folder / "pending-0")) << "the method after a backup, given 0";
  EXPECT_TRUE(std::filesystem::exists(folder / "pending-1406"));
  EXPECT_TRUE(std::filesystem::exists(folder / "sets/Base[0001].Q9BK"));

  std::ofstream(folder / "cancel") << "x";
  EXPECT_EQ(StateAfterBackupRequest(), kBackupCancelled) << output;
  EXPECT_FALSE(std::filesystem::exists(folder / "pending-1406")) << "the method after a cancelled backup, given 1406";
  EXPECT_FALSE(std::filesystem::exists(folder / "sets/Base[0002].Q9BK")) << "the cancelled backup made no set";
  std::ifstream log(folder / "Backup Journal.txt");
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("*** Full Backup aborted\r\nError reported : Backup canceled by user."), std::string::npos)
      << text;
}

// Documents the methods create on the server: by a full path, and by a name alone in the database
// folder.
TEST_F(BackupDatabaseMethods, TheMethodsCreateDocumentsOnTheServer) {
  const std::string f = folder.Path();
  SetMethods({"$0:=0", "ref:=%CREATE DOCUMENT%(\"" + f + "/before.txt\")", "%CLOSE DOCUMENT%(ref)"},
             {"ref:=%CREATE DOCUMENT%(\"after.txt\")", "%CLOSE DOCUMENT%(ref)"});
  WriteSettings([&](BackupSettings& s) { s.destinationFolder = folder / "sets/"; });
  std::filesystem::create_directories(folder / "sets");
  StartServer();
  EXPECT_EQ(StateAfterBackupRequest(), kBackupDone) << output;
  EXPECT_TRUE(std::filesystem::exists(folder / "before.txt")) << "by its full path, in the method before\n" << output;
  EXPECT_TRUE(std::filesystem::exists(folder / "after.txt")) << "by its name, in the method after\n" << output;
}

}  // namespace
