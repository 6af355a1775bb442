// PathTexts: UTF-16 to UTF-8 through the international manager's converters; the path record is
// written in host order, as the record only ever lives in memory.
#include "toolbox/streams/PathTexts.h"

#include <cstring>
#include <vector>

#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/Utf8Conversion.h"
#include "toolbox/values/VString.h"
#include "toolbox/values/VText.h"

namespace {

constexpr char16_t kDot = u'.';

char16_t SeparatorOfKind(int16_t kind) {
  switch (kind) {
    case kSeparatorColon: return u':';
    case kSeparatorSlash: return u'/';
    default: return u'\\';
  }
}

// The position of the last c at or before `from` (1-based), 0 when none.
int32_t LastOf(const VString& text, char16_t c, int32_t from) {
  for (int32_t at = from; at >= 1; --at) {
    if (text.GetUniChar(at) == c) return at;
  }
  return 0;
}

}  // namespace

std::string NativePathOf(const VString& text) {
  std::u16string units(size_t(text.GetLength()), u'\0');
  const int32_t count = text.ToUniChars(units.data(), int32_t(units.size()));
  std::string bytes(size_t(count) * 3, '\0');
  int32_t read = 0;
  int32_t written = 0;
  Utf16ToUtf8(units.data(), count, &read, reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()), &written);
  bytes.resize(size_t(written));
  return bytes;
}

void PathTextFromNative(VString& text, const std::string& native) {
  std::u16string units(native.size(), u'\0');
  int32_t read = 0;
  int32_t written = 0;
  Utf8ToUtf16(reinterpret_cast<const uint8_t*>(native.data()), int32_t(native.size()), &read, units.data(),
              int32_t(units.size()), &written);
  text.Empty();
  text.SetNull(false);
  text.FromUniChars(units.data(), 0, written);
}

void ConvertStoredPath(VString& text) {
  const std::string native = NativePathOf(text);
  const std::string converted = HostPathFromWindowsForm(native);
  if (converted != native) PathTextFromNative(text, converted);
}

bool NameHoldsSeparator(const VString& name) {
  for (int32_t i = 1; i <= name.GetLength(); ++i) {
    const char16_t c = name.GetUniChar(i);
    if (c == kPathSeparator || c == u'\\') return true;
  }
  return false;
}

void GetPathName(const VString& text, VString& out, bool dropExtension, bool trailingSeparator) {
  int32_t end = text.GetLength();
  if (trailingSeparator && end > 0 && text.GetUniChar(end) == kPathSeparator) --end;
  const int32_t start = LastOf(text, kPathSeparator, end);
  if (dropExtension) {
    for (int32_t at = end; at > start; --at) {
      if (text.GetUniChar(at) == kDot) {
        end = at - 1;
        break;
      }
    }
  }
  VText copy(text);
  copy.SubString(start + 1, end - start);
  out.AssignString(copy);
}

void GetParentPathText(const VString& text, VString& out) {
  const int32_t at = LastOf(text, kPathSeparator, text.GetLength());
  VText copy(text);
  if (at <= 0) {
    copy.Empty();
  } else {
    copy.SubString(1, at - 1);
  }
  out.AssignString(copy);
}

void GetParentPathForSeparator(const VString& text, VString& out, int16_t separatorKind) {
  const int32_t length = text.GetLength();
  VText copy(text);
  if (length == 0) {
    out.AssignString(copy);
    return;
  }
  const int32_t at = LastOf(text, SeparatorOfKind(separatorKind), length - 1);
  if (at > 0) copy.SubString(1, at - 1);
  out.AssignString(copy);
}

TbHandle MakePathHandleFromText(const VString& text, bool isFolder) {
  const int32_t length = text.GetLength();
  TbHandle handle = NewMemHandle(kPathRecordHeader + 2 * length);
  if (!handle) return nullptr;
  HandleStateSaver locked(handle);
  char* bytes = *handle;
  const int32_t tag = kPathRecordTag;
  const int16_t kind = isFolder ? 1 : 0;
  std::memcpy(bytes, &tag, 4);
  std::memcpy(bytes + 4, &kind, 2);
  std::vector<char16_t> units(size_t(length) + 1);
  text.ToUniChars(units.data(), length);
  std::memcpy(bytes + kPathRecordHeader, units.data(), size_t(length) * 2);
  return handle;
}

VPath* NewPathFromHandle(TbHandle handle) {
  if (!handle || !*handle) return nullptr;
  const int32_t size = TbGetHandleSize(handle);
  if (size < kPathRecordHeader) return nullptr;
  HandleStateSaver locked(handle);
  int16_t kind = 0;
  std::memcpy(&kind, *handle + 4, 2);
  VText text;
  const int32_t count = (size - kPathRecordHeader) / 2;
  std::vector<char16_t> units(size_t(count) + 1);
  std::memcpy(units.data(), *handle + kPathRecordHeader, size_t(count) * 2);
  text.FromUniChars(units.data(), 0, count);
  if (kind == 1) return new VFolder(text);
  return new VFile(text, 0, 0, 0);
}
