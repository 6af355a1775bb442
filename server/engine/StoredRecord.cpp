// StoredRecord: the checksum folds eight bytes at a time; the result is the exclusive or of the
// 16-bit words in host order.
#include "server/engine/StoredRecord.h"

#include <cstring>
#include <ctime>

#include "server/engine/DataFileBytes.h"

// Exclusive or works on each bit column alone, so the four 16-bit lanes of the 64-bit fold gather
// separately and can be joined at the end. The words 1, 2 and 4 give 7 in six bytes, and a length
// below 2 gives 0. The copies through memcpy let the data start at an odd address.
uint16_t RecordChecksum(const void* data, int32_t length) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t fold = 0;
  int32_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    fold ^= word;
  }
  uint16_t sum = uint16_t(fold ^ (fold >> 16) ^ (fold >> 32) ^ (fold >> 48));
  for (; i + 2 <= length; i += 2) {
    uint16_t word;
    std::memcpy(&word, p + i, 2);
    sum ^= word;
  }
  return sum;
}

uint16_t TodayDateWord() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The day takes bits 11 to 15, the month bits 7 to 10 and the year modulo 128 the low seven: 5
  // March 2024 is 10240 + 384 + 104 = 10728.
  return uint16_t((local.tm_mday << 11) | ((local.tm_mon + 1) << 7) | ((local.tm_year + 1900) % 128));
}

// Record 5 of table 258 gives 1280 + 2 = 1282, the same as for table 2. The shift is unsigned, so
// a large record number loses its top eight bits without undefined behaviour.
int32_t RecordAndTable(int32_t record, int16_t table) { return int32_t(uint32_t(record) << 8) | (table & 0xFF); }

void EncodeStoredRecordHead(uint8_t* head, int32_t record, int16_t table, const void* data, int32_t length,
                            uint16_t date) {
  PutFileWord(head, 0, int16_t(kStoredRecordMarker), false);
  PutFileWord(head, 2, int16_t(RecordChecksum(data, length)), false);
  PutFileWord(head, 4, int16_t(date), false);
  PutFileLong(head, 6, RecordAndTable(record, table), false);
  PutFileLong(head, 10, length, false);
}

bool DecodeStoredRecordHead(const uint8_t* head, StoredRecordHead* d) {
  const uint16_t host = uint16_t(GetFileWord(head, 0, false));
  const uint16_t swapped = uint16_t(GetFileWord(head, 0, true));
  bool big;
  // The marker alone settles the byte order, so it is read both ways before another field; on an
  // unknown one the caller's structure stays untouched.
  if (host == kStoredRecordMarker) {
    big = false;
  } else if (swapped == kOldRecordMarker || swapped == kOldCheckedRecordMarker) {
    big = true;
  } else {
    return false;
  }
  d->marker = big ? swapped : host;
  d->checksum = uint16_t(GetFileWord(head, 2, big));
  d->date = uint16_t(GetFileWord(head, 4, big));
  d->recordAndTable = GetFileLong(head, 6, big);
  d->length = GetFileLong(head, 10, big);
  return true;
}
