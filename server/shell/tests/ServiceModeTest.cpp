// The server as a user service: the unit names, the units the File menu's items write and remove in
// a unit folder of the test's own (the control program a recording script: the user's own manager
// is never touched), and the mailbox that carries the manager's stop to the server's quit.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbFiles.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/ServiceMode.h"
#include "tests/FakeServiceManager.h"
#include "tests/TempFolder.h"

namespace {

// Exercises service mode from its text functions up to a whole service run. The ServiceNames tests
// compare unit names, display names and command lines with literal results. The ServiceUnits tests
// then call those same functions to work out which unit file to look for, so they rest on the
// names being right. Their fixture shares the process-wide gServiceMode with the code under test
// and resets it around each test. The last test walks one run in order, from starting through
// serving to stopped, and each step builds on the state the step before it left.
TEST(ServiceNames, AStructurePathGivesItsUnitNameAndDisplayName) {
  struct Case {
    std::string path, name, display;
  };
  // A slash becomes ".." in both names. In the unit name a known accented letter becomes ":", an
  // escaped accent sign and the bare letter, so \xC3\xA9 gives ":\x27e"; an unknown one is escaped
  // byte by byte. The display name is cut at the last dot, even one in a folder's name: "/a/b.c/d"
  // gives "..a..b". A line break or an empty path gives no name at all.
  const Case kCases[] = {
      {"/home/ann/Bases/Cl\xC3\xA9.Q9B", "Q9S-..home..ann..Bases..Cl:\\x27e.Q9B.service", "Q9 Server: ..home..ann..Bases..Cl\xC3\xA9"},
      {"/b/\xC3\xA0\xC3\xA7\xC3\xBC.Q9B", "Q9S-..b..:\\x60a:\\x23c:\\x23u.Q9B.service", "Q9 Server: ..b..\xC3\xA0\xC3\xA7\xC3\xBC"},
      {"/my base/x-1_2.Q9B", "Q9S-..my\\x20base..x-1_2.Q9B.service", "Q9 Server: ..my base..x-1_2"},
      {"/a/b.c/d", "Q9S-..a..b.c..d.service", "Q9 Server: ..a..b"},
      {"/\xC3\x85.Q9B", "Q9S-..\\xc3\\x85.Q9B.service", "Q9 Server: ..\xC3\x85"},  // a letter the table lacks
      {"/a\nb.Q9B", "", ""},
      {"", "", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(MakeServiceName(c.path), c.name) << c.path;
    EXPECT_EQ(MakeServiceDisplayName(c.path), c.display) << c.path;
  }
}

// The length that counts is the one after each slash has doubled to "..": 250 characters with 125
// slashes count as 375 and are refused, 205 pass. The display name takes 250 and refuses 251. The
// unit name also carries "Q9S-" and ".service", so 250 becomes 262, over systemd's 255.
TEST(ServiceNames, APathAtTheLimitHasNoName) {
  std::string path;
  for (int i = 0; i < 125; ++i) path += "/a";  // 250 + 125 slashes
  std::string shortPath;
  for (int i = 0; i < 41; ++i) shortPath += "/abc";  // 164 + 41 = 205
  EXPECT_FALSE(MakeServiceName(shortPath).empty());
  EXPECT_TRUE(MakeServiceName(path).empty());
  std::string edge(250, 'x');  // no slash: 250, below the limit, but longer than a unit name can be
  EXPECT_TRUE(MakeServiceName(edge).empty());
  EXPECT_FALSE(MakeServiceDisplayName(edge).empty());
  EXPECT_TRUE(MakeServiceDisplayName(edge + "y").empty());
}

TEST(ServiceNames, TheCommandLineQuotesForTheManagerAndGivesItsProgramBack) {
  // In a unit's command systemd expands "%" and "$" and reads backslash escapes inside quotes, so
  // the first two are doubled and quotes and backslashes get a backslash. ExtractProgramPath has
  // to undo exactly this; an unquoted program ends at the first blank.
  const std::string program = "/opt/q 9/Q9Server";
  const std::string line = MakeServiceCommandLine(program, "/b/a \"%x$y\\.Q9B");
  EXPECT_EQ(line, "\"/opt/q 9/Q9Server\" -s \"/b/a \\\"%%x$$y\\\\.Q9B\"");
  EXPECT_EQ(ExtractProgramPath(line), program);
  EXPECT_EQ(ExtractProgramPath(MakeServiceCommandLine("/p%$\"\\", "/s")), "/p%$\"\\");
  EXPECT_EQ(ExtractProgramPath("/bin/x -s y"), "/bin/x");
}

class ServiceUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    units = fake.units;
    gServiceMode = ServiceModeState{};
  }
  void TearDown() override { gServiceMode = ServiceModeState{}; }
  // Creates the file empty, or empties one already there, before its path is converted. A failed
  // conversion marks the test as failed but still returns the zeroed spec.
  TbFileSpec Spec(const std::string& name) {
    std::ofstream(folder / name) << "";
    TbFileSpec spec{};
    EXPECT_EQ(TbPathToFileSpec((folder / name).c_str(), &spec), 0);
    return spec;
  }
  std::string UnitOf(const std::string& name) { return MakeServiceName(folder / name); }
  // Must stay declared before fake, whose initializer uses its path: members are built in
  // declaration order and destroyed in reverse.
  TempFolder folder;
  FakeServiceManager fake{folder.Path()};
  std::string units;
};

