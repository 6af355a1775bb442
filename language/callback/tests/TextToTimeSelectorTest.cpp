// The language's reading of a text as a time, which owning time values ask for when they are set
// from text.
#include <gtest/gtest.h>

#include "tests/StringTestUtil.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/tests/AppStringsFixture.h"

namespace {

class TextValues : public AppStringsFixture {};

TEST_F(TextValues, CallerStorageHourReadsSecondsOwningHourReadsATime) {
  int32_t seconds = 0;
  VHourInMem inMem(&seconds, false);
  inMem.FromString(Make<VText>(u"90.7"));
  EXPECT_EQ(seconds, 90);
  VHour owning;
  owning.FromString(Make<VText>(u"01:30:00"));
  EXPECT_EQ(owning.GetLong(), 5400);
  owning.SetNull(true);
  VText null;
  null.SetNull(true);
  owning.FromString(null);
  EXPECT_FALSE(owning.IsNull()) << "the owning time is not null whatever the string's flag";
}

}  // namespace
