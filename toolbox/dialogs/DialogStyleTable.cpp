// A sheet is 32 bytes of name and a 16-bit number, then its entries: three of them in the short form
// (238 bytes), or a 16-bit count and that many in the long form (376 bytes, number 5). An entry is a
// 64-byte length-prefixed font name, a 16-bit size, a byte of style bits and a spare byte; numbers are
// kept big-endian, as the resource files keep them.
#include "toolbox/dialogs/DialogStyleTable.h"

#include <algorithm>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbVisualStyle.h"

namespace {

constexpr int32_t kHeaderBytes = 4, kSheetNameBytes = 32, kEntryBytes = 68, kFontNameBytes = 64;
constexpr int32_t kShortSheetBytes = 238, kLongSheetBytes = 376, kLongSheetMark = 5;

int16_t Big16(const uint8_t* p) { return int16_t(uint16_t(p[0]) << 8 | p[1]); }

bool ReadEntry(const uint8_t* p, DialogStyleEntry* entry) {
  unsigned char name[kFontNameBytes];
  const uint8_t length = std::min<uint8_t>(p[0], kFontNameBytes - 1);
  name[0] = length;
  std::copy(p + 1, p + 1 + length, name + 1);
  TbGetFontNumber(name, &entry->font);
  entry->size = Big16(p + kFontNameBytes);
  entry->style = p[kFontNameBytes + 2];
  return length > 0;
}

}  // namespace

bool ParseDialogStyleTable(const uint8_t* bytes, int32_t size, bool classic, DialogStyleSwap* swap) {
  if (!bytes || size < kHeaderBytes + kShortSheetBytes || Big16(bytes) < 1) return false;
  const uint8_t* sheet = bytes + kHeaderBytes;
  const int32_t rest = size - kHeaderBytes;
  int32_t first = kSheetNameBytes + 2, count = 3;
  if (rest >= kLongSheetBytes && Big16(sheet + kSheetNameBytes) == kLongSheetMark) {
    count = Big16(sheet + kSheetNameBytes + 2);
    first += 2;
    if (int64_t(first) + int64_t(count) * kEntryBytes > kLongSheetBytes) return false;
  }
  if (count < 3) return false;
  DialogStyleSwap read;
  if (!ReadEntry(sheet + first, &read.from)) return false;
  if (!ReadEntry(sheet + first + (classic ? 1 : 2) * kEntryBytes, &read.to)) return false;
  *swap = read;
  return true;
}

void ApplyStyleTable(DialogContext* context) {
  if (!context || !context->form) return;
  const DialogFormServices& form = Installed<DialogFormServices>();
  if (!form.restyleObjects) return;  // a table installed without it
  TbHandle table = TbGetResource(kStyleTableType, kDialogStyleTable);
  if (!table || !*table) return;
  DialogStyleSwap swap;
  const bool parsed = ParseDialogStyleTable(reinterpret_cast<const uint8_t*>(*table), TbGetHandleSize(table),
                                            !TbIsXPVisualStyleInEffect(), &swap);
  TbReleaseResource(table);
  if (parsed) form.restyleObjects(context->form, swap);
}
