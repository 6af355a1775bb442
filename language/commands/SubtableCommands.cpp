// SubtableCommands: 96 deletes the current subrecord of a subtable field, 111 makes the previous
// one current and 201 the last one, walking the field's chain of subrecords in the current record.
// The field comes from parameter 1; one that is not a subtable field is runtime error 6.
#include "language/commands/DispatcherCommands.h"
#include "language/commands/CommandErrors.h"
#include "language/commands/DispatcherServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"

namespace {

constexpr int16_t kErrorNotSubtable = 6;

struct SubtableField {
  int16_t table = 0;  // the table whose current record holds the chain
  int16_t field = 0;
  uint8_t type = 255;
  bool namesTable = false;  // parameter 1 named its table
};

// The field of a field reference, through its path of subtable fields when it has one.
SubtableField ResolveField(const CommandCall& call) {
  SubtableField out;
  if (call.paramCount < 1 || !call.params[0] || !ParamIsReference(call, 0)) return out;
  const ValueReference* ref = ParamReference(call, 0);
  if (ref->kind != kReferenceField) return out;
  out.namesTable = ref->field.table > 0;
  out.table = out.namesTable ? ref->field.table : CurrentLanguageTask()->defaultTable;
  out.field = ref->field.field;
  TbHandle descriptor = TableDescriptor(out.table);
  const int16_t pathLength = ref->field.pathLength < 0 ? 0 : ref->field.pathLength;
  for (int16_t i = 0; i < pathLength && i < int16_t(sizeof ref->field.path / sizeof ref->field.path[0]) && descriptor; ++i)
    descriptor = DescriptorSubtable(descriptor, ref->field.path[i]);
  if (descriptor) out.type = FieldType(descriptor, out.field);
  return out;
}

void DeleteCurrent(const SubtableField& f, SubrecordState& s) {
  TbHandle gone = *s.current;
  if (!gone) return;
  *s.current = nullptr;
  ++*s.changeCounter;
  if (*s.head == gone) {
    *s.head = s.next(gone);
  } else {
    for (TbHandle h = *s.head; h; h = s.next(h)) {
      if (s.next(h) == gone) {
        s.setNext(h, s.next(gone));
        break;
      }
    }
  }
  const DispatcherServices& services = Installed<DispatcherServices>();
  services.subrecordChanged(f.table, f.field);
  services.disposeSubrecord(gone);
  services.redrawSubtableObjects(f.table, f.field);
}

void MakePreviousCurrent(SubrecordState& s) {
  if (!*s.current) return;
  TbHandle previous = nullptr;
  for (TbHandle h = *s.head; h && h != *s.current; h = s.next(h)) previous = h;
  *s.current = previous;
  ++*s.changeCounter;
}

void MakeLastCurrent(SubrecordState& s) {
  TbHandle last = *s.head;
  while (last && s.next(last)) last = s.next(last);
  *s.current = last;
  ++*s.changeCounter;
}

}  // namespace

void RunSubtableCommand(CommandCall& call) {
  const SubtableField f = ResolveField(call);
  if (f.field != 0) {
    if (f.type != kFieldSubtable) {
      RaiseCommandError(kErrorNotSubtable);
    } else if (SubrecordState s; Installed<DispatcherServices>().subrecordState(f.table, f.field, &s)) {
      if (call.command == kCmdDeleteSubrecord) DeleteCurrent(f, s);
      else if (call.command == kCmdPreviousSubrecord) MakePreviousCurrent(s);
      else MakeLastCurrent(s);
    }
  }
  CurrentLanguageTask()->currentCall = call.callerCall;
}
