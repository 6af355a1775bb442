// SubrecordChains: the subrecords of a subtable field of the current record (or of a subrecord):
// the chain of all its subrecords, whose head is the field's value in the parent buffer and which
// each subrecord's first link continues; the subselection, which the second links continue; and
// the current subrecord. Field references into subtables read and write the current subrecord.
// The links are kept where the record form keeps them, reached through its services.
#pragma once

#include <cstdint>

#include "language/commands/CommandProcessState.h"
#include "language/core/CommandCall.h"
#include "platform/porting/TbTypes.h"

enum : int16_t {
  kLinkAll = 0,
  kLinkSubselection = 1,
};

struct SubrecordField {
  int16_t table = 0;
  int16_t field = 0;             // the subtable field in the parent
  TbHandle parentDescriptor = nullptr;
  TbHandle parent = nullptr;     // the parent buffer: the current record or a subrecord
  TbHandle subtable = nullptr;   // the subtable's descriptor
  SubrecordState* state = nullptr;
};

TbHandle SubrecordLink(TbHandle subrecord, int16_t which);
void SetSubrecordLink(TbHandle subrecord, int16_t which, TbHandle next);
// The state of the field of that parent buffer, made afresh when the buffer or the record's stamp
// changed (a buffer of another record may lie where a released one lay).
SubrecordState* SubrecordStateOf(intptr_t key, int16_t field, TbHandle parentDescriptor, TbHandle parent,
                                 int32_t stamp = 0);
// A subtable field of the table's current record reached by a field reference and its path (the
// last step may be a subfield, which `subfield` receives, 0 when the reference ends at the subtable
// field). False when the reference reaches no subtable field with a parent buffer.
bool ResolveSubtableField(const ValueReference& reference, int16_t defaultTable, SubrecordField* out,
                          int16_t* subfield);
TbHandle AllSubrecordsHead(const SubrecordField& f);
void SetAllSubrecordsHead(const SubrecordField& f, TbHandle head);
void MakeCurrentSubrecord(const SubrecordField& f, TbHandle subrecord);
int32_t CountSubrecords(const SubrecordField& f);
// A new empty subrecord of the subtable (null when memory lacks), one given back with what it
// holds, and a copy of one with its own subrecords (null when it cannot be made).
TbHandle NewSubrecordOf(TbHandle subtable);
void DisposeSubrecordOf(TbHandle subtable, TbHandle subrecord);
TbHandle CopySubrecord(TbHandle subtable, TbHandle subrecord);
// After the chain changed under the process (a subrecord added, replaced or removed): the
// subselection becomes every subrecord again and `current` the current one.
void RefreshSubselection(const SubrecordField& f, TbHandle current);
// When a process ends, after its records went: its subrecord states point into buffers that are
// gone, so none may outlive them.
void ReleaseAllSubtableContexts(int16_t process);
