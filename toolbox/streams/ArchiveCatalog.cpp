// ArchiveCatalog: the fields are read and written one by one. A name is read by hand rather than
// through the text's own stream form, so that a damaged length is refused before anything is
// allocated for it.
#include "toolbox/streams/ArchiveCatalog.h"

#include <vector>

#include "toolbox/values/StreamCodes.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/values/VStream.h"
#include "toolbox/values/ValueCodes.h"

int16_t WriteArchiveCatalogHeader(VStream& stream, const ArchiveCatalog& catalog) {
  // ReadArchiveCatalogHeader takes the fields in this same order and widths, five longs and one
  // byte after the version, so the two must change together. The constant is written, whatever
  // catalog.magic holds.
  stream.PutLong(kArchiveMagic).PutLong(catalog.version).PutByte(catalog.compressed);
  stream.PutLong(catalog.redundancy).PutLong(catalog.interlacing).PutLong(catalog.entryCount);
  return stream.GetError();
}

int16_t ReadArchiveCatalogHeader(VStream& stream, int32_t expectedVersion, ArchiveCatalog* catalog) {
  catalog->magic = stream.GetLong();
  if (int16_t error = stream.GetError()) return error;
  if (catalog->magic != kArchiveMagic) {
    if (int32_t(__builtin_bswap32(uint32_t(catalog->magic))) != kArchiveMagic) return kStreamDamaged;
    // The switch must come before the next GetLong: a version of 2 from a reversed stream would
    // otherwise read as 0x02000000 and be refused.
    stream.SetByteOrder(kSetBigEndian, kKeepByteOrder);
    catalog->magic = kArchiveMagic;
  }
  catalog->version = stream.GetLong();
  if (int16_t error = stream.GetError()) return error;
  if (catalog->version != expectedVersion) return kStreamDamaged;
  catalog->compressed = stream.GetByte();
  catalog->redundancy = stream.GetLong();
  catalog->interlacing = stream.GetLong();
  catalog->entryCount = stream.GetLong();
  if (int16_t error = stream.GetError()) return error;
  // Both ends of the range pass: 0 means the layer is absent and 1024 is still accepted.
  auto outside = [](int32_t layer) { return layer < 0 || layer > kArchiveLargestLayer; };
  if (outside(catalog->redundancy) || outside(catalog->interlacing) || catalog->entryCount < 0) return kStreamDamaged;
  return 0;
}

int16_t WriteArchiveCatalogEntry(VStream& stream, const ArchiveCatalogEntry& entry) {
  entry.name.WriteToStream(stream, 0);
  stream.PutLong(int32_t(entry.creator)).PutLong(int32_t(entry.fileType));
  stream.PutLong(int32_t(entry.dataSize)).PutLong(int32_t(entry.resourceSize));
  return stream.GetError();
}

int16_t ReadArchiveCatalogEntry(VStream& stream, ArchiveCatalogEntry* entry) {
  // Clearing first keeps a reused entry from holding its previous name; a stored length of 0 then
  // leaves an empty text that is not null.
  entry->name.Empty();
  entry->name.SetNull(false);
  const int32_t length = stream.GetLong();
  if (int16_t error = stream.GetError()) return error;
  if (length < 0 || length > kArchiveLongestName) return kStreamDamaged;
  if (length > 0) {
    if (stream.GetLong() != kCharSetUnicode) return stream.GetError() ? stream.GetError() : int16_t(kStreamDamaged);
    // The stored units are followed by a zero that the length leaves out: a name of 3 units takes
    // 4 words, and the fourth must be 0.
    std::vector<int16_t> units(size_t(length) + 1);
    int32_t count = length + 1;
    if (int16_t error = stream.GetWords(units.data(), &count)) return error;
    if (units[size_t(length)] != 0) return kStreamDamaged;
    entry->name.FromUniChars(reinterpret_cast<const char16_t*>(units.data()), 0, length);
  }
  entry->creator = TbTypeCode(stream.GetLong());
  entry->fileType = TbTypeCode(stream.GetLong());
  // Sizes travel as signed longs; the cast back restores those from 0x80000000 up, which arrive
  // negative.
  entry->dataSize = uint32_t(stream.GetLong());
  entry->resourceSize = uint32_t(stream.GetLong());
  return stream.GetError();
}

bool ReportArchiveProgress(ArchiveProgressProc proc, int32_t phase, uint64_t done, uint64_t inAll) {
  if (!proc) return false;
  // Starts at 0, so a proc that never writes the byte lets the operation go on.
  uint8_t cancel = 0;
  if (phase == 1) {
    // Each 64-bit count goes out as two halves, low first: 0x100000005 becomes 5 and 1.
    proc(phase, uint32_t(done), uint32_t(done >> 32), uint32_t(inAll), uint32_t(inAll >> 32), &cancel);
  } else {
    proc(phase, 0, 0, 0, 0, &cancel);
  }
  return cancel != 0;
}
