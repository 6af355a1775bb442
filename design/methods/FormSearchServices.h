// FormSearchServices: what the global search asks of the form editor: the forms of a table's or a
// subtable's form list, a form's 'FOQ9' in the chunked stored form (an older flat form converted
// into it first), and a form opened at one of its objects. Installed by the form editor; without it
// the search finds nothing in forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct SearchedForm {
  std::string name;
  int16_t number = 0;  // of its 'FOQ9'
  int16_t method = 0;  // its form method, 0 none
  bool inTrash = false;
};

struct FormSearchServices {
  std::vector<SearchedForm> (*descriptorForms)(TbHandle descriptor);
  std::vector<uint8_t> (*chunkedForm)(int16_t number);
  // The form of the table (or of one of its subtables) opened with the object of that name on that
  // page selected; false when it could not be opened.
  bool (*openFormAt)(int16_t table, int16_t number, const std::string& objectName, int16_t page);
};
template <>
const FormSearchServices ServiceHook<FormSearchServices>::kStandard;
