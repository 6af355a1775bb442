// The system environment as a method sees it: the XDG folders for the system folders, the names of
// the machine and the user, the program's file, the platform, the keys and the log.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "language/commands/tests/CommandFixture.h"
#include "language/commands/tests/DocumentFiles.h"
#include "tests/NotificationPeer.h"
#include "toolbox/system/VSystrayNotify.h"
#include "platform/porting/TbGestalt.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

namespace fs = std::filesystem;
using document_files::Write;

// Runs short methods through RunLines and compares the variables they leave with what the host
// reports by itself: the environment, gethostname, the password entry and the link in /proc. SetUp
// points HOME and the XDG variables at known places, so the expected folders do not depend on the
// account that runs the tests. TearDown puts the earlier values back. The tests that replace the
// application folder hook or show a notice undo that themselves, as TearDown here restores only
// the environment.
class SystemEnvironmentCommandsTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    for (const char* v : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS"}) {
      const char* value = std::getenv(v);
      // A variable that was not set is kept as nullopt, apart from one set to an empty text, so
      // that TearDown can unset it again. The value is copied because the pointer from getenv may
      // not outlive the setenv calls below.
      fSaved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("HOME", fFolder.Path().c_str(), 1);
    // The blank in the name checks that a path with a space comes back whole.
    setenv("XDG_DATA_HOME", (fFolder / "data home").c_str(), 1);
    // Without XDG_CONFIG_HOME the configuration folder is $HOME/.config, where the folder test
    // writes user-dirs.dirs and where kind 5 expects autostart.
    unsetenv("XDG_CONFIG_HOME");
    // Of the two entries the first one counts: kind 8 expects /opt/q9/share/applications, and kind
    // 2 expects /opt/q9/, the same entry without its share part.
    setenv("XDG_DATA_DIRS", "/opt/q9/share:/usr/share", 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : fSaved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    CommandFixture::TearDown();
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> fSaved;
};

TEST_F(SystemEnvironmentCommandsTest, SystemFoldersAreTheXdgFolders) {
  fs::create_directories(fFolder / ".config");
  // $HOME goes into the file as written, so the command has to expand it: kind 15 must answer the
  // test's folder followed by /My Desk. The first line checks that a remark in the file is passed
  // over.
  Write(fFolder / ".config/user-dirs.dirs", "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/My Desk\"\n");
  const std::string home = fFolder.Path();
  // An empty path stands for a kind without a folder here: the command then answers an empty text
  // and raises no error, for the unknown kind 77 as well. Kinds 2 and 3 end with a slash, the
  // other folders do not.
  struct Case {
    int kind;
    std::string path;
  } const kCases[] = {
      {0, ""},
      {1, home + "/data home/fonts"},
      {2, "/opt/q9/"},
      {3, home + "/"},
      {4, "/etc/xdg/autostart"},
      {5, home + "/.config/autostart"},
      {8, "/opt/q9/share/applications"},
      {9, home + "/data home/applications"},
      {12, ""},
      {13, ""},
      {14, ""},
      {15, home + "/My Desk"},
      {16, "/usr/bin"},
      {77, ""},
  };
  for (const Case& c : kCases) {
    Outcome o = RunLines({"p:=%SYSTEM FOLDER%(" + std::to_string(c.kind) + ")"}, {"p"});
    EXPECT_EQ(o.error, 0) << c.kind;
    EXPECT_EQ(o.values["p"], c.path) << "kind " << c.kind;
  }
}

TEST_F(SystemEnvironmentCommandsTest, TheMachineTheUserTheProgramAndThePlatform) {
  // gethostname need not end a name it has cut, so it is given one byte less than the zeroed array
  // and the last byte stays zero.
  char host[HOST_NAME_MAX + 1] = {0};
  gethostname(host, sizeof host - 1);
  // went is set by the last line, so its 1 shows that the method ran past both forms of the beep
  // and the log line.
  Outcome o = RunLines({"machine:=%CURRENT MACHINE%", "user:=%CURRENT SYSTEM USER%", "temp:=%TEMPORARY FOLDER%",
                        "program:=%APPLICATION FILE%", "platform:=%PLATFORM%", "shift:=%SHIFT DOWN%",
                        "command:=%COMMAND KEY DOWN%", "%BEEP%(0)", "%BEEP%", "folder:=%SYSTEM FOLDER%", "%LOG EVENT%(\"a text logged by a method\";2)",
                        "went:=1"},
                       {"machine", "user", "temp", "program", "platform", "shift", "command", "went", "folder"});
  EXPECT_EQ(o.values["folder"], "") << "no Windows folder here";
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["machine"], host);
  EXPECT_EQ(o.values["user"], getpwuid(geteuid())->pw_name);
  EXPECT_EQ(o.values["temp"].back(), '/');
  EXPECT_EQ(o.values["program"], fs::read_symlink("/proc/self/exe").string());
  EXPECT_EQ(o.values["platform"], "4");
  EXPECT_EQ(o.values["shift"], "false");
  EXPECT_EQ(o.values["command"], "false");
  EXPECT_EQ(o.values["went"], "1");
}

