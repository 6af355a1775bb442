#include <gtest/gtest.h>

#include "toolbox/streams/ProcessLookups.h"
#include "tests/RunningProgram.h"
#include "platform/porting/TbErrors.h"

namespace {

TbProcessInfoRec InfoOf(const TbProcessSerialNumber& process) {
  TbProcessInfoRec info{};
  info.processInfoLength = sizeof info;
  EXPECT_EQ(TbProcessInfo(&process, &info), kTbNoErr);
  return info;
}

TEST(ProcessLookups, ARunningServerIsFoundBySignatureAndByCreator) {
  RunningProgram server("Q9Server");
  ASSERT_GT(server.Pid(), 0);
  TbProcessSerialNumber bySignature{};
  ASSERT_EQ(FindProcessBySignature(&bySignature, kTbApplicationType, kTbServerCreator), kTbNoErr);
  // Another server may run on the machine: the first one found is the one with the lowest id.
  EXPECT_LE(bySignature.lowLongOfPSN, uint32_t(server.Pid()));
  EXPECT_EQ(InfoOf(bySignature).processSignature, kTbServerCreator);

  // Tests running beside this one start and stop servers of their own, so the two look-ups may
  // meet different ones: each finds a server no younger than ours.
  TbProcessSerialNumber byCreator{};
  ASSERT_EQ(FindProcessByCreator(kTbServerCreator, &byCreator), kTbNoErr);
  EXPECT_LE(byCreator.lowLongOfPSN, uint32_t(server.Pid()));
  EXPECT_EQ(InfoOf(byCreator).processSignature, kTbServerCreator);
}

TEST(ProcessLookups, NoMatchAnswersProcNotFoundAndLeavesTheNumber) {
  TbProcessSerialNumber process{7, 7};
  const TbTypeCode nobody = TbFourCC("zQ9z");
  EXPECT_EQ(FindProcessByCreator(nobody, &process), kTbProcNotFound);
  EXPECT_EQ(FindProcessBySignature(&process, kTbApplicationType, nobody), kTbProcNotFound);
  RunningProgram client("Q9Client");
  ASSERT_GT(client.Pid(), 0);
  EXPECT_EQ(FindProcessBySignature(&process, TbFourCC("TEXT"), kTbClientCreator), kTbProcNotFound)
      << "the type must match too";
  EXPECT_EQ(process.lowLongOfPSN, 7u);
}

}  // namespace
