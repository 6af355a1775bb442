/*
 * Checks a proposed table name and writes an accepted one into the structure's table names. A
 * rename trims first, so the check and the store both see the same cut text. The check compares it
 * with the other visible tables, then tests its characters, and shows an alert on the first
 * failure. The store tests only the table number and the room in the names, so callers wanting the
 * naming rules must check beforehand.
 */
#include "design/structure/TableNaming.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr int16_t kTableNameTexts = 550;
constexpr int16_t kNameTaken = 3;
constexpr int16_t kNotAName = 4;

void Refuse(int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, kTableNameTexts, item);
  ShowAttentionAlert(text);
}

bool Same(const unsigned char* a, const unsigned char* b) {
  return a[0] == b[0] && std::equal(a + 1, a + 1 + a[0], b + 1, [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// A name of the language: a letter or a character of the upper half first, then letters, digits,
// spaces and underscores.
bool ReadsAsName(const unsigned char* name) {
  if (name[0] == 0 || std::isdigit(name[1])) return false;
  for (int i = 1; i <= name[0]; ++i) {
    const unsigned char c = name[i];
    if (!(std::isalnum(c) || c == ' ' || c == '_' || c >= 128)) return false;
  }
  return true;
}

// Strips spaces at both ends and keeps at most 31 characters, so out needs 32 bytes. A name of
// spaces only leaves from past to and gives length 0, which ReadsAsName then refuses.
void Trimmed(const unsigned char* in, unsigned char* out) {
  int from = 1, to = in[0];
  while (from <= to && in[from] == ' ') ++from;
  while (to >= from && in[to] == ' ') --to;
  const int n = std::min(31, std::max(0, to - from + 1));
  out[0] = uint8_t(n);
  std::memcpy(out + 1, in + from, size_t(n));
}

}  // namespace

bool CheckTableName(const unsigned char* name, int16_t table) {
  const int16_t tables = StructureTableTotal();
  for (int16_t t = 1; t <= tables; ++t) {
    // The table's own name is skipped, so a rename may change only its case; with table 0 nothing
    // matches and every visible table is compared.
    if (t == table || TableEntryByte(t, kEntryInvisible)) continue;
    unsigned char other[32] = {};
    TableNameOf(t, other);
    if (Same(other, name)) {
      Refuse(kNameTaken);
      return false;
    }
  }
  if (!ReadsAsName(name)) {
    Refuse(kNotAName);
    return false;
  }
  return true;
}

bool RenameTable(int16_t table, const unsigned char* name) {
  unsigned char trimmed[32];
  Trimmed(name, trimmed);
  return CheckTableName(trimmed, table) && StoreTableName(table, trimmed);
}

bool StoreTableName(int16_t table, const unsigned char* name) {
  unsigned char cut[32];
  cut[0] = uint8_t(std::min<int>(name[0], kTableNameSlot - 1));
  std::memcpy(cut + 1, name + 1, cut[0]);
  if (table < 1 || !LockStructureHead()) return false;
  TbHandle names = GetPseudoResource(kStructureNamesType, 0, true);
  // Slots are fixed in size and tables count from 1, so table 3 needs three whole slots.
  if (!names || TbGetHandleSize(names) < kTableNameSlot * table) {
    UnlockStructureHead();
    return false;
  }
  // Clearing the whole slot first leaves no tail of a longer old name behind a shorter one.
  std::memset(*names + kTableNameSlot * (table - 1), 0, kTableNameSlot);
  std::memcpy(*names + kTableNameSlot * (table - 1), cut, size_t(cut[0]) + 1);
  ChangedPseudoResource(names);
  if (TableBox* box = BoxOfTable(table)) std::memcpy(box->name, cut, size_t(cut[0]) + 1);
  UnlockStructureHead();
  if (TbHandle descriptor = TableDescriptor(table)) TellListsOfTable(descriptor, true);
  return true;
}
