// DataFileLayout: the header field by field, each number in the file's order.
#include "server/engine/DataFileLayout.h"

#include <cstring>

#include "server/engine/DataFileBytes.h"

// The signature is looked for in little-endian order: a little-endian file starts FF FF FF FE, a
// big-endian one FE FF FF FF, which reads as 0xFFFFFFFE and so answers true. Any other first word
// answers true as well, so the signature must still be checked after decoding.
bool HeaderIsBigEndian(const uint8_t* bytes) {
  return uint32_t(GetFileLong(bytes, 0, false)) != kDataFileSignature;
}

void DecodeDataFileHeader(const uint8_t* bytes, bool big, DataFileHeader* h) {
  h->signature = uint32_t(GetFileLong(bytes, 0, big));
  h->state = GetFileByte(bytes, 4);
  h->reserved = GetFileByte(bytes, 5);
  h->stateArgument = GetFileWord(bytes, 6, big);
  h->tableDirectory = GetFileLong(bytes, 8, big);
  h->segmentCount = GetFileLong(bytes, 12, big);
  h->segmentTable = GetFileLong(bytes, 16, big);
  h->openMark = GetFileWord(bytes, 20, big);
  h->formatVersion = GetFileWord(bytes, 22, big);
  h->preferencesLength = GetFileLong(bytes, 24, big);
  h->preferencesAddress = GetFileLong(bytes, 28, big);
  // The last 32 bytes are carried over as they stand, so encoding puts back what was read.
  std::memcpy(h->zero, bytes + 32, sizeof h->zero);
}

void EncodeDataFileHeader(const DataFileHeader& h, bool big, uint8_t* bytes) {
  PutFileLong(bytes, 0, int32_t(h.signature), big);
  PutFileByte(bytes, 4, h.state);
  PutFileByte(bytes, 5, h.reserved);
  PutFileWord(bytes, 6, h.stateArgument, big);
  PutFileLong(bytes, 8, h.tableDirectory, big);
  PutFileLong(bytes, 12, h.segmentCount, big);
  PutFileLong(bytes, 16, h.segmentTable, big);
  PutFileWord(bytes, 20, h.openMark, big);
  PutFileWord(bytes, 22, h.formatVersion, big);
  PutFileLong(bytes, 24, h.preferencesLength, big);
  PutFileLong(bytes, 28, h.preferencesAddress, big);
  std::memcpy(bytes + 32, h.zero, sizeof h.zero);
}

// Read in little-endian order, the top byte is FE or FF for either form of the signature, so the
// sign bit is set whatever the file's order.
int32_t GetFirstWord(const uint8_t* bytes) { return GetFileLong(bytes, 0, false); }
