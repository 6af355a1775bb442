// FormSearchEntries: the form editor's answers to the global search: a table's or a subtable's
// forms, a form's 'FOQ9' in the chunked form (an older flat form converted into it, nothing for one
// that cannot be read), and a form opened in the layout window with the named object of the page
// selected.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/methods/FormSearchServices.h"

std::vector<SearchedForm> FormsOfDescriptor(TbHandle descriptor);
std::vector<uint8_t> FormInChunks(int16_t number);
bool OpenFormAtObject(int16_t table, int16_t number, const std::string& objectName, int16_t page);
