// Updates of resource files as the file system sees them: the file keeps its identity and what it
// carries, and a writer killed at any moment, or stopped by a failed write, leaves a file that
// opens with every resource whole in the state of one update.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TestResourceFiles.h"

namespace {

constexpr TbTypeCode kState = TbFourCC("Stat");
constexpr int16_t kResources = 6;
constexpr int kTrials = 60;

// The bytes of resource id in the state of one update: the update's number first, then a length
// that changes from update to update, so that the file grows and shrinks.
std::string StateOf(uint32_t update, int16_t id) {
  std::string text = std::to_string(update) + "/" + std::to_string(id) + ":";
  // From 500 to 9499 letters. Update 1 of resource 1 gives 500 + 112648 % 9000 = 5148, all of them
  // the letter c.
  const size_t length = 500 + (update * 7919u + uint32_t(id) * 104729u) % 9000u;
  text.append(length, char('a' + (update + uint32_t(id)) % 26));
  return text;
}

TbFileSpec SpecOf(const std::string& path) {
  TbFileSpec spec{};
  TbPathToFileSpec(path.c_str(), &spec);
  return spec;
}

// The handle is followed again after the resize, because changing the size may move the block.
void PutState(int16_t id, uint32_t update, TbHandle h) {
  const std::string bytes = StateOf(update, id);
  TbSetHandleSize(h, int32_t(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
}

// Gives every resource of the current file the state of that update.
bool ChangeAll(uint32_t update) {
  for (int16_t id = 1; id <= kResources; ++id) {
    TbHandle h = TbGet1Resource(kState, id);
    if (!h) return false;
    PutState(id, update, h);
    TbChangedResource(h);
  }
  return true;
}

void CreateInState(const std::string& path, uint32_t update) {
  int16_t refNum = CreateOpenResFile(path);
  ASSERT_NE(refNum, -1);
  for (int16_t id = 1; id <= kResources; ++id) {
    // Once added, the handle belongs to the resource file and is not disposed of here.
    TbHandle h = TbNewHandle(0);
    PutState(id, update, h);
    TbAddResource(h, kState, id, nullptr);
  }
  // Closing writes the resources out, so the error is asked for after it.
  TbCloseResFile(refNum);
  ASSERT_EQ(TbResError(), kTbNoErr);
}

// Opens the file and reads every resource back: empty when each is whole and all are of one update
// (answered in found), else what is wrong.
std::string ReadBack(const std::string& path, uint32_t* found) {
  const TbFileSpec spec = SpecOf(path);
  const int16_t refNum = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  if (refNum == -1) return "the file does not open: " + std::to_string(TbResError());
  std::string fault;
  for (int16_t id = 1; id <= kResources && fault.empty(); ++id) {
    TbHandle h = TbGet1Resource(kState, id);
    if (!h) {
      fault = "resource " + std::to_string(id) + " is missing";
      break;
    }
    // Copied with its length, since the bytes in a handle have no terminating zero. strtoul then
    // stops at the slash after the update's number.
    const std::string bytes(*h, size_t(TbGetHandleSize(h)));
    const uint32_t update = uint32_t(std::strtoul(bytes.c_str(), nullptr, 10));
    if (id == 1) *found = update;
    if (update != *found) fault = "resource " + std::to_string(id) + " is of update " + std::to_string(update);
    else if (bytes != StateOf(update, id)) fault = "resource " + std::to_string(id) + " is not whole";
  }
  TbCloseResFile(refNum);
  return fault;
}

// The child's work: updates the file again and again, reporting each update done; never returns.
[[noreturn]] void UpdateForever(const std::string& path, uint32_t from, int reports) {
  const TbFileSpec spec = SpecOf(path);
  const int16_t refNum = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  // Each way to stop has its own exit code, 3 to 6, which the parent prints. _exit leaves without
  // running the test program's own cleanup in the child.
  if (refNum == -1) _exit(3);
  for (uint32_t update = from + 1;; ++update) {
    if (!ChangeAll(update)) _exit(4);
    TbUpdateResFile(refNum);
    if (TbResError() != kTbNoErr) _exit(5);
    // Reported only after the update is done, so a kill between the two leaves the file one update
    // ahead of the last report.
    if (write(reports, &update, sizeof update) != ssize_t(sizeof update)) _exit(6);
  }
}

// The next update the child reports, waiting at most ten seconds; false at the end of the reports.
bool NextReport(int reports, uint32_t* update) {
  pollfd ready{reports, POLLIN, 0};
  // poll also answers 1 when the writing end is closed. The read then gets 0 bytes, and this
  // returns false with update unchanged.
  if (poll(&ready, 1, 10000) != 1) return false;
  return read(reports, update, sizeof *update) == ssize_t(sizeof *update);
}

std::string Attribute(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
  // A missing attribute and one longer than the buffer both give the empty string.
  return size < 0 ? std::string() : std::string(value, size_t(size));
}

// Tries it on a file of its own, since support depends on the file system that holds the folder.
bool HasExtendedAttributes(const std::string& folder) {
  const std::string probe = folder + "/probe";
  std::ofstream{probe};
  return setxattr(probe.c_str(), "user.q9.probe", "x", 1, 0) == 0;
}

// Where the header puts the areas, against the file's size.
std::string Layout(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  if (bytes.size() < 16) return "no header";
  // Reads a big-endian 32-bit number. The header has four of them: where the data and the map
  // start, then the length of each.
  auto at = [&](size_t i) {
    uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) v = (v << 8) | uint8_t(bytes[i + k]);
    return v;
  };
  if (at(0) != 256) return "data at " + std::to_string(at(0));
  // Added in 64 bits so that damaged offsets cannot wrap round to a matching size.
  if (uint64_t(at(4)) + at(12) != bytes.size()) return "the map ends before the file's " + std::to_string(bytes.size()) + " bytes";
  return "data at 256, the map last";
}

constexpr char kAccessListAttribute[] = "system.posix_acl_access";

// An access list in the kernel's form: the owner reads and writes, user 1234 and the group read.
std::string AccessList() {
  // 2 + 2 + 4 bytes without padding, so an entry can be appended as it lies in memory. The list
  // comes to 4 + 5 * 8 = 44 bytes.
  struct Entry {
    uint16_t tag, permissions;
    uint32_t id;
  };
  const Entry kEntries[] = {{0x01, 6, 0xFFFFFFFF}, {0x02, 4, 1234}, {0x04, 4, 0xFFFFFFFF},
                            {0x10, 4, 0xFFFFFFFF}, {0x20, 0, 0xFFFFFFFF}};
  const uint32_t version = 2;
  std::string bytes(reinterpret_cast<const char*>(&version), 4);
  for (const Entry& e : kEntries) bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
  return bytes;
}

class ResourceFileUpdate : public ::testing::Test {
 protected:
  TempFolder fFolder;
};

TEST_F(ResourceFileUpdate, AnUpdateKeepsTheFilesIdentity) {
  if (!HasExtendedAttributes(fFolder.Path())) GTEST_SKIP() << "no extended attributes here";
  const std::string path = fFolder / "Kept.rsr";
  CreateInState(path, 1);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_EQ(setxattr(path.c_str(), "user.q9.note", "kept", 4, 0), 0);
  const std::string acl = AccessList();
  // Not every file system takes access lists, so the list is compared later only if it was set.
  // Its 6, 4 and 0 for owner, group and others agree with mode 0640, so the mode check holds
  // either way.
  const bool withAcl = setxattr(path.c_str(), kAccessListAttribute, acl.data(), acl.size(), 0) == 0;
  // A second name for the same file. An update that wrote a new file and renamed it over the first
  // would leave this name on the old contents.
  ASSERT_EQ(link(path.c_str(), (fFolder / "Alias.rsr").c_str()), 0);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);

  const TbFileSpec spec = SpecOf(path);
  const int16_t refNum = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_NE(refNum, -1);
  ASSERT_TRUE(ChangeAll(2));
  TbUpdateResFile(refNum);
  EXPECT_EQ(TbResError(), kTbNoErr);
  TbCloseResFile(refNum);

  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced by another";
  EXPECT_EQ(after.st_nlink, 2u) << "the hard link no longer shares the file";
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(Attribute(path, "user.q9.note"), "kept");
  if (withAcl) {
    EXPECT_EQ(Attribute(path, kAccessListAttribute), acl) << "the access list was lost";
  }
  uint32_t found = 0;
  EXPECT_EQ(ReadBack(fFolder / "Alias.rsr", &found), "");
  EXPECT_EQ(found, 2u) << "the link sees the update";
  EXPECT_EQ(Layout(path), "data at 256, the map last") << "something of the update was left over";
}

TEST_F(ResourceFileUpdate, AFileIsCreatedWithTheTypeAndCreatorGiven) {
  if (!HasExtendedAttributes(fFolder.Path())) GTEST_SKIP() << "no extended attributes here";
  struct Case {
    const char* name;
    bool resourceFile;
    TbTypeCode creator, fileType;
    const char* record;  // bytes 16 to 23 of the record, null for no record
  };
  const Case kCases[] = {
      {"Typed.rsr", true, TbFourCC("Q9+6"), TbFourCC("rsrc"), "rsrcQ9+6"},
      {"Typed.dat", false, TbFourCC("Q9+6"), TbFourCC("Q9s6"), "Q9s6Q9+6"},
      {"Plain.rsr", true, 0, 0, nullptr},
      {"Plain.dat", false, 0, 0, nullptr},
  };
  for (const Case& c : kCases) {
    const std::string path = fFolder / c.name;
    const TbFileSpec spec = SpecOf(path);
    if (c.resourceFile) {
      TbCreateResFileSpec(&spec, c.creator, c.fileType, 0);
      EXPECT_EQ(TbResError(), kTbNoErr) << c.name;
    } else {
      EXPECT_EQ(TbCreateFileSpec(&spec, c.creator, c.fileType, 0), kTbNoErr) << c.name;
    }
    const std::string record = Attribute(path, kTbAfpInfoAttribute);
    // Starting at 1 shows that both are set to 0 for a file without a record, even though the call
    // returns false.
    TbTypeCode type = 1, creator = 1;
    EXPECT_EQ(TbReadTypeAndCreator(path, &type, &creator), c.record != nullptr) << c.name;
    EXPECT_EQ(type, c.fileType) << c.name << ": the type read back";
    EXPECT_EQ(creator, c.creator) << c.name << ": the creator read back";
    if (!c.record) {
      EXPECT_EQ(record, "") << c.name << ": no record without a type and a creator";
      continue;
    }
    ASSERT_EQ(record.size(), size_t(kTbAfpInfoSize)) << c.name;
    // The length is given because the zero byte would otherwise end the string after three
    // letters.
    EXPECT_EQ(record.substr(0, 4), std::string("AFP\0", 4)) << c.name;
    EXPECT_EQ(record.substr(16, 8), c.record) << c.name;
    EXPECT_EQ(uint8_t(record[kTbAfpInfoProDosOffset]), kTbAfpInfoProDosMark) << c.name;
  }
}

TEST_F(ResourceFileUpdate, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewState) {
  const std::string path = fFolder / "Killed.rsr";
  CreateInState(path, 0);

  // How long one update takes here: the kills fall anywhere within it.
  const TbFileSpec spec = SpecOf(path);
  int16_t refNum = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
  ASSERT_NE(refNum, -1);
  const auto start = std::chrono::steady_clock::now();
  for (uint32_t update = 1; update <= 4; ++update) {
    ASSERT_TRUE(ChangeAll(update));
    TbUpdateResFile(refNum);
  }
  // The average of four updates, the upper limit for the random delay before a kill.
  const auto perUpdate = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 4;
  TbCloseResFile(refNum);
  uint32_t state = 4;

  // A fixed seed repeats the same waits in every run, though where a kill lands still depends on
  // the machine.
  std::mt19937 random(20240611);
  for (int trial = 0; trial < kTrials; ++trial) {
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(reports[0]);
      UpdateForever(path, state, reports[1]);
    }
    // The parent must close its writing end, or the pipe would never reach its end after the child
    // dies.
    close(reports[1]);
    uint32_t reported = state;
    // One to three reports first, so the child is known to be in its loop when the delay begins.
    const int waitFor = 1 + int(random() % 3);
    for (int k = 0; k < waitFor; ++k) ASSERT_TRUE(NextReport(reports[0], &reported)) << "trial " << trial;
    // The added 1 lets the delay reach a full update and keeps the divisor from being 0.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % uint64_t(perUpdate.count() + 1)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Reports written before the kill are still in the pipe. Reading them to the end leaves the
    // last one in reported.
    while (NextReport(reports[0], &reported)) {
    }
    close(reports[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "trial " << trial << ": the writer stopped by itself, " << WEXITSTATUS(status);

    uint32_t found = 0;
    ASSERT_EQ(ReadBack(path, &found), "") << "trial " << trial;
    // If 7 was the last report, the file may hold 7, or 8 when the kill came after update 8 took
    // effect but before its report. Anything else is a lost or an unfinished update.
    EXPECT_TRUE(found == reported || found == reported + 1)
        << "trial " << trial << ": update " << found << " after update " << reported << " was reported";
    // The next child goes on from what the file really holds, so any damage would carry into later
    // trials.
    state = found;
  }
}

TEST_F(ResourceFileUpdate, AFailedWriteLeavesTheOldStateAndTheOldSize) {
  const std::string path = fFolder / "Full.rsr";
  CreateInState(path, 1);
  struct stat before;
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The volume is full, as far as this process can tell.
    signal(SIGXFSZ, SIG_IGN);
    // The file may be rewritten within its size but not grow. State 2 has 29337 letters against
    // 26823 in state 1, so it cannot fit. The limit is the child's alone and leaves the parent
    // free to read and compare.
    const rlimit limit{rlim_t(before.st_size), rlim_t(before.st_size)};
    setrlimit(RLIMIT_FSIZE, &limit);
    const TbFileSpec spec = SpecOf(path);
    const int16_t refNum = TbOpenResFileSpec(&spec, kTbFsRdWrPerm);
    if (refNum == -1 || !ChangeAll(2)) _exit(3);
    TbUpdateResFile(refNum);
    // Turned round on purpose: 0 says that the update reported an error, 4 that it claimed
    // success, and 3 above that it never got so far.
    _exit(TbResError() == kTbNoErr ? 4 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the update did not fail";
  uint32_t found = 0;
  EXPECT_EQ(ReadBack(path, &found), "");
  EXPECT_EQ(found, 1u);
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_size, before.st_size) << "what was written of the failed update is given back";
}

}  // namespace
