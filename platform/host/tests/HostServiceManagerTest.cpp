// The service manager's layer against a unit folder of the test's own and a control program that
// records its arguments: the user's own manager is never touched.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/host/HostServiceManager.h"
#include "tests/FakeServiceManager.h"
#include "tests/TempFolder.h"

namespace {

// Each test gets a temporary folder with a fake manager in it, and a unit folder that does not
// exist yet, so the first write has to create it.
class HostServices : public ::testing::Test {
 protected:
  void SetUp() override {
    // A unit folder whose parents are missing too.
    units = fake.units + "/sub";
    // The last argument replaces a value already in the environment, so the calls in the test body
    // use this deeper folder.
    setenv("Q9_SERVICE_UNIT_FOLDER", units.c_str(), 1);
  }
  TempFolder folder;
  // Built from the folder's path, so it has to stay declared after the folder: members are
  // constructed in declaration order.
  FakeServiceManager fake{folder.Path()};
  std::string units;
};

TEST_F(HostServices, AUnitIsWrittenOwnerOnlyInTheFolderTheSettingNamesAndReplacedWhole) {
  EXPECT_EQ(HostServiceUnitFolder(), units + "/");
  ASSERT_EQ(HostWriteServiceUnit("Q9S-a.service", "first text, longer than the second\n"), 0);
  // The shorter text goes second on purpose: an overwrite without truncation would leave the tail
  // of the first behind it.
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
  // Failures come back as the errno value itself, so a second delete is told apart from other
  // errors.
  EXPECT_EQ(HostDeleteServiceUnit("Q9S-a.service"), ENOENT);
  EXPECT_FALSE(HostReadServiceUnit("Q9S-a.service", &text));
}

TEST_F(HostServices, AUnitNameNeverReachesAnotherFolder) {
  for (const char* name : {"../escape.service", "a/b.service", "..", "."})
    EXPECT_NE(HostWriteServiceUnit(name, "x"), 0) << name;
  // The unit folder is one level below fake.units, so this is where the first name would have
  // landed.
  EXPECT_FALSE(std::ifstream(fake.units + "/escape.service").good());
}

TEST_F(HostServices, TheControlProgramGetsEachArgumentAsGivenAndItsAnswerIsTheExitStatus) {
  // A shell would split this at the semicolon and run the touch, creating the file looked for
  // below.
  const std::string odd = "a b;$(touch " + folder.Path() + "/made)";
  EXPECT_EQ(HostRunServiceControl({"start", "--", odd}), 0);
  EXPECT_FALSE(HostServiceUnitActive("Q9S-x.service"));
  fake.SetActive("Q9S-x.service", true);
  EXPECT_TRUE(HostServiceUnitActive("Q9S-x.service"));
  // The fake records one argument per line and an empty line after each call. The "--" ends the
  // options, so a name starting with a dash is still taken as a name.
  EXPECT_EQ(fake.Calls(),
            "--user\nstart\n--\n" + odd + "\n\n" +
                "--user\n--quiet\nis-active\n--\nQ9S-x.service\n\n"
                "--user\n--quiet\nis-active\n--\nQ9S-x.service\n\n");
  EXPECT_FALSE(std::ifstream(folder / "made").good()) << "no shell read the argument";
  // A program that cannot be started gives -1, which no exit status can be.
  setenv("Q9_SYSTEMCTL", (folder / "missing").c_str(), 1);
  EXPECT_EQ(HostRunServiceControl({"daemon-reload"}), -1);
}

TEST_F(HostServices, TheManagerIsOnlyTheOneThatStartedTheProgram) {
  // The test run may itself have been started by a service manager, so both variables are cleared
  // first.
  unsetenv("NOTIFY_SOCKET");
  unsetenv("INVOCATION_ID");
  EXPECT_FALSE(HostStartedByServiceManager());
  setenv("INVOCATION_ID", "0123", 1);
  EXPECT_TRUE(HostStartedByServiceManager());
  unsetenv("INVOCATION_ID");
}

}  // namespace