TEST_F(SystemEnvironmentCommandsTest, TheVersionTheStructureAndTheLockKeys) {
  Outcome o = RunLines({"short:=%APPLICATION VERSION%", "long:=%APPLICATION VERSION%(*)", "compiled:=%COMPILED APPLICATION%",
                        "caps:=%CAPS LOCK DOWN%", "structure:=%STRUCTURE FILE%"},
                       {"short", "long", "compiled", "caps", "structure"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["short"], "1700") << "the version's two bytes";
  // The last four digits are the short form: 8001 followed by 1700.
  EXPECT_EQ(o.values["long"], "80011700") << "the stage and build word first";
  EXPECT_EQ(o.values["compiled"], "false") << "the interpreter runs every method";
  EXPECT_EQ(o.values["caps"], "false") << "no key is held on the headless screen";
  VStr<255> name;
  VEngine::GetStructureName(name);
  // Room for a Pascal string: expected[0] is the length and up to 255 characters follow it.
  unsigned char expected[256];
  name.ToPString(expected, 255, kCharSetMac);
  EXPECT_EQ(o.values["structure"], std::string(reinterpret_cast<const char*>(expected + 1), expected[0]));
}

// The application's folders as a shell would give them: the data and upgrade folders in the test's
// folder (the data folder made when asked), none of the others.
std::string& ApplicationRoot() {
  // TestApplicationFolder is handed only numbers, so the test's folder reaches it through this
  // static, which has to be set before the hook is called.
  static std::string root;
  return root;
}

// One path is given without a final slash and one with it; the test expects exactly one slash at
// the end of both. Null makes the command answer an empty text and set OK to 0.
VPath* TestApplicationFolder(int16_t kind, int16_t) {
  if (kind == kApplicationDataFolder) return new VFolder((ApplicationRoot() + "/data of q9").c_str(), kCharSetUtf8);
  if (kind == kApplicationUpgradeFolder) return new VFolder((ApplicationRoot() + "/upgrade/").c_str(), kCharSetUtf8);
  return nullptr;
}

TEST_F(SystemEnvironmentCommandsTest, ApplicationFoldersEndWithTheSeparator) {
  // The installed services are shared by the whole program, so they are kept here and put back at
  // the end. The checks in the loop are EXPECT, not ASSERT, so a failing one does not return
  // before that.
  const ApplicationFileServices saved = Installed<ApplicationFileServices>();
  ApplicationRoot() = fFolder.Path();
  InstallHook<ApplicationFileServices>({.getApplicationFolder = TestApplicationFolder});
  struct Case {
    std::string call, path, ok;
  } const kCases[] = {
      {"%APPLICATION FOLDER%", fFolder.Path() + "/data of q9/", "1"},
      {"%APPLICATION FOLDER%(0)", fFolder.Path() + "/data of q9/", "1"},
      {"%APPLICATION FOLDER%(1)", "", "0"},
      {"%APPLICATION FOLDER%(2)", fFolder.Path() + "/upgrade/", "1"},
      {"%APPLICATION FOLDER%(3)", "", "0"},
      {"%APPLICATION FOLDER%(4)", "", "0"},
      {"%APPLICATION FOLDER%(-1)", "", "0"},
  };
  for (const Case& c : kCases) {
    // OK starts as 7, so the 1 or 0 read afterwards was written by the command.
    Outcome o = RunLines({"OK:=7", "p:=" + c.call, "ok:=OK"}, {"p", "ok"});
    EXPECT_EQ(o.error, 0) << c.call;
    EXPECT_EQ(o.values["p"], c.path) << c.call;
    EXPECT_EQ(o.values["ok"], c.ok) << c.call;
  }
  InstallHook<ApplicationFileServices>(saved);
}

}  // namespace

