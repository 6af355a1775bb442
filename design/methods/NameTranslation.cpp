/*
 * Finds a table's display names by number, or null when unlisted.
 */
#include "design/methods/NameTranslation.h"

const TranslatedTable* NameTranslation::Table(int16_t table) const {
  for (const TranslatedTable& t : tables)
    if (t.table == table) return &t;
  return nullptr;
}
