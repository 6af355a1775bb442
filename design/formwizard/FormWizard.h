// FormWizard: the least form wizard. A new form for a table: with the wizard, one row per field of the
// table (its name as a label, then the field), without it an empty page; either way a 'FOQ9' of a free
// number, named as the form, and an entry at the end of the table's form list ('TFQ9'). The first form
// of a table becomes its input and its output form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NewFormResult {
  int16_t formNumber = 0;  // 0 when nothing was made
  int16_t position = 0;    // from 1 in the table's form list
  std::string name;
};

// The form's name: "Form" and the first number from the count of the table's forms plus one that no
// form of the table has.
std::string NewFormName(int16_t table);
// The stored form's bytes: a row of label and field for each field of the table (subtables left out).
std::vector<uint8_t> FormOfFields(int16_t table);
// Makes the form in the structure and lists it; nothing made when the table has no descriptor, no
// form list can be had or the structure cannot take the resources.
NewFormResult RunFormWizard(int16_t table, bool withFields);
