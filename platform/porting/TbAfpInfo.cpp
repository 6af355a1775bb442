/*
 * Stores a type and creator in a file's attribute by reading the record, changing two fields and
 * writing it all back. The two public functions differ only in reaching the file by path or by
 * descriptor; each hands its own read and write calls to one shared template. No state is kept
 * between calls.
 */
#include "platform/porting/TbAfpInfo.h"

#include <cerrno>
#include <vector>

#include "platform/host/HostFolderItems.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbOpenFiles.h"

namespace {

// Lowest byte first whatever the host order: 0x00504641 is stored as 41 46 50 00.
void PutLittle32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Highest byte first, so a code of 0x54455854 is stored as 54 45 58 54 and reads as "TEXT".
void PutBig32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

bool WithoutAttributes(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// The record read, its two fields replaced (a new record when none was there whole) and written
// back, through the item's own attribute calls.
template <typename Read, typename Write>
TbOSErr WriteRecord(Read read, Write write, TbTypeCode type, TbTypeCode creator, bool* written) {
  if (written) *written = false;
  std::vector<uint8_t> record;
  const int found = read(&record);
  if (WithoutAttributes(found)) return kTbNoErr;
  // Any other read error, or a record of 59 or 61 bytes, leads to a fresh zeroed record, so the
  // fixed offsets below stay within 60 bytes.
  if (found != 0 || record.size() != size_t(kTbAfpInfoSize)) {
    record.assign(size_t(kTbAfpInfoSize), 0);
    PutLittle32(record.data(), kTbAfpInfoSignature);
    PutLittle32(record.data() + 4, kTbAfpInfoVersion);
    PutLittle32(record.data() + 12, kTbAfpInfoBackupTime);
    record[kTbAfpInfoProDosOffset] = kTbAfpInfoProDosMark;
  }
  PutBig32(record.data() + kTbAfpInfoTypeOffset, type);
  PutBig32(record.data() + kTbAfpInfoTypeOffset + 4, creator);
  const int error = write(record);
  // Success is returned here with written still false, so only that flag tells the caller that
  // nothing was stored.
  if (WithoutAttributes(error)) return kTbNoErr;
  if (error != 0) return TbErrorFromErrno(error);
  if (written) *written = true;
  return kTbNoErr;
}

}  // namespace

TbOSErr TbWriteTypeAndCreator(const std::string& path, TbTypeCode type, TbTypeCode creator, bool* written) {
  return WriteRecord([&](std::vector<uint8_t>* record) { return HostReadAttribute(path, kTbAfpInfoAttribute, record); },
                     [&](const std::vector<uint8_t>& record) {
                       return HostWriteAttribute(path, kTbAfpInfoAttribute, record);
                     },
                     type, creator, written);
}

TbOSErr TbWriteTypeAndCreatorOf(int fd, TbTypeCode type, TbTypeCode creator, bool* written) {
  return WriteRecord([&](std::vector<uint8_t>* record) { return HostReadAttributeOf(fd, kTbAfpInfoAttribute, record); },
                     [&](const std::vector<uint8_t>& record) {
                       return HostWriteAttributeOf(fd, kTbAfpInfoAttribute, record);
                     },
                     type, creator, written);
}
