// CallBackState: the program values that plug-ins read and set through the call-back and that no
// other subsystem owns: the help-tips flag, the two settings whose addresses are handed out, the
// backup flags a plug-in raises for the backup journal, the process mark, and the table of 16-bit
// settings. One record, one accessor, one reset for the test fixtures.
#pragma once

#include <array>
#include <cstdint>

constexpr int16_t kSettingWordCount = 64;

struct CallBackState {
  uint8_t helpTipsEnabled = 1;
  int16_t pictureSetting = 0;   // read by the picture code; its address goes to plug-ins (159)
  int32_t startupSetting = 0;   // set at start-up; its address goes to plug-ins (163)
  int16_t backupRaised = 0;     // the two flags a plug-in raises for the backup journal (114)
  uint8_t backupRaisedByte = 0;
  int16_t processMark = 0;      // -1 once a plug-in marked every process (135)
  std::array<int16_t, kSettingWordCount> settingWords{};
};

CallBackState& TheCallBackState();
void ResetCallBackState();
