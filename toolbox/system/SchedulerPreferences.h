// SchedulerPreferences: the database's scheduler settings, kept in the structure as the 'schd'
// pseudo-resources 1 to 3 (26 bytes: TICKSBETWEEN, then MAXTIME and MINTIME in units of 256 in the
// low byte of a 16-bit word each, then zeros), and their three presets. Record 3 replaces the
// "Q9.INI" values when a database opens.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kTypeSchedulerRecord = TbFourCC("schd");
constexpr int16_t kSchedulerRecordOfOpening = 3;
constexpr int32_t kSchedulerRecordSize = 26;
constexpr int16_t kSchedulerTicksBetweenLimit = 60;

enum : int16_t {
  kSchedulerPresetFast = 0,     // (0, 256, 4096)
  kSchedulerPresetDefault = 1,  // (0, 0, 2048)
  kSchedulerPresetShared = 2,   // (5, 0, 256)
  kSchedulerPresetCustom = 3,
};

// Reads record number (a negative number: 3); TICKSBETWEEN comes back within 0..60. A missing
// record with a resource error pending gives the default preset and answers that error; without
// one the outputs stay and the answer is 0.
int16_t ReadSchedulerRecord(int16_t number, int16_t* ticksBetween, int16_t* minTime, int16_t* maxTime);
// Makes the record when it is missing and stores the values; answers the resource error.
int16_t WriteSchedulerRecord(int16_t number, int16_t ticksBetween, int16_t minTime, int16_t maxTime);
// An unknown preset gives zeros.
void SchedulerPresetValues(int16_t preset, int16_t* ticksBetween, int16_t* minTime, int16_t* maxTime);
int16_t SchedulerPresetOf(int16_t ticksBetween, int16_t minTime, int16_t maxTime);
