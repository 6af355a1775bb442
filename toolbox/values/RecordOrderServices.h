// RecordOrderServices: the numbered byte-order templates (the streams' ByteSwapTemplates, read from
// "ByteSwap.txt" at start-up) through which the byte buffers convert the records they carry. The
// streams install them at start-up.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct RecordOrderServices {
  // A record in the other byte order into host order, and one in host order out of it; as
  // ByteSwapRecordByTemplate and ByteSwapRecordByTemplateFromHost answer.
  int16_t (*swapRecordToHost)(int16_t number, void* record, int32_t orderMark, int32_t* convertedLength,
                              int32_t recordLength);
  int16_t (*swapRecordFromHost)(int16_t number, void* record, int32_t orderMark, int32_t* convertedLength,
                                int32_t recordLength);
};

// Without the templates no record has one: it is left as it is (answer 0).
template <>
const RecordOrderServices ServiceHook<RecordOrderServices>::kStandard;
