/*
 * Gives a column its title from string list 3040, indexed by the column's kind, until a
 * table-field column has a field; from then on its title is that field's name.
 */
#include "services/backup/xBackupColumn.h"

#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int16_t kColumnTitles = 3040;

}  // namespace

std::string xBackupColumn::GetTitle() const {
  unsigned char text[256] = {0};
  TbGetIndString(text, kColumnTitles, GetKind());
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string xBackupColTableField::GetTitle() const {
  if (fField <= 0) return xBackupColumn::GetTitle();
  unsigned char name[256] = {0};
  DescriptorFieldName(TableDescriptor(fTable), fField, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

bool xBackupColTableField::SetField(int16_t table, int16_t field) {
  // The table is checked before its descriptor is asked for fields, and nothing is stored until
  // both pass.
  if (table < 1 || table > DescriptorTableCount() || field < 1 || field > DescriptorFieldCount(TableDescriptor(table)))
    return false;
  fTable = table;
  fField = field;
  return true;
}
