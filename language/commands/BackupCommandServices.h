// BackupCommandServices: the backup commands reach the backup subsystem above the language through
// this table: the backup run by a method on the server (887) and the facts of the backups (888, 889),
// which the server answers from its own state and a client asks of the server. Without the
// subsystem there is no backup to run or tell of, and the commands raise "not available" rather
// than answer as if they knew.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

// What 888 and 889 put into their two variables: a date and a time, or a number and a text.
struct BackupInformation {
  bool isMoment = true;
  int16_t year = 0, month = 0, day = 0;
  int32_t seconds = 0;
  int32_t number = 0;
  unsigned char text[256] = {0};  // length-prefixed
};

struct BackupCommandServices {
  // Runs a backup now and waits for its end: false without the backup subsystem, else true with the
  // backup's state code in `state` (0 done).
  bool (*backupNow)(int16_t* state);
  // The answer of 888 (`integration` false) or 889 for the selector: 0 with `answer` filled, 1 for a
  // selector that changes nothing, a negative request error, or 67 without the backup subsystem.
  int16_t (*information)(bool integration, int32_t selector, BackupInformation* answer);
};
template <>
const BackupCommandServices ServiceHook<BackupCommandServices>::kStandard;
