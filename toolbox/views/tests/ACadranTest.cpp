// The screen gauge: opened with its message and total, shown at most once per update interval,
// closed with the gauge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/HostClock.h"
#include "toolbox/views/ACadran.h"

namespace {

std::vector<std::string> gDrawn;

const GaugeWindowPainter kRecording{
    [](int16_t message, int32_t total) {
      gDrawn.push_back("open " + std::to_string(message) + " " + std::to_string(total));
    },
    [](int32_t position) { gDrawn.push_back("show " + std::to_string(position)); },
    [] { gDrawn.push_back("close"); }};

void AdvanceTicks(uint32_t ticks) { HostClockAdvance((uint64_t(ticks) * 1000000000ull + 59) / 60); }

TEST(ACadranTest, TheScreenGaugeShowsAtMostOncePerInterval) {
  HostClockUseManualTime(true, 1000000000ull);
  gDrawn.clear();
  {
    ACadran_Ecran gauge(kRecording, 22, 100, ACadran::kDefaultUpdateTicks);
    gauge.SetPosition(10, 100);  // within the first interval
    AdvanceTicks(30);
    gauge.SetPosition(20, 100);
    AdvanceTicks(10);
    gauge.SetPosition(30, 100);
    EXPECT_EQ(gauge.Position(), 30);
  }
  {
    ACadran_Ecran every(kRecording, 7, 3, 0);
    every.SetPosition(1, 3);
    every.SetPosition(2, 3);
  }
  HostClockUseManualTime(false);
  EXPECT_EQ(gDrawn, (std::vector<std::string>{"open 22 100", "show 20", "close", "open 7 3", "show 1", "show 2",
                                               "close"}));
}

}  // namespace
