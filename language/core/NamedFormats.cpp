// Named formats live in the structure, so that every form, report and command of a database shows
// a value the same way; the list is read afresh at each look-up, since the designer may change it.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "language/core/DisplayFormats.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr TbTypeCode kNamedFormatsType = TbFourCC("STQ9");
// A 32-byte name field followed by an 82-byte format field, each a Pascal string with its length
// byte.
constexpr int32_t kEntrySize = 114;
constexpr int32_t kNameSize = 32;
constexpr int32_t kFormatSize = 82;
constexpr int kReferenceLimit = 40;
constexpr unsigned char kNamedFormatMark = '|';

// ":list,item" replaced by that item of the string list.
void ResolveStringReference(unsigned char* format) {
  // The colon is looked for in second place; the character before it is skipped.
  if (format[0] < 2 || format[2] != ':') return;
  unsigned char cut[256];
  CopyPString(format, cut, kReferenceLimit + 1);
  // "x:200,3" leaves "200,3", which gives list 200 and item 3.
  std::string reference(reinterpret_cast<char*>(cut + 3), cut[0] >= 2 ? cut[0] - 2 : 0);
  size_t comma = reference.find(',');
  // Without a comma the format stays as it was stored.
  if (comma == std::string::npos) return;
  int16_t list = int16_t(std::atoi(reference.substr(0, comma).c_str()));
  int16_t item = int16_t(std::atoi(reference.substr(comma + 1).c_str()));
  // Overwrites the caller's buffer with the item, which may be longer than a stored format.
  GetIndexedString(format, list, item);
}

}  // namespace

// Empties format first, so an empty result means nothing was found. The two arguments must
// therefore be different buffers, and format needs 256 bytes because a string reference may fill
// it.
void LookupNamedFormat(unsigned char* format, const unsigned char* name) {
  format[0] = 0;
  if (name[0] < 1) return;
  unsigned char wanted[256];
  // Drops the first character without testing it; the callers below have already matched it as the
  // mark.
  wanted[0] = uint8_t(name[0] - 1);
  std::memcpy(wanted + 1, name + 2, wanted[0]);
  TbHandle list = GetPseudoResource(kNamedFormatsType, 0, false);
  if (!list || TbGetHandleSize(list) < 2) return;
  int16_t count = 0;
  std::memcpy(&count, *list, 2);
  const int32_t size = TbGetHandleSize(list);
  // An entry must lie wholly inside the handle, whatever count says: 300 bytes hold two entries,
  // since 2 + 2 * 114 = 230 fits and 2 + 3 * 114 = 344 does not.
  for (int32_t i = 0; i < count && 2 + (i + 1) * kEntrySize <= size; ++i) {
    const unsigned char* entry = reinterpret_cast<const unsigned char*>(*list + 2 + i * kEntrySize);
    unsigned char entryName[kNameSize];
    CopyPString(entry, entryName, kNameSize);
    if (CompareNames(entryName, wanted) != 0) continue;
    CopyPString(entry + kNameSize, format, kFormatSize);
    ResolveStringReference(format);
    // The first matching entry wins.
    return;
  }
}

std::vector<std::string> NamedFormatNames() {
  std::vector<std::string> names;
  TbHandle list = GetPseudoResource(kNamedFormatsType, 0, false);
  if (!list || TbGetHandleSize(list) < 2) return names;
  int16_t count = 0;
  std::memcpy(&count, *list, 2);
  const int32_t size = TbGetHandleSize(list);
  for (int32_t i = 0; i < count && 2 + (i + 1) * kEntrySize <= size; ++i) {
    unsigned char name[kNameSize];
    CopyPString(reinterpret_cast<const unsigned char*>(*list + 2 + i * kEntrySize), name, kNameSize);
    // Entries with an empty name are left out, so positions in the result can differ from those in
    // the resource.
    if (name[0] > 0) names.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  return names;
}

void FormatNumberText(unsigned char* text, const unsigned char* format) {
  if (format[0] >= 1 && format[1] == kNamedFormatMark) {
    unsigned char named[256];
    LookupNamedFormat(named, format);
    // An unknown format name leaves the text as it came in.
    if (named[0] == 0) return;
    // Named formats do not chain: ApplyNumberFormat returns at once for a picture that starts with
    // the mark.
    ApplyNumberFormat(text, named);
    return;
  }
  ApplyNumberFormat(text, format);
}

void FormatAlphaText(unsigned char* text, const unsigned char* format) {
  if (format[0] >= 1 && format[1] == kNamedFormatMark) {
    unsigned char named[256];
    LookupNamedFormat(named, format);
    if (named[0] == 0) return;
    ApplyAlphaFormat(text, named);
    return;
  }
  ApplyAlphaFormat(text, format);
}
