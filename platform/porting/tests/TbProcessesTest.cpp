/*
 * Checks the process calls against what the kernel says of this test and of children it starts.
 * One test walks the whole list with TbNextProcess; the others ask TbProcessInfo about a single
 * process, with the process id in the low half of the serial number. The records come from
 * EmptyInfo, since the caller must set the record's length before the call.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/RunningProgram.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbProcesses.h"

namespace {

// Everything but the length is zero, so the name and file pointers are null until a test sets
// them.
TbProcessInfoRec EmptyInfo() {
  TbProcessInfoRec info{};
  info.processInfoLength = sizeof info;
  return info;
}

// A Pascal string: the first byte is the length and the characters follow without a terminating
// zero.
std::string Name(const unsigned char* name) { return std::string(reinterpret_cast<const char*>(name + 1), name[0]); }

TEST(TbProcesses, TheWalkRisesThroughTheProcessIdsAndEndsWithProcNotFound) {
  // The walk starts from no process, and each answer is written over the number it was asked with,
  // so the same variable drives the next step.
  TbProcessSerialNumber process{0, kTbNoProcess};
  uint32_t previous = 0;
  bool sawSelf = false;
  int count = 0;
  TbOSErr result;
  while ((result = TbNextProcess(&process)) == kTbNoErr) {
    EXPECT_GT(process.lowLongOfPSN, previous);
    previous = process.lowLongOfPSN;
    sawSelf |= process.lowLongOfPSN == uint32_t(getpid());
    ++count;
  }
  EXPECT_EQ(result, kTbProcNotFound);
  EXPECT_TRUE(sawSelf) << "the walk passed over this process; " << count << " seen";
  EXPECT_EQ(process.lowLongOfPSN, previous) << "the last answer stays in place";
}

TEST(TbProcesses, InformationOfThisProcess) {
  // One length byte and 31 characters, which is why a longer file name is compared by its first 31
  // below, while the file spec holds it whole.
  unsigned char name[32] = {};
  TbFileSpec spec{};
  TbProcessInfoRec info = EmptyInfo();
  info.processName = name;
  info.processAppSpec = &spec;
  TbProcessSerialNumber self{0, uint32_t(getpid())};
  ASSERT_EQ(TbProcessInfo(&self, &info), kTbNoErr);
  EXPECT_EQ(info.processNumber.lowLongOfPSN, uint32_t(getpid()));
  EXPECT_EQ(info.processLauncher.lowLongOfPSN, uint32_t(getppid()));
  EXPECT_EQ(info.processType, 0u) << "a test program is no program of this system";
  EXPECT_EQ(info.processSignature, 0u);
  EXPECT_GT(info.processSize, 0u);

  char path[4096];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  ASSERT_GT(length, 0);
  std::string file(path, size_t(length));
  std::string base = file.substr(file.rfind('/') + 1);
  EXPECT_EQ(Name(name), base.substr(0, 31));
  EXPECT_EQ(Name(spec.name), base) << "the program's own file";
}

TEST(TbProcesses, TheProgramsOfThisSystemCarryTheirSignatures) {
  struct Case {
    const char* file;
    TbTypeCode creator;
  };
  for (const Case c : {Case{"Q9Client", kTbClientCreator}, Case{"Q9Server", kTbServerCreator}}) {
    RunningProgram program(c.file);
    ASSERT_GT(program.Pid(), 0) << c.file;
    TbProcessInfoRec info = EmptyInfo();
    TbProcessSerialNumber process{0, uint32_t(program.Pid())};
    ASSERT_EQ(TbProcessInfo(&process, &info), kTbNoErr) << c.file;
    EXPECT_EQ(info.processType, kTbApplicationType) << c.file;
    EXPECT_EQ(info.processSignature, c.creator) << c.file;
    EXPECT_EQ(info.processLauncher.lowLongOfPSN, uint32_t(getpid())) << c.file;
  }
}

TEST(TbProcesses, AnEndedProcessAndBadArgumentsAreRefused) {
  pid_t ended = 0;
  {
    RunningProgram program("ended");
    ended = program.Pid();
  }
  ASSERT_GT(ended, 0);
  TbProcessInfoRec info = EmptyInfo();
  TbProcessSerialNumber gone{0, uint32_t(ended)};
  EXPECT_EQ(TbProcessInfo(&gone, &info), kTbProcNotFound) << "the process was reaped";
  TbProcessSerialNumber none{0, kTbNoProcess};
  EXPECT_EQ(TbProcessInfo(&none, &info), kTbProcNotFound);

  TbProcessSerialNumber self{0, uint32_t(getpid())};
  TbProcessInfoRec shortRecord = EmptyInfo();
  // 59 bytes are refused although the process exists.
  shortRecord.processInfoLength = 60 - 1;
  EXPECT_EQ(TbProcessInfo(&self, &shortRecord), kTbParamErr);
  EXPECT_EQ(TbProcessInfo(&self, nullptr), kTbParamErr);
  EXPECT_EQ(TbNextProcess(nullptr), kTbParamErr);
}

}  // namespace
