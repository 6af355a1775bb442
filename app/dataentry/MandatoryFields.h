// MandatoryFields: what must be filled before a record is saved: the fields whose attribute word
// carries the mandatory bit, and the field objects whose entry settings say mandatory and
// enterable. Only the first missing value is reported, as one message built from the
// mandatory-field strings and the table's name between the language's table brackets.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/RuntimeObjectRecord.h"

constexpr uint16_t kFieldFlagMandatory = 0x2000;
constexpr int16_t kMandatoryStrings = 146;

// True when the field of the table's current record is empty for its type.
bool IsFieldValueEmpty(int16_t table, int16_t field);
// True when a mandatory field of the table is left empty, with the message that names the first;
// the subrecords of its subtable fields are checked one by one, named by their subtable field.
bool CheckMandatoryFields(int16_t table, int16_t entryTable, std::string* message);
// The same for the form's field objects marked mandatory in their entry settings, on every page.
bool CheckMandatoryObjects(const FormRecord& form, int16_t entryTable, std::string* message);
