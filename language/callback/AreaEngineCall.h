// AreaEngineCall: what an area gets with an event of kind 100, the engine's call on an area
// (selector 180, as a frame asks an area for its drop record). The event record carries the 32-bit
// fields: its message the low word of 272, when 276, where 280 (v in the low half), modifiers the
// sub-code; the fifth word of the area's block, null for every other event, points to this record,
// which keeps 272 whole (an address for 'MREC' and the regions) with 284, and takes the answer.
#pragma once

#include <cstdint>

constexpr int16_t kAreaEngineCall = 100;
// The sub-codes by the kind of what 272 holds.
constexpr uint16_t kAreaCallRegion = 22344;       // 'HRGN'
constexpr uint16_t kAreaCallMacRegion = 19784;    // 'MRGN'
constexpr uint16_t kAreaCallOther = 19794;        // any other kind, 'MREC' among them

struct AreaEngineCall {
  intptr_t message = 0;  // 272
  int32_t extra = 0;     // 284
  int32_t reserved = 0;
  intptr_t answer = 0;   // what the area answers, back at 272; the message until it writes one
};
