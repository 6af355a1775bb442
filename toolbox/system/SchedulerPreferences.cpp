/*
 * Translates the scheduler's three settings to and from their stored record and matches them
 * against a table of presets. The times are in 1/256 tick in memory but are stored as whole
 * multiples of 256, so a write drops the remainder. Failures of the resource calls are read from
 * the shared PseudoResError.
 */
#include "toolbox/system/SchedulerPreferences.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ToolboxResources.h"

namespace {

constexpr int32_t kTicksBetweenAt = 0;
constexpr int32_t kMaxTimeAt = 2;
constexpr int32_t kMinTimeAt = 4;
constexpr int32_t kTimeUnit = 256;

struct Preset {
  int16_t ticksBetween, minTime, maxTime;
};

// Rows are indexed by the preset constants and must keep their order; kSchedulerPresetCustom is
// one past the last row. Columns run minimum before maximum, the reverse of the record.
constexpr Preset kPresets[] = {{0, 256, 4096}, {0, 0, 2048}, {5, 0, 256}};

int16_t RecordNumber(int16_t number) { return number < 0 ? kSchedulerRecordOfOpening : number; }

int16_t Word(const uint8_t* record, int32_t at) {
  int16_t value;
  std::memcpy(&value, record + at, 2);
  return value;
}

void SetWord(uint8_t* record, int32_t at, int16_t value) { std::memcpy(record + at, &value, 2); }

}  // namespace

int16_t ReadSchedulerRecord(int16_t number, int16_t* ticksBetween, int16_t* minTime, int16_t* maxTime) {
  TbHandle record = GetPseudoResource(kTypeSchedulerRecord, RecordNumber(number), false);
  // MINTIME is the last field read, so 6 bytes are enough here, while a write enlarges the record
  // to its full 26.
  if (!record || !*record || TbGetHandleSize(record) < kMinTimeAt + 2) {
    if (PseudoResError == 0) return 0;
    SchedulerPresetValues(kSchedulerPresetDefault, ticksBetween, minTime, maxTime);
    return PseudoResError;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(*record);
  *ticksBetween = std::clamp<int16_t>(Word(bytes, kTicksBetweenAt), 0, kSchedulerTicksBetweenLimit);
  *maxTime = int16_t((Word(bytes, kMaxTimeAt) & 0xFF) * kTimeUnit);
  *minTime = int16_t((Word(bytes, kMinTimeAt) & 0xFF) * kTimeUnit);
  return 0;
}

int16_t WriteSchedulerRecord(int16_t number, int16_t ticksBetween, int16_t minTime, int16_t maxTime) {
  number = RecordNumber(number);
  TbHandle record = GetPseudoResource(kTypeSchedulerRecord, number, false);
  if (!record || TbGetHandleSize(record) < kSchedulerRecordSize) {
    if (record) {
      TbSetHandleSize(record, kSchedulerRecordSize);
      if (TbMemError() != 0) return TbMemError();
      std::memset(*record, 0, kSchedulerRecordSize);
    } else {
      record = TbNewHandleClear(kSchedulerRecordSize);
      if (!record) return TbMemError();
      if (!AddPseudoResource(record, kTypeSchedulerRecord, number)) {
        TbDisposeHandle(record);
        return PseudoResError;
      }
    }
  }
  // The pointer is taken only now, because resizing the handle may move its block.
  auto* bytes = reinterpret_cast<uint8_t*>(*record);
  SetWord(bytes, kTicksBetweenAt, ticksBetween);
  // 4096 is stored as 16 and reads back unchanged; 300 is stored as 1 and reads back as 256.
  SetWord(bytes, kMaxTimeAt, int16_t((maxTime / kTimeUnit) & 0xFF));
  SetWord(bytes, kMinTimeAt, int16_t((minTime / kTimeUnit) & 0xFF));
  if (PseudoResError == 0) ChangedPseudoResourceChecked(record, true);
  return PseudoResError;
}

void SchedulerPresetValues(int16_t preset, int16_t* ticksBetween, int16_t* minTime, int16_t* maxTime) {
  const Preset values = preset >= 0 && preset < int16_t(std::size(kPresets)) ? kPresets[preset] : Preset{0, 0, 0};
  *ticksBetween = values.ticksBetween;
  *minTime = values.minTime;
  *maxTime = values.maxTime;
}

int16_t SchedulerPresetOf(int16_t ticksBetween, int16_t minTime, int16_t maxTime) {
  for (int16_t preset = 0; preset < int16_t(std::size(kPresets)); ++preset) {
    const Preset& p = kPresets[preset];
    // The match is exact: (0, 0, 2048) answers 1, while (0, 0, 2047) is custom.
    if (p.ticksBetween == ticksBetween && p.minTime == minTime && p.maxTime == maxTime) return preset;
  }
  return kSchedulerPresetCustom;
}
