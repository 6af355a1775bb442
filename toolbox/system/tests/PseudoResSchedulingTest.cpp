/*
 * Writes a resource copy into an open file, lets one event step under the manual clock save it,
 * and reopens the file to find the copy.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/HostClock.h"
#include "toolbox/streams/tests/PseudoResFixture.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

const TbTypeCode kForm = kTypeForm;

// The scheduler's periodic step updates the files once a copy was written into one of them.
TEST_F(PseudoResFrontEnd, TheSchedulerUpdatesFilesThatTookWrittenCopies) {
  const int16_t cache = Create("cache.q9b");
  ASSERT_NE(cache, 0);
  CPseudoResFile* file = gPseudoResManager->FileOfRef(cache);
  TbHandle source = Data("copied");
  ASSERT_TRUE(file->AddResourceCopy(source, kForm, 8, 0));
  // The source goes at once, so the file must hold a copy of its own.
  TbDisposeHandle(source);
  EXPECT_TRUE(PseudoResWritten);
  HostClockUseManualTime(true, 1000000000ull);
  DatabaseOpenFlag = 1;
  // At about 60 ticks a second, 11 seconds make about 660.
  HostClockAdvance(11ull * 1000000000ull);  // more than 600 ticks
  FetchAndRouteEvent(0);
  DatabaseOpenFlag = 0;
  HostClockUseManualTime(false);
  EXPECT_FALSE(PseudoResWritten);
  ASSERT_TRUE(ClosePseudoResFile(cache, false));
  const TbFileSpec spec = Spec("cache.q9b");
  // Opened afresh, so the text must come from the file itself.
  ASSERT_NE(OpenPseudoResFile(&spec, true), 0);
  EXPECT_EQ(Text(GetPseudoResource(kForm, 8, false)), "copied") << "the map reached the file";
}

}  // namespace
