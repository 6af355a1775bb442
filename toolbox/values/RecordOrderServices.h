// RecordOrderServices: the numbered byte-order templates (the streams' ByteSwapTemplates, read from
// "ByteSwap.txt" at start-up) through which the byte buffers convert the records they carry. The
// streams install them; without them no template is known and a record stays as it is (answer 0).
#pragma once

#include <cstdint>

struct RecordOrderServices {
  // A record in the other byte order into host order, and one in host order out of it; as
  // ByteSwapRecordByTemplate and ByteSwapRecordByTemplateFromHost answer.
  int16_t (*swapRecordToHost)(int16_t number, void* record, int32_t orderMark, int32_t* convertedLength,
                              int32_t recordLength);
  int16_t (*swapRecordFromHost)(int16_t number, void* record, int32_t orderMark, int32_t* convertedLength,
                                int32_t recordLength);
};

void InstallRecordOrderServices(const RecordOrderServices& services);
const RecordOrderServices& GetRecordOrderServices();
