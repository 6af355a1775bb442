// The system's alert when no engine has installed its entry: the alert has no service and nothing
// is shown.
#include <gtest/gtest.h>

#include "platform/porting/TbWindows.h"
#include "tests/AlertWatch.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VText.h"

namespace {

TEST(SystemAlert, WithoutAnEngineNothingIsShown) {
  AlertWatch watch;
  VText text;
  text.FromCString("Record locked", kCharSetMac);
  VSystem::ShowAlert(text);
  EXPECT_EQ(AlertWatch::Calls(), 0);
  EXPECT_EQ(TbGetWindowList(), nullptr);
}

}  // namespace
