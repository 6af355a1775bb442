// RelatedValues: what leaving a field that points to another table does (the many end of a
// many-to-one relation), once its value is stored: the related record is loaded (the "Select
// Record" dialog chooses among several; an alpha key with the wildcard option finds the keys that
// begin with what was typed) and, when none holds the value and the relation asks for it, the user
// is offered to create it in the related table's input form, its key filled with the value. A
// refused value keeps the user in the field.
#pragma once

#include <cstdint>

#include "app/dataentry/MandatoryFields.h"

class RecordEntryContext;
struct RuntimeObjectRecord;

// Relation options of a field: the automatic many-to-one relation ("autoaller") in its flags word;
// the creation of missing records ("autocreate") and the wildcard choice ("autowild") in its options
// word (offset 60 of its entry). Flags bits 10 and 11 say the field is enterable and modifiable:
// "displayonly" and "nonmodifiab" are their negations.
constexpr int32_t kFieldEntryOptions = 60;
constexpr uint16_t kFieldFlagAutoManyToOne = 0x0040;
constexpr uint16_t kFieldFlagEnterable = 0x0400;
constexpr uint16_t kFieldFlagModifiable = 0x0800;
constexpr uint16_t kFieldOptionAutoCreate = 0x4000;
constexpr uint16_t kFieldOptionAutoWildcard = 0x8000;
constexpr char kCreateLinkedRecordForm[] = "CreateLinkedRecord";

bool RelateOneOnLeave(RecordEntryContext& entry, const RuntimeObjectRecord& object);
bool CreateMissingRelatedRecord(RecordEntryContext& entry, const RuntimeObjectRecord& object);
// The question "CreateLinkedRecord" with the related table's name.
bool AskCreateLinkedRecord(int16_t relatedTable);
