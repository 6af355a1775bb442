#include "language/commands/SubrecordChains.h"

#include "language/commands/DatabaseAccess.h"
#include "language/core/LanguageTask.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "server/records/RecordFormServices.h"

namespace {

constexpr int kMaxChain = 1 << 20;

}  // namespace

TbHandle SubrecordLink(TbHandle subrecord, int16_t which) {
  return subrecord ? Installed<RecordFormServices>().subrecordLink(subrecord, which) : nullptr;
}

void SetSubrecordLink(TbHandle subrecord, int16_t which, TbHandle next) {
  if (subrecord) Installed<RecordFormServices>().setSubrecordLink(subrecord, which, next);
}

SubrecordState* SubrecordStateOf(intptr_t key, int16_t field, TbHandle parentDescriptor, TbHandle parent,
                                 int32_t stamp) {
  SubrecordState& s = CommandState().subrecords[{key, field}];
  if (s.owner == parent && parent && s.ownerStamp == stamp) return &s;
  s.owner = parent;
  s.ownerStamp = stamp;
  TbHandle head = parent ? Installed<RecordFormServices>().firstSubrecord(parentDescriptor, parent, field) : nullptr;
  s.subselection = head;
  s.current = head;
  int guard = 0;
  for (TbHandle sub = head; sub && guard < kMaxChain; sub = SubrecordLink(sub, kLinkAll), ++guard)
    SetSubrecordLink(sub, kLinkSubselection, SubrecordLink(sub, kLinkAll));
  ++s.subselectionCounter;
  ++s.currentCounter;
  return &s;
}

bool ResolveSubtableField(const ValueReference& reference, int16_t defaultTable, SubrecordField* out,
                          int16_t* subfield) {
  *subfield = 0;
  int16_t table = reference.field.table != 0 ? reference.field.table : defaultTable;
  TbHandle descriptor = DescriptorOf(table);
  if (!descriptor || (!RecordsOnClient() && !StateOf(table))) return false;
  int16_t field = reference.field.field;
  TbHandle parent = CurrentRecordBuffer(table);
  const int32_t stamp = RecordBufferStamp(table);
  intptr_t key = table;
  int16_t steps = reference.field.pathLength < 0 ? 0 : reference.field.pathLength;
  if (steps > 13) steps = 13;
  for (int16_t i = 0;; ++i) {
    if (FieldType(descriptor, field) != kFieldSubtable) return false;
    SubrecordField f;
    f.table = table;
    f.field = field;
    f.parentDescriptor = descriptor;
    f.parent = parent;
    f.subtable = DescriptorSubtable(descriptor, field);
    f.state = SubrecordStateOf(key, field, descriptor, parent, stamp);
    if (i == steps) {
      *out = f;
      return true;
    }
    int16_t next = reference.field.path[i];
    if (i == steps - 1 && FieldType(f.subtable, next) != kFieldSubtable) {
      *out = f;
      *subfield = next;
      return true;
    }
    if (!f.state->current) return false;
    key = reinterpret_cast<intptr_t>(f.state->current);
    descriptor = f.subtable;
    parent = f.state->current;
    field = next;
  }
}

TbHandle AllSubrecordsHead(const SubrecordField& f) {
  return f.parent ? Installed<RecordFormServices>().firstSubrecord(f.parentDescriptor, f.parent, f.field) : nullptr;
}

void SetAllSubrecordsHead(const SubrecordField& f, TbHandle head) {
  if (f.parent) Installed<RecordFormServices>().setFirstSubrecord(f.parentDescriptor, f.parent, f.field, head);
  MarkCurrentRecordChanged(f.table);
}

void MakeCurrentSubrecord(const SubrecordField& f, TbHandle subrecord) {
  f.state->current = subrecord;
  ++f.state->currentCounter;
}

int32_t CountSubrecords(const SubrecordField& f) {
  int32_t n = 0;
  for (TbHandle sub = AllSubrecordsHead(f); sub && n < kMaxChain; sub = SubrecordLink(sub, kLinkAll)) ++n;
  return n;
}

TbHandle NewSubrecordOf(TbHandle subtable) {
  return subtable ? Installed<RecordFormServices>().newSubrecord(subtable) : nullptr;
}

void DisposeSubrecordOf(TbHandle subtable, TbHandle subrecord) {
  if (subtable && subrecord) Installed<RecordFormServices>().disposeSubrecord(subtable, subrecord);
}

// Field by field, so that the copy owns its texts and pictures; a subtable field's chain is copied
// in its order, bounded as every walk of a chain.
TbHandle CopySubrecord(TbHandle subtable, TbHandle subrecord) {
  const RecordFormServices& form = Installed<RecordFormServices>();
  TbHandle copy = NewSubrecordOf(subtable);
  if (!copy || !subrecord) return copy;
  const int16_t count = DescriptorFieldCount(subtable);
  for (int16_t field = 1; field <= count; ++field) {
    if (FieldType(subtable, field) == kFieldSubtable) {
      TbHandle inner = DescriptorSubtable(subtable, field), last = nullptr;
      int n = 0;
      for (TbHandle s = form.firstSubrecord(subtable, subrecord, field); s && n < kMaxChain;
           s = SubrecordLink(s, kLinkAll), ++n) {
        TbHandle made = CopySubrecord(inner, s);
        if (!made) {
          DisposeSubrecordOf(subtable, copy);
          return nullptr;
        }
        if (last) {
          SetSubrecordLink(last, kLinkAll, made);
          SetSubrecordLink(last, kLinkSubselection, made);
        } else {
          form.setFirstSubrecord(subtable, copy, field, made);
        }
        last = made;
      }
      continue;
    }
    LangValue value;
    if (form.fieldValue(subtable, subrecord, field, &value)) form.setFieldValue(subtable, copy, field, value);
    DisposeValue(value);
  }
  return copy;
}

void RefreshSubselection(const SubrecordField& f, TbHandle current) {
  int n = 0;
  for (TbHandle sub = AllSubrecordsHead(f); sub && n < kMaxChain; sub = SubrecordLink(sub, kLinkAll), ++n)
    SetSubrecordLink(sub, kLinkSubselection, SubrecordLink(sub, kLinkAll));
  f.state->subselection = AllSubrecordsHead(f);
  ++f.state->subselectionCounter;
  MakeCurrentSubrecord(f, current);
}

void ReleaseAllSubtableContexts(int16_t process) {
  LanguageTask* task = LanguageTaskOfProcess(process);
  if (!task || !task->commandState) return;
  static_cast<CommandProcessState*>(task->commandState.get())->subrecords.clear();
}
