// PortingScreen: a fixture with an empty screen, no queued input, a manual clock, and the porting
// layer as a program finds it after its start: every window, menu and file it leaves is disposed.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/host/HostClock.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "platform/state/ProgramState.h"

class PortingScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    HostClockUseManualTime(true, 1000000000ull);
  }
  void TearDown() override { ResetProgramState(); }
  static TbWindowPtr Window(int16_t left, int16_t top, int16_t width, int16_t height,
                            TbWindowPtr behind = kTbInFrontOfAll, int16_t proc = 0, bool visible = true) {
    TbRect r{top, left, int16_t(top + height), int16_t(left + width)};
    return TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x01W"), visible, proc, behind,
                        true, 0);
  }
  // Takes every pending event of the mask, as "kind:window" words.
  static std::string Drain(uint16_t mask = kTbEveryEvent) {
    std::string out;
    TbEventRecord e;
    for (int guard = 0; guard < 50 && TbOwnGetNextEvent(mask, &e); ++guard) {
      out += std::to_string(e.what);
      if (e.what == kTbActivateEvt) out += (e.modifiers & kTbActiveFlag) ? "+" : "-";
      if (e.what == kTbUpdateEvt || e.what == kTbActivateEvt) {
        out += ":" + std::to_string(e.message);
        if (e.what == kTbUpdateEvt) {
          TbWindowPtr w = TbWindowFromMessage(e.message);
          TbBeginUpdate(w);
          TbEndUpdate(w);
        }
      }
      out += " ";
    }
    return out;
  }
};
