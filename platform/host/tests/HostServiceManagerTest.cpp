// The service manager's layer against a unit folder of the test's own and a control program that
// records its arguments: the user's own manager is never touched.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/HostServiceManager.h"
#include "tests/TempFolder.h"

namespace {

// Writes every call's arguments, one per line, then a blank line; "is-active" answers 0 only for a
// unit that has a file "active-<unit>" beside the program.
constexpr char kFakeControl[] =
    "#!/bin/sh\n"
    "dir=$(dirname \"$0\")\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$dir/calls\"; done\n"
    "printf '\\n' >> \"$dir/calls\"\n"
    "if [ \"$3\" = is-active ]; then [ -e \"$dir/active-$5\" ] && exit 0; exit 3; fi\n"
    "exit 0\n";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class HostServices : public ::testing::Test {
 protected:
  void SetUp() override {
    units = folder / "units/sub";
    control = folder / "systemctl";
    std::ofstream(control) << kFakeControl;
    chmod(control.c_str(), 0700);
    setenv("Q9_SERVICE_UNIT_FOLDER", units.c_str(), 1);
    setenv("Q9_SYSTEMCTL", control.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("Q9_SERVICE_UNIT_FOLDER");
    unsetenv("Q9_SYSTEMCTL");
  }
  TempFolder folder;
  std::string units;
  std::string control;
};

TEST_F(HostServices, AUnitIsWrittenOwnerOnlyInTheFolderTheSettingNamesAndReplacedWhole) {
  EXPECT_EQ(HostServiceUnitFolder(), units + "/");
  ASSERT_EQ(HostWriteServiceUnit("Q9S-a.service", "first text, longer than the second\n"), 0);
  ASSERT_EQ(HostWriteServiceUnit("Q9S-a.service", "second\n"), 0);
  struct stat info {};
  ASSERT_EQ(stat((units + "/Q9S-a.service").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  std::string text;
  ASSERT_TRUE(HostReadServiceUnit("Q9S-a.service", &text));
  EXPECT_EQ(text, "second\n");
  EXPECT_FALSE(std::ifstream(units + "/Q9S-a.service.new").good()) << "no temporary file is left";
  ASSERT_EQ(HostWriteServiceUnit("other.service", "x"), 0);
  EXPECT_EQ(HostListServiceUnits("Q9S-"), std::vector<std::string>{"Q9S-a.service"});
  EXPECT_EQ(HostDeleteServiceUnit("Q9S-a.service"), 0);
  EXPECT_EQ(HostDeleteServiceUnit("Q9S-a.service"), ENOENT);
  EXPECT_FALSE(HostReadServiceUnit("Q9S-a.service", &text));
}

TEST_F(HostServices, AUnitNameNeverReachesAnotherFolder) {
  for (const char* name : {"../escape.service", "a/b.service", "..", "."})
    EXPECT_NE(HostWriteServiceUnit(name, "x"), 0) << name;
  EXPECT_FALSE(std::ifstream(folder / "units/escape.service").good());
}

TEST_F(HostServices, TheControlProgramGetsEachArgumentAsGivenAndItsAnswerIsTheExitStatus) {
  const std::string odd = "a b;$(touch " + folder.Path() + "/made)";
  EXPECT_EQ(HostRunServiceControl({"start", "--", odd}), 0);
  EXPECT_FALSE(HostServiceUnitActive("Q9S-x.service"));
  std::ofstream(folder / "active-Q9S-x.service") << "";
  EXPECT_TRUE(HostServiceUnitActive("Q9S-x.service"));
  EXPECT_EQ(ReadAll(folder / "calls"),
            "--user\nstart\n--\n" + odd + "\n\n" +
                "--user\n--quiet\nis-active\n--\nQ9S-x.service\n\n"
                "--user\n--quiet\nis-active\n--\nQ9S-x.service\n\n");
  EXPECT_FALSE(std::ifstream(folder / "made").good()) << "no shell read the argument";
  setenv("Q9_SYSTEMCTL", (folder / "missing").c_str(), 1);
  EXPECT_EQ(HostRunServiceControl({"daemon-reload"}), -1);
}

TEST_F(HostServices, TheManagerIsOnlyTheOneThatStartedTheProgram) {
  unsetenv("NOTIFY_SOCKET");
  unsetenv("INVOCATION_ID");
  EXPECT_FALSE(HostStartedByServiceManager());
  setenv("INVOCATION_ID", "0123", 1);
  EXPECT_TRUE(HostStartedByServiceManager());
  unsetenv("INVOCATION_ID");
}

}  // namespace
