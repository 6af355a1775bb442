/*
 * Copies a template resource into a byte vector once, in the constructor, and answers later reads
 * by byte offset from that copy. The file pointer is kept because GetText still needs the file's
 * character set and string look-up, so the file must outlive the template wherever text is read.
 */
#include "toolbox/views/ControlTemplate.h"

#include <cstring>

#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VStrInMem.h"

ControlTemplate::ControlTemplate(VResourceFile* file, TbTypeCode type, int16_t id) : fFile(file) {
  if (!file || id == 0) return;
  bool owned = false;
  TbHandle resource = file->GetResource(type, id, &owned);
  if (!resource) return;
  const auto* data = static_cast<const uint8_t*>(file->LockResourceData(resource));
  const int32_t size = file->GetResourceSize(resource);
  // An empty resource leaves fFound false, just as a missing one does.
  if (data && size > 0) {
    fData.assign(data, data + size);
    fFound = true;
  }
  file->UnlockResourceData(resource);
  file->ReleaseResourceHandle(resource);
}

int32_t ControlTemplate::GetLong(int32_t offset) const {
  int32_t value = 0;
  if (offset >= 0 && offset + 4 <= GetSize()) std::memcpy(&value, fData.data() + offset, 4);
  return value;
}

int16_t ControlTemplate::GetShort(int32_t offset) const {
  int16_t value = 0;
  if (offset >= 0 && offset + 2 <= GetSize()) std::memcpy(&value, fData.data() + offset, 2);
  return value;
}

uint8_t ControlTemplate::GetByte(int32_t offset) const {
  return offset >= 0 && offset < GetSize() ? fData[size_t(offset)] : 0;
}

void ControlTemplate::GetText(int32_t offset, int32_t maxLength, VString& text) const {
  text.Empty();
  text.SetNull(false);
  if (offset < 0 || offset >= GetSize()) return;
  int32_t length = fData[size_t(offset)];
  if (length > maxLength) length = maxLength;
  // The length byte takes one place itself: with 10 bytes of data, offset 6 and a length byte of
  // 9, only 10 - 6 - 1 = 3 characters are copied.
  if (length > GetSize() - offset - 1) length = GetSize() - offset - 1;
  unsigned char counted[256];
  counted[0] = uint8_t(length);
  std::memcpy(counted + 1, fData.data() + offset + 1, size_t(length));
  VStr<255> raw;
  raw.FromPString(counted, fFile->UsesAnsiText() ? kCharSetAnsi : kCharSetMac);
  fFile->GetStringReference(text, raw);
}