TEST_F(ServiceUnits, InstallingWritesAnOwnerOnlyUnitThatStartsThisProgramInServiceMode) {
  const TbFileSpec base = Spec("Base.Q9B");
  EXPECT_FALSE(IsDatabaseInstalledAsService(base));
  ASSERT_TRUE(InstallDatabaseAsService(base));
  const std::string unit = units + "/" + UnitOf("Base.Q9B");
  struct stat info {};
  ASSERT_EQ(stat(unit.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::ifstream in(unit);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("Type=notify\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Description=" + MakeServiceDisplayName(folder / "Base.Q9B") + "\n"), std::string::npos) << text;
  // The trailing line break in the searched text makes the whole rest of the line count, so extra
  // arguments after the path would fail. The expected program is the running test program itself.
  EXPECT_NE(text.find("ExecStart=" + MakeServiceCommandLine(HostGetProgramFile(), folder / "Base.Q9B") + "\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(IsDatabaseInstalledAsService(base));
  // systemd does not notice a new unit file until it is told to reload, so writing the file alone
  // would not be enough.
  EXPECT_NE(fake.Calls().find("--user\ndaemon-reload\n"), std::string::npos);
  ASSERT_TRUE(UninstallDatabaseService(base));
  EXPECT_FALSE(std::ifstream(unit).good());
  EXPECT_FALSE(IsDatabaseInstalledAsService(base));
  EXPECT_TRUE(UninstallDatabaseService(base)) << "a service that is not there counts as removed";
}

// The unit as the service manager reads it: systemd-analyze checks every key, the command and the
// unit's name, for structure paths with blanks, quotes, accents and the characters a unit name escapes.
TEST_F(ServiceUnits, TheUnitWrittenPassesTheServiceManagersOwnCheck) {
  if (std::system("command -v systemd-analyze >/dev/null 2>&1") != 0) GTEST_SKIP() << "no systemd-analyze";
  for (const std::string name : {"Base.Q9B", "My Shop.Q9B", "Caf\xc3\xa9 \"1\" 100%.Q9B", "a-b_c:d.Q9B"}) {
    const TbFileSpec base = Spec(name);
    ASSERT_TRUE(InstallDatabaseAsService(base)) << name;
    const std::string unit = units + "/" + UnitOf(name);
    const std::string report = (folder / "verify.txt");
    // Under a plain name, the unit's own given as its name: the check takes a ":" in a path for that
    // separator, and still checks that the name is a unit name.
    const std::string copy = folder / "check.service";
    // The copy has the same name on every pass, so the previous one has to be overwritten.
    std::filesystem::copy_file(unit, copy, std::filesystem::copy_options::overwrite_existing);
    // The single quotes keep the shell from eating the backslashes of escapes such as \x20 in the
    // unit's name.
    const std::string command = "systemd-analyze verify --man=no '" + copy + ":" + UnitOf(name) + "' >'" + report + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << name << "\n" << std::ifstream(report).rdbuf();
    std::ifstream in(report);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    // Checked besides the exit status, so that a mere warning with status 0 fails too.
    EXPECT_EQ(said, "") << name << ": " << said;
    ASSERT_TRUE(UninstallDatabaseService(base)) << name;
  }
}

TEST_F(ServiceUnits, OneProgramServesOneDatabaseAndARunningOneIsNotReplaced) {
  const TbFileSpec first = Spec("First.Q9B");
  const TbFileSpec second = Spec("Second.Q9B");
  ASSERT_TRUE(InstallDatabaseAsService(first));
  // Another program's unit of this kind stays.
  const std::string others = MakeServiceName("/elsewhere/Other.Q9B");
  // The name has the same form as this program's units; the ExecStart line is what names another
  // program. The stream cannot create a folder, so this relies on the install above having made
  // it.
  std::ofstream(units + "/" + others) << "ExecStart=" << MakeServiceCommandLine("/elsewhere/Q9Server", "/o") << "\n";
  fake.SetActive(UnitOf("First.Q9B"), true);
  // A refusal must change nothing: the running unit stays and no second one is written.
  EXPECT_EQ(InstallDatabaseServiceResult(second), kServiceOfThisProgramRuns);
  EXPECT_TRUE(std::ifstream(units + "/" + UnitOf("First.Q9B")).good());
  EXPECT_FALSE(std::ifstream(units + "/" + UnitOf("Second.Q9B")).good());
  fake.SetActive(UnitOf("First.Q9B"), false);
  ASSERT_TRUE(InstallDatabaseAsService(second));
  EXPECT_FALSE(std::ifstream(units + "/" + UnitOf("First.Q9B")).good()) << "the stopped one is replaced";
  EXPECT_TRUE(std::ifstream(units + "/" + UnitOf("Second.Q9B")).good());
  EXPECT_TRUE(std::ifstream(units + "/" + others).good());
  // Replacing the program's previous unit must not delete the one just written when both have the
  // same name.
  ASSERT_TRUE(InstallDatabaseAsService(second)) << "installing again over the same name";
  EXPECT_TRUE(std::ifstream(units + "/" + UnitOf("Second.Q9B")).good());
}

TEST_F(ServiceUnits, RemovingInactiveServicesKeepsTheActiveOnesAndOthersUnits) {
  const std::string active = MakeServiceName("/x/Active.Q9B");
  const std::string idle = MakeServiceName("/x/Idle.Q9B");
  // Nothing is installed in this test, so the unit folder has to be made by hand.
  ASSERT_EQ(mkdir(units.c_str(), 0700), 0);
  // All three files hold the same text, without a command, so only the name's form and the active
  // state can decide what is removed.
  for (const std::string& name : {active, idle, std::string("foreign.service")})
    std::ofstream(units + "/" + name) << "x\n";
  fake.SetActive(active, true);
  EXPECT_TRUE(RemoveInactiveServerServices());
  EXPECT_TRUE(std::ifstream(units + "/" + active).good());
  EXPECT_FALSE(std::ifstream(units + "/" + idle).good());
  EXPECT_TRUE(std::ifstream(units + "/foreign.service").good());
}

TEST_F(ServiceUnits, TheSwitchIsIgnoredWithoutAnInstalledServiceOrAManagerThatStartedTheProgram) {
  // systemd sets these variables for what it starts, and the test run may itself have inherited
  // them.
  unsetenv("NOTIFY_SOCKET");
  unsetenv("INVOCATION_ID");
  gServiceMode.serviceSwitch = true;
  StartServiceMode(folder / "Base.Q9B");
  EXPECT_FALSE(IsRunningAsService()) << "no unit installed";
  ASSERT_TRUE(InstallDatabaseAsService(Spec("Base.Q9B")));
  StartServiceMode(folder / "Base.Q9B");
  EXPECT_FALSE(IsRunningAsService()) << "no manager started the program";
}

TEST_F(ServiceUnits, TheManagersStopReachesTheServersQuitThroughTheMailbox) {
  const std::string path = folder / "notify";
  NotifySocket manager(path);
  ASSERT_TRUE(manager.bound);
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  const ServerWindowState savedWindow = gServerWindow;
  // Set directly, since no unit is installed here and StartServiceMode would ignore the switch.
  gServiceMode.runningAsService = true;

  ASSERT_TRUE(PostServiceRequest(kServiceRequestStarted));
  EXPECT_FALSE(PostServiceRequest(kServiceRequestStop)) << "one request at a time";
  PollServiceRequest();
  EXPECT_EQ(manager.Notices({}, 0), std::vector<std::string>{"STATUS=starting"});
  NotifyServiceReady(4000);
  EXPECT_EQ(gServiceMode.lastReportedState, kServiceRunning);
  // A late "starting" report must send nothing: the list below holds the ready notice alone.
  ReportServiceState(0, kServiceStartPending);
  EXPECT_EQ(manager.Notices({}, 0), std::vector<std::string>{"READY=1\nSTATUS=serving on port 4000"})
      << "never back from serving to starting";

  ASSERT_TRUE(PostServiceRequest(kServiceRequestInterrogate));
  EXPECT_FALSE(gServiceMode.requestPending) << "answered without the server window";
  EXPECT_EQ(gServiceMode.stateToReport, kServiceRunning);

  ASSERT_TRUE(PostServiceRequest(kServiceRequestPause));
  PollServiceRequest();
  EXPECT_EQ(gServiceMode.lastReportedState, kServiceRunning) << "pause keeps the state";
  // Drops whatever the pause sent, because notices are handed out once and the stop's list below
  // is compared exactly.
  manager.Notices({}, 0);

  gServerWindow.quitRequest = false;
  // The handler is called as a plain function, no signal is raised; it only leaves the request for
  // PollServiceRequest to carry out.
  ServiceControlHandler(SIGTERM);
  EXPECT_FALSE(gServerWindow.quitRequest) << "taken at the server window's next event fetch";
  PollServiceRequest();
  EXPECT_TRUE(gServerWindow.quitRequest);
  EXPECT_EQ(gServerWindow.QuitPreset, 1) << "a minute for the connected clients";
  EXPECT_EQ(manager.Notices({}, 0), std::vector<std::string>{"STOPPING=1\nSTATUS=stopping"});
  NotifyServiceStopping();
  EXPECT_TRUE(manager.Notices({}, 0).empty()) << "stopping is said once";

  // Back to serving by hand, so that the next stops do not start from the stopping state left
  // above.
  gServiceMode.lastReportedState = kServiceRunning;
  ServiceControlHandler(SIGTERM);
  // Unlike a second PostServiceRequest, which is refused, a second stop still counts: one poll
  // then sets 0 where a single stop set 1.
  ServiceControlHandler(SIGTERM);
  PollServiceRequest();
  EXPECT_EQ(gServerWindow.QuitPreset, 0) << "a second stop before the first is taken quits at once";
  ServiceControlHandler(SIGINT);
  PollServiceRequest();
  EXPECT_EQ(gServerWindow.QuitPreset, 0);
  manager.Notices({}, 0);
  EndServiceMode();
  EXPECT_EQ(manager.Notices({}, 0), std::vector<std::string>{"STATUS=stopped"});

  // The socket belongs to this test, so later tests must not find its path in the environment.
  unsetenv("NOTIFY_SOCKET");
  gServerWindow = savedWindow;
}

}  // namespace
