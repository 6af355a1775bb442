// NameTranslation: the names set for display of tables and fields, which the tokenisers read and
// write instead of the structure's names when asked to. A table listed here is known by its
// display name only, and its fields by the display names listed with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TranslatedField {
  int16_t field = 0;
  std::string name;  // Macintosh characters
};

struct TranslatedTable {
  int16_t table = 0;
  std::string name;
  std::vector<TranslatedField> fields;
};

struct NameTranslation {
  std::vector<TranslatedTable> tables;

  const TranslatedTable* Table(int16_t table) const;
};
