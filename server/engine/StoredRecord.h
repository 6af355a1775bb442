// StoredRecord: a record as the data file holds it, at the address of its address-table entry: a
// 14-byte head (marker, checksum of the data, date of the write, record number x 256 + table
// modulo 256, data length) and the packed record. Records written by this system carry 0x5555 and
// are in host order; 0x4444 and 0x4447 mark big-endian records of older versions (0x4444 without
// a checksum).
#pragma once

#include <cstdint>

constexpr int32_t kStoredRecordHead = 14;
enum : uint16_t {
  kStoredRecordMarker = 0x5555,
  kOldRecordMarker = 0x4444,        // no checksum
  kOldCheckedRecordMarker = 0x4447,
};

struct StoredRecordHead {
  uint16_t marker;
  uint16_t checksum;
  uint16_t date;
  int32_t recordAndTable;
  int32_t length;
};

// Exclusive or of the data taken as 16-bit words (an odd last byte left out).
uint16_t RecordChecksum(const void* data, int32_t length);
uint16_t TodayDateWord();
int32_t RecordAndTable(int32_t record, int16_t table);
void EncodeStoredRecordHead(uint8_t* head, int32_t record, int16_t table, const void* data, int32_t length,
                            uint16_t date);
// Reads a head in the order its marker says; false for an unknown marker.
bool DecodeStoredRecordHead(const uint8_t* head, StoredRecordHead* decoded);
