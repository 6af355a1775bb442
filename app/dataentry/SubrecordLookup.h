// SubrecordLookup: the subrecords of a subtable field of a form's current record, as the hit test of a
// subform's rows asks for them (the row under the mouse holds one or not), and the help context
// number of the form an entry shows, which the help key opens the help at.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VFormContext;

// The first subrecord of the subtable field in the record; none without a record, for a field beyond
// the descriptor's fields, or for a field that is not a subtable.
TbHandle GetFirstSubrecord(TbHandle descriptor, TbHandle record, int16_t field);
// The subrecord at index n (from 0; 0 or less the first) of the field of the form's current record;
// none when there is none there.
TbHandle GetNthSubrecord(const VFormContext* context, int32_t n, int16_t field);
// The help context number of the form the context shows: a form of kind 13877 or 2004 answers its
// own, any other 0, as do no context, a table without a form list and a form not in it.
int32_t GetFormHelpNumber(const VFormContext* context);
