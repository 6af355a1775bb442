// VSystem's file-type map: four parallel arrays filled from the 'FMAP' resources of the open
// resource files (a 16-bit count, then 14-byte entries: type, second code, extension code, a byte
// whose bit 7 is the flag, a spare byte), closed by an entry for '????'. Extension codes are kept
// normalised: upper case, no dot, unused characters zero.
#include <cstdio>
#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ExtensionCodes.h"
#include "toolbox/values/VString.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr TbTypeCode kAnyType = TbFourCC("????");
constexpr TbTypeCode kTypeFileMap = TbFourCC("FMAP");
constexpr TbTypeCode kTypeText = TbFourCC("TEXT");
constexpr int32_t kFileMapEntrySize = 14;
constexpr uint8_t kFileMapFlagBit = 0x80;

int32_t LongAt(const VLongArray& array, int32_t index) {
  int32_t value = 0;
  array.GetAt(index, &value);
  return value;
}

uint32_t ReadHost32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, 4);
  return value;
}

}  // namespace

void VSystem::AppendFileType(TbTypeCode type, TbTypeCode secondCode, TbTypeCode extension, bool flag) {
  const int32_t t = int32_t(type), s = int32_t(secondCode), e = int32_t(extension);
  const uint8_t f = flag ? 1 : 0;
  if (fFileTypes.Add(&t) < 0) return;
  if (fSecondCodes.Add(&s) < 0 || fExtensions.Add(&e) < 0 || fTypeFlags.Add(&f) < 0) {
    // Keep the four arrays of one length when memory runs out half way.
    const int32_t count = fFileTypes.GetCount() - 1;
    fFileTypes.DeleteAt(count);
    if (fSecondCodes.GetCount() > count) fSecondCodes.DeleteAt(count);
    if (fExtensions.GetCount() > count) fExtensions.DeleteAt(count);
  }
}

void VSystem::LoadFileTypeMap() {
  fFileTypes.DeleteAll();
  fSecondCodes.DeleteAll();
  fExtensions.DeleteAll();
  fTypeFlags.DeleteAll();
  const int16_t count = TbCountResources(kTypeFileMap);
  for (int16_t index = 1; index <= count; ++index) {
    TbHandle map = TbGetIndResource(kTypeFileMap, index);
    if (!map) continue;
    HandleStateSaver locked(map);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*map);
    const int32_t size = TbGetHandleSize(map);
    int16_t entries = 0;
    if (size >= 2) std::memcpy(&entries, bytes, 2);
    for (int32_t i = 0; i < entries && 2 + (i + 1) * kFileMapEntrySize <= size; ++i) {
      const uint8_t* entry = bytes + 2 + i * kFileMapEntrySize;
      TbTypeCode extension = ReadHost32(entry + 8);
      NormalizeExtension(&extension);
      AppendFileType(ReadHost32(entry), ReadHost32(entry + 4), extension, (entry[12] & kFileMapFlagBit) != 0);
    }
  }
  AppendFileType(kAnyType, kAnyType, 0, false);
}

int32_t VSystem::FindFileType(TbTypeCode type) const {
  for (int32_t i = 0; i < fFileTypes.GetCount(); ++i) {
    if (TbTypeCode(LongAt(fFileTypes, i)) == type) return i;
  }
  return -1;
}

int32_t VSystem::FindExtension(TbTypeCode extension) const {
  for (int32_t i = 0; i < fExtensions.GetCount(); ++i) {
    if (TbTypeCode(LongAt(fExtensions, i)) == extension) return i;
  }
  return -1;
}

TbTypeCode VSystem::GetExtensionForType(TbTypeCode type) const {
  if (type == kAnyType) return kAnyType;
  const int32_t i = FindFileType(type);
  return i < 0 ? 0 : TbTypeCode(LongAt(fExtensions, i));
}

TbTypeCode VSystem::GetTypeForExtension(TbTypeCode extension) const {
  if (extension == kAnyType) return kAnyType;
  if (extension == 0) return 0;
  const int32_t i = FindExtension(extension);
  return i < 0 ? 0 : TbTypeCode(LongAt(fFileTypes, i));
}

TbTypeCode VSystem::GetSecondCodeForType(TbTypeCode type) const {
  if (type == kAnyType) return kAnyType;
  const int32_t i = FindFileType(type);
  return i < 0 ? 0 : TbTypeCode(LongAt(fSecondCodes, i));
}

bool VSystem::IsTypeFlagged(TbTypeCode type) const {
  const int32_t i = FindFileType(type);
  if (i < 0) return false;
  uint8_t flag = 0;
  fTypeFlags.GetAt(i, &flag);
  return flag != 0;
}

bool VSystem::IsKnownFileType(TbTypeCode type) const { return FindFileType(type) >= 0; }

void VSystem::AddFileType(TbTypeCode type, TbTypeCode secondCode, TbTypeCode extension) {
  if (IsKnownFileType(type)) return;
  NormalizeExtension(&extension);
  AppendFileType(type, secondCode, extension, false);
}

void VSystem::RemoveFileType(TbTypeCode type) {
  const int32_t i = FindFileType(type);
  if (i < 0) return;
  fFileTypes.DeleteAt(i);
  fSecondCodes.DeleteAt(i);
  fExtensions.DeleteAt(i);
  fTypeFlags.DeleteAt(i);
}

// The decimal text of the entries plus one, its characters from the most significant byte on.
TbTypeCode VSystem::NewFileTypeCode() const {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", fFileTypes.GetCount() + 1);
  TbTypeCode code = 0;
  for (int i = 0; i < 4; ++i) code = (code << 8) | uint8_t(i < int(std::strlen(digits)) ? digits[i] : 0);
  return code;
}

TbTypeCode VSystem::NewFileTypeForCode(TbTypeCode secondCode) {
  const TbTypeCode type = NewFileTypeCode();
  AppendFileType(type, secondCode, type, false);
  return type;
}

TbTypeCode VSystem::NewFileTypeForExtension(TbTypeCode extension) {
  const TbTypeCode type = NewFileTypeCode();
  NormalizeExtension(&extension);
  AppendFileType(type, type, extension, false);
  return type;
}

TbTypeCode VSystem::GetTypeForCode(TbTypeCode code, bool flag, const VString* name) const {
  if (code == kAnyType) return kAnyType;
  if (name && code == kTypeText) {
    const TbTypeCode extension = GetExtensionOfName(*name);
    if (extension == 0) return kTypeText;
    const int32_t i = FindExtension(extension);
    if (i < 0) return kTypeText;
    uint8_t entryFlag = 0;
    fTypeFlags.GetAt(i, &entryFlag);
    return (entryFlag != 0) == flag ? TbTypeCode(LongAt(fFileTypes, i)) : kTypeText;
  }
  for (int32_t i = 0; i < fSecondCodes.GetCount(); ++i) {
    if (TbTypeCode(LongAt(fSecondCodes, i)) != code) continue;
    uint8_t entryFlag = 0;
    fTypeFlags.GetAt(i, &entryFlag);
    if ((entryFlag != 0) == flag) return TbTypeCode(LongAt(fFileTypes, i));
  }
  return 0;
}

TbTypeCode VSystem::GetExtensionOfName(const VString& name) { return ExtensionCodeOfName(name); }

void VSystem::NormalizeExtension(TbTypeCode* code) { NormalizeExtensionCode(code); }
