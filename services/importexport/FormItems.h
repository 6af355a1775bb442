// FormItems: the values a form's objects hold, as the items of an import or an export that runs
// through the form: its fields of transferable types (not pictures' BLOBs) and the variables of
// its enterable and display objects, check boxes, pop-ups, drop-downs and combo boxes, in page and
// object order. Buttons and pictures hold no value of a record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/importexport/IE_Field.h"

std::vector<IE_Item> FormItems(int16_t table, const std::string& formName);
