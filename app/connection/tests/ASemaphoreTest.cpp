#include <cstring>

#include "toolbox/system/SemaphoreRequests.h"
#include "toolbox/system/tests/SchedulerFixture.h"

#include "app/network/NetworkComponents.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/ProgramKind.h"

namespace {

using Semaphores = SchedulerFixture;

const unsigned char* kS = reinterpret_cast<const unsigned char*>("\x01S");

int16_t gRequestCode = 0;
unsigned char gRequestName[32];
TbHandle AnswerOwner(int16_t code, const void* data, int32_t size, int16_t, int16_t) {
  gRequestCode = code;
  // The 0xEE fill makes a request of any size but 32 bytes fail the name checks, since nothing is
  // then copied over it.
  std::memset(gRequestName, 0xEE, sizeof gRequestName);
  if (size == int32_t(sizeof gRequestName)) std::memcpy(gRequestName, data, sizeof gRequestName);
  TbHandle reply = TbNewHandle(2);
  int16_t value = 3;
  std::memcpy(*reply, &value, 2);
  return reply;
}

TEST_F(Semaphores, OtherNamesAreAskedOfTheServerExceptOnTheServer) {
  EXPECT_EQ(SemaphoreStatus(kS), 0) << "no connection: no answer";
  SetServerRequestSender(AnswerOwner);
  EXPECT_EQ(SemaphoreStatus(kS), -3);
  EXPECT_EQ(gRequestCode, kRequestSemaphore);
  EXPECT_EQ(gRequestName[0], 1);
  EXPECT_EQ(gRequestName[1], 'S');
  for (int i = 2; i < 32; ++i) EXPECT_EQ(gRequestName[i], 0) << "byte " << i << " of the name sent";
  SetProgramIsServer(true);
  // The sender is still installed and would give -3, so 0 shows it was not used.
  EXPECT_EQ(SemaphoreStatus(kS), 0);
  SetProgramIsServer(false);
  SetServerRequestSender(nullptr);
}

}  // namespace
