// One copy per user and display: copies started in child processes (as a second program would be)
// meet the lock file of this one and hand their documents over its socket, served at this
// process's wait point; a copy killed with -9 leaves its lock and its socket to the next copy; a
// copy on another display or of another user runs beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/ProgramInstance.h"
#include "platform/host/HostWaitPoint.h"
#include "tests/TempFolder.h"

namespace {

// Only this process's list is filled: a forked child works on its own copy of the memory, and the
// children pass nullptr in place of Keep.
std::vector<std::string> gHanded;
void Keep(const std::string& document) { gHanded.push_back(document); }

constexpr int kHandOverWait = 5000;

// A child that tries to take the instance; its exit code tells the role it got (1 first, 2
// handed over and taken, 3 handed over and not taken, 4 unchecked).
pid_t StartCopy(const std::string& folder, const std::string& document, bool stayFirst = false,
                const std::string& name = "Q9Client") {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  std::string failure;
  const InstanceRole role = TakeProgramInstance(folder, name, document, nullptr, kHandOverWait, &failure);
  if (role == InstanceRole::kFirst && stayFirst) pause();  // killed by the test
  // The failure text splits a hand-over: empty gives 2, anything else 3. _exit ends the child
  // here, without returning into the parent's test body or running the destructors and exit
  // handlers it inherited.
  _exit(role == InstanceRole::kFirst ? 1 : role == InstanceRole::kUnchecked ? 4 : failure.empty() ? 2 : 3);
}

// This process's wait point runs until the child has ended: its exit code, -1 past the bound.
int ServeUntilEnded(pid_t pid) {
  // The first copy answers only while this process runs its wait point, so a blocking waitpid
  // would leave the child waiting for an answer that cannot come. The loop therefore alternates
  // between serving and a WNOHANG look at the child. A child ended by a signal gives -1 too.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    HostWaitForDescriptors(20'000'000);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  kill(pid, SIGKILL);
  // The killed child is reaped here, so that it does not stay a zombie through the later tests.
  waitpid(pid, nullptr, 0);
  return -1;
}

class ProgramInstanceTest : public ::testing::Test {
 protected:
  // The list outlives the fixture, and a leftover entry would spoil the counts of the next test.
  void TearDown() override { gHanded.clear(); }
  TempFolder folder;
};

TEST_F(ProgramInstanceTest, ASecondCopyHandsItsDocumentToTheFirstAndEnds) {
  std::string failure;
  ASSERT_EQ(TakeProgramInstance(folder.Path(), "Q9Client", "", Keep, kHandOverWait, &failure), InstanceRole::kFirst)
      << failure;
  EXPECT_EQ(failure, "");
  struct stat info;
  ASSERT_EQ(stat((folder / "Q9Client.socket").c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the socket is the user's only";
  ASSERT_EQ(stat((folder / "Q9Client.lock").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // An ordinary path, an empty document, which must still reach Keep as an entry of its own, and a
  // document of exactly the longest length allowed.
  const std::string documents[] = {"/home/someone/Demo.Q9B", "", std::string(kInstanceDocumentLimit, 'd')};
  for (const std::string& document : documents) {
    EXPECT_EQ(ServeUntilEnded(StartCopy(folder.Path(), document)), 2) << "handed over and taken";
  }
  ASSERT_EQ(gHanded.size(), 3u);
  EXPECT_EQ(gHanded[0], documents[0]);
  EXPECT_EQ(gHanded[1], "");
  EXPECT_EQ(gHanded[2], documents[2]);
}

TEST_F(ProgramInstanceTest, APeerThatSendsTooLongALengthOrNothingIsDroppedAndTheNextIsServed) {
  std::string failure;
  ASSERT_EQ(TakeProgramInstance(folder.Path(), "Q9Client", "", Keep, kHandOverWait, &failure), InstanceRole::kFirst);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, (folder / "Q9Client.socket").c_str());
  const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
  const int liar = socket(AF_UNIX, SOCK_STREAM, 0);
  // A stream connect on a local socket completes once it is queued at the listener, so both peers
  // can connect from this thread before the wait point has run.
  ASSERT_EQ(connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(connect(liar, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Four bytes of length, huge in either byte order, with a single byte of text behind them.
  const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F, 'x'};
  ASSERT_EQ(send(liar, huge, sizeof huge, 0), ssize_t(sizeof huge));
  EXPECT_EQ(ServeUntilEnded(StartCopy(folder.Path(), "/tmp/next.Q9B")), 2) << "the silent peer blocks nobody";
  uint8_t answer = 9;
  // A recv of 0 means the other end closed with nothing left to read; the 9 in answer is no reply,
  // just a start value.
  EXPECT_EQ(recv(liar, &answer, 1, 0), 0) << "the first copy closed the peer without an answer";
  ASSERT_EQ(gHanded.size(), 1u);
  EXPECT_EQ(gHanded[0], "/tmp/next.Q9B");
  close(silent);
  close(liar);
}

TEST_F(ProgramInstanceTest, TheLockOfACopyKilledWithNineIsTakenOver) {
  // This child stops in pause() after taking the lock, so it never serves its socket.
  const pid_t first = StartCopy(folder.Path(), "", true);
  // The first copy holds the lock once its socket is there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  struct stat info;
  while (stat((folder / "Q9Client.socket").c_str(), &info) != 0 && std::chrono::steady_clock::now() < deadline)
    HostWaitForDescriptors(10'000'000);
  ASSERT_EQ(stat((folder / "Q9Client.socket").c_str(), &info), 0);
  std::string failure;
  // The paused copy cannot answer, so the short wait runs out. The role is still kHandedOver,
  // since the lock is held, and only the failure text tells that the document was not taken.
  EXPECT_EQ(TakeProgramInstance(folder.Path(), "Q9Client", "", Keep, 200, &failure), InstanceRole::kHandedOver)
      << "the living first copy keeps its place even when it does not answer in time";
  EXPECT_NE(failure, "");
  kill(first, SIGKILL);
  // Once the child is reaped, the kernel has closed its descriptors, while SIGKILL gave it no
  // chance to remove its files.
  waitpid(first, nullptr, 0);
  // The string is reused to read the lock file, which holds the owner's process id in decimal.
  std::ifstream(folder / "Q9Client.lock") >> failure;
  EXPECT_EQ(failure, std::to_string(first)) << "the dead copy's lock file and socket are left behind";

  // The process id is still in failure here, so the check for an empty text below also proves that
  // a successful take clears it.
  ASSERT_EQ(TakeProgramInstance(folder.Path(), "Q9Client", "", Keep, kHandOverWait, &failure), InstanceRole::kFirst)
      << failure;
  EXPECT_EQ(failure, "") << "the stale socket is replaced";
  EXPECT_EQ(ServeUntilEnded(StartCopy(folder.Path(), "/tmp/after.Q9B")), 2);
  ASSERT_EQ(gHanded.size(), 1u);
  EXPECT_EQ(gHanded[0], "/tmp/after.Q9B");
}

TEST_F(ProgramInstanceTest, AFolderWithoutRoomForTheLockRunsTheCopyUnchecked) {
  std::string failure;
  EXPECT_EQ(TakeProgramInstance(folder / "missing", "Q9Client", "", Keep, kHandOverWait, &failure),
            InstanceRole::kUnchecked);
  EXPECT_NE(failure, "");
}

TEST_F(ProgramInstanceTest, TheNameOfACopyTellsItsDisplay) {
  // The screen number after the last dot is dropped, as in ":10.1" to ":10", but dots elsewhere
  // stay. The name becomes part of a file name, so slashes, blanks and the like turn into
  // underscores; otherwise "../x/:3" would point out of the folder.
  struct Case {
    const char* display;
    const char* name;
  } cases[] = {
      {":0", "Q9Client@:0"},           {":0.0", "Q9Client@:0"},
      {":10.1", "Q9Client@:10"},       {"localhost:2.0", "Q9Client@localhost:2"},
      {"wayland-0", "Q9Client@wayland-0"}, {"", "Q9Client@none"},
      {"../x/:3", "Q9Client@.._x_:3"}, {"a b*", "Q9Client@a_b_"},
  };
  for (const Case& c : cases) EXPECT_EQ(InstanceNameForDisplay("Q9Client", c.display), c.name) << c.display;
}

TEST_F(ProgramInstanceTest, TheCopiesFolderIsTheUsersAlone) {
  const std::string own = folder / "runtime";
  const std::string open = folder / "open";
  ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
  ASSERT_EQ(mkdir(open.c_str(), 0755), 0);
  // The fallback folder carries the effective user id, so user 1000 gets "q9-1000".
  const std::string mine = folder / ("q9-" + std::to_string(geteuid()));
  // The second case creates the fallback folder, and the two after it must accept the one that
  // already exists.
  struct Case {
    const char* what;
    std::string runtime;
    std::string expected;
  } cases[] = {
      {"the session's runtime folder", own, own},
      {"a runtime folder open to others is passed over", open, mine},
      {"no runtime folder", "", mine},
      {"a relative runtime folder is passed over", "runtime", mine},
  };
  for (const Case& c : cases) {
    std::string made, failure;
    ASSERT_TRUE(UserInstanceFolder(c.runtime, folder.Path(), &made, &failure)) << c.what << ": " << failure;
    EXPECT_EQ(made, c.expected) << c.what;
    struct stat info {};
    // lstat does not follow a link, so the mode checked is that of the entry itself.
    ASSERT_EQ(lstat(made.c_str(), &info), 0) << c.what;
    EXPECT_EQ(info.st_mode & 0777, 0700u) << c.what;
  }
  // The order matters: the first case loosens the fallback folder left by the loop above, and each
  // later one replaces what its predecessor left.
  struct Refused {
    const char* what;
    std::function<void()> prepare;
  } refused[] = {
      {"one open to others", [&] { ASSERT_EQ(chmod(mine.c_str(), 0755), 0); }},
      {"a link to a folder of the user's own", [&] {
         std::filesystem::remove_all(mine);
         ASSERT_EQ(symlink(own.c_str(), mine.c_str()), 0);
       }},
      {"a file", [&] {
         // remove_all deletes the link itself and leaves the folder it points to alone.
         std::filesystem::remove_all(mine);
         std::ofstream(mine) << "x";
       }},
  };
  for (const Refused& r : refused) {
    r.prepare();
    std::string made, failure;
    EXPECT_FALSE(UserInstanceFolder("", folder.Path(), &made, &failure)) << r.what;
    EXPECT_NE(failure, "") << r.what;
  }
}

TEST_F(ProgramInstanceTest, ACopyOnAnotherDisplayRunsBesideTheFirst) {
  std::string failure;
  ASSERT_EQ(TakeProgramInstance(folder.Path(), InstanceNameForDisplay("Q9Client", ":1"), "", Keep, kHandOverWait,
                                &failure),
            InstanceRole::kFirst)
      << failure;
  // The roles are StartCopy's exit codes. ":1.0" and ":1" both give "Q9Client@:1", the first
  // copy's name, and so hand over; ":2" and "wayland-1" give names of their own and become first
  // copies.
  struct Case {
    const char* display;
    int role;
  } cases[] = {{":2", 1}, {":1.0", 2}, {":1", 2}, {"wayland-1", 1}};
  for (const Case& c : cases)
    EXPECT_EQ(ServeUntilEnded(StartCopy(folder.Path(), "", false, InstanceNameForDisplay("Q9Client", c.display))),
              c.role)
        << c.display;
  EXPECT_EQ(gHanded.size(), 2u) << "the copies on the first one's display handed over";
}

// Another user on the same display finds a folder of its own, and runs beside the first copy.
TEST_F(ProgramInstanceTest, ACopyOfAnotherUserRunsBesideTheFirst) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can start a copy as another user";
  const std::string shared = folder / "tmp";
  ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
  // mkdir's mode is cut by the umask, so chmod sets it in full: everyone may create entries, and
  // the sticky bit keeps users from removing each other's.
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  // The other user must be able to pass through the temporary folder to reach the shared one.
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  std::string mine, failure;
  ASSERT_TRUE(UserInstanceFolder("", shared, &mine, &failure)) << failure;
  const std::string name = InstanceNameForDisplay("Q9Client", ":1");
  ASSERT_EQ(TakeProgramInstance(mine, name, "", Keep, kHandOverWait, &failure), InstanceRole::kFirst) << failure;
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first, because after setuid the process no longer has the right to change it.
    // Codes 5 and 6 keep a failed setup apart from the roles.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(5);
    std::string theirs, why;
    if (!UserInstanceFolder("", shared, &theirs, &why) || theirs == mine) _exit(6);
    const InstanceRole role = TakeProgramInstance(theirs, name, "", nullptr, kHandOverWait, &why);
    _exit(role == InstanceRole::kFirst ? 1 : 2);
  }
  EXPECT_EQ(ServeUntilEnded(pid), 1) << "the other user's copy is a first copy of its own";
  EXPECT_TRUE(gHanded.empty());
  // Another user's folder of the same name is not taken for this user's.
  struct stat info {};
  ASSERT_EQ(stat((shared + "/q9-65534").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
}

}  // namespace
