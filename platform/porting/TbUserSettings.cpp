/*
 * Gives fixed double-click and caret intervals in ticks.
 */
#include "platform/porting/TbUserSettings.h"

namespace {

constexpr uint32_t kDoubleClickMilliseconds = 500;
constexpr uint32_t kCaretBlinkMilliseconds = 530;

// Multiplies before dividing and drops the fraction: 500 gives 30, 530 gives 31.
uint32_t MillisecondsToTicks(uint32_t ms) { return ms * 6 / 100; }

}  // namespace

uint32_t TbGetDoubleClickTime() { return MillisecondsToTicks(kDoubleClickMilliseconds); }
uint32_t TbGetCaretTime() { return MillisecondsToTicks(kCaretBlinkMilliseconds); }