namespace {

TEST_F(SystemEnvironmentCommandsTest, ASystemFeatureIsTheSystemsAnswerOrARefusalThatLeavesTheVariable) {
  int32_t version = 0, memory = 0;
  ASSERT_EQ(TbGestalt(TbFourCC("sysv"), &version), 0);
  ASSERT_EQ(TbGestalt(TbFourCC("ram "), &memory), 0);
  struct Case {
    const char* selector;
    std::string result, value;
  } const kCases[] = {
      {"sysv", "0", std::to_string(version)},
      {"ram k", "0", std::to_string(memory)},  // only the first four characters count
      {"dllv", "0", std::to_string(kTbPortingLayerVersion)},
      {"zzzz", std::to_string(kTbGestaltUnknownSelector), "-7"},
      {"sys", "-1", "-7"},
      {"", "-1", "-7"},
  };
  for (const Case& c : kCases) {
    // v starts as -7: a refused selector must leave it so, whether it is unknown (zzzz) or shorter
    // than four characters (sys), which gives -1.
    Outcome o = RunLines({"v:=-7", std::string("r:=%SYSTEM FEATURE%(\"") + c.selector + "\";v)"}, {"r", "v"});
    EXPECT_EQ(o.error, 0) << c.selector;
    EXPECT_EQ(o.values["r"], c.result) << c.selector;
    EXPECT_EQ(o.values["v"], c.value) << c.selector;
  }
  EXPECT_EQ(RunLines({"r:=%SYSTEM FEATURE%(\"vm  \")"}, {"r"}).values["r"], "0") << "the variable may be left out";
}

}  // namespace

namespace {

// The notice reaches the desktop's notification service for the seconds given (999,999 when none),
// through the program's one notifier: a second one while the first is shown takes its place.
TEST_F(SystemEnvironmentCommandsTest, ANotificationReachesTheDesktop) {
  PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "no dbus-daemon here";
  NotificationService service(bus.Address());
  ASSERT_TRUE(service.Ready());
  SessionAddress session(bus.Address());
  // A notice left from an earlier test would make the first one here a replacement.
  ProgramTrayNotifier().HideIfShown();
  Outcome o = RunLines({"OK:=0", "%SHOW NOTIFICATION%(\"Backup\";\"Done at \"+%TO TEXT%(3);5)", "ok:=OK",
                        "%SHOW NOTIFICATION%(\"Again\";\"while shown\")", "again:=OK"},
                       {"ok", "again"});
  EXPECT_EQ(o.error, 0);
  EXPECT_EQ(o.values["ok"], "1");
  EXPECT_EQ(o.values["again"], "1");
  const std::vector<ReceivedNotice> notices = service.Notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].title, "Backup");
  EXPECT_EQ(notices[0].text, "Done at 3");
  // 5 seconds are sent as 5000 milliseconds.
  EXPECT_EQ(notices[0].milliseconds, 5000);
  EXPECT_EQ(notices[1].title, "Again");
  EXPECT_EQ(notices[1].replaces, 1u) << "the shown notice takes the new texts";
  ProgramTrayNotifier().Hide();
  EXPECT_EQ(RunLines({"%SHOW NOTIFICATION%(\"Later\";\"without seconds\")"}, {}).error, 0);
  ASSERT_EQ(service.Notices().size(), 3u);
  EXPECT_EQ(service.Notices()[2].text, "without seconds");
  EXPECT_EQ(service.Notices()[2].replaces, 0u) << "a new notice after the hiding";
  // 999,999 seconds times 1000, which still fits in 32 bits.
  EXPECT_EQ(service.Notices()[2].milliseconds, 999999000);
  ProgramTrayNotifier().Hide();
}

}  // namespace
