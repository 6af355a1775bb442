/*
 * Reads two entries of the style sheet resource, the designed look and its replacement, and
 * rewrites the matching records of a form in place. The table is read once for the form, and both
 * entries must be present before a record is touched.
 */
#include "forms/runtime/DialogStyles.h"

#include <cstring>

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr TbTypeCode kStyleSheetType = TbFourCC("Styl");
constexpr int32_t kEntryCountAt = 34;
constexpr int32_t kFirstEntryAt = 36;
constexpr int32_t kEntrySize = 68;
constexpr int32_t kEntryNameRoom = 64;
constexpr int32_t kEntrySizeAt = 66;
constexpr int32_t kEntryStyleAt = 67;
// The first entry is the font designed in; of the two replacements the porting layer's classic
// look would take the second, and this system draws in the later look, the third.
constexpr int32_t kReplacementEntry = 2;

struct StyleEntry {
  int16_t font = 0;
  int16_t size = 0;
  uint8_t style = 0;
};

// The length byte is held to 63, so the copied name and its length fit the 64-byte field whatever
// the resource says.
StyleEntry EntryAt(const uint8_t* data, int32_t at) {
  unsigned char name[kEntryNameRoom];
  const uint8_t length = data[at] < kEntryNameRoom ? data[at] : uint8_t(kEntryNameRoom - 1);
  name[0] = length;
  std::memcpy(name + 1, data + at + 1, length);
  StyleEntry entry;
  TbGetFontNumber(name, &entry.font);
  entry.size = data[at + kEntrySizeAt];
  entry.style = data[at + kEntryStyleAt];
  return entry;
}

bool ReadTable(StyleEntry* from, StyleEntry* to) {
  TbHandle resource = TbGetResource(kStyleSheetType, kDialogStyleTable);
  if (!resource || !*resource) return false;
  HandleStateSaver lock(resource);
  const int32_t size = TbGetHandleSize(resource);
  const auto* data = reinterpret_cast<const uint8_t*>(*resource);
  if (size < kFirstEntryAt) return false;
  int16_t count;
  std::memcpy(&count, data + kEntryCountAt, 2);
  // Whole entries that fit the resource: 240 bytes give (240 - 36) / 68 = 3, just enough for the
  // third, while 239 give 2 and the table is refused.
  const int32_t held = (size - kFirstEntryAt) / kEntrySize;
  if (count <= kReplacementEntry || held <= kReplacementEntry) return false;
  *from = EntryAt(data, kFirstEntryAt);
  *to = EntryAt(data, kFirstEntryAt + kReplacementEntry * kEntrySize);
  return true;
}

void ApplyToChain(ObjectChain& chain, const StyleEntry& from, const StyleEntry& to) {
  for (auto& record : chain) {
    // Members come first and whatever the record's own type, so texts nested in other objects are
    // reached too.
    ApplyToChain(record->members, from, to);
    if (record->type != kRecordText && record->type != kRecordActive) continue;
    if (record->font != from.font || record->size != from.size) continue;
    record->font = to.font;
    record->size = to.size;
    // Styles are added, not replaced: a record already bold stays bold.
    record->style = uint8_t(record->style | to.style);
  }
}

}  // namespace

void ApplyStyleTable(FormRecord& form) {
  StyleEntry from, to;
  if (!ReadTable(&from, &to)) return;
  for (ObjectChain& chain : form.pages) ApplyToChain(chain, from, to);
}
