// The network components' time-out that the server sets at its start: the program's 'tim!' 0 in
// seconds, 2 without it, in ticks.
#include <gtest/gtest.h>

#include <cstring>

#include "app/network/NetworkOptions.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/shell/ServerProgram.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"

namespace {

TEST(NetworkTimeOut, TheProgramsSettingInSecondsOrElseTwoBecomeTicks) {
  SetNetworkTimeOut();
  EXPECT_EQ(GetNetworkOption(kNetOptionTimeOut), 120) << "no 'tim!' 0: 2 seconds";

  TempFolder folder;
  const int16_t saved = TbCurResFile();
  const int16_t ref = CreateOpenResFile(folder / "Settings.rsr");
  ASSERT_NE(ref, -1);
  TbUseResFile(ref);
  const int32_t seconds = 30;
  TbHandle h = TbNewHandle(sizeof seconds);
  std::memcpy(*h, &seconds, sizeof seconds);
  TbAddResource(h, TbFourCC("tim!"), 0, reinterpret_cast<const unsigned char*>("\0"));
  SetNetworkTimeOut();
  EXPECT_EQ(GetNetworkOption(kNetOptionTimeOut), 1800);
  TbCloseResFile(ref);
  TbUseResFile(saved);
}

}  // namespace
