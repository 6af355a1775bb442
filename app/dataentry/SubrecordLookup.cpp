// SubrecordLookup: the subrecords of one field form a chain in their order, reached through the
// record form's links; a current record not loaded yet is loaded before its field is read.
#include "app/dataentry/SubrecordLookup.h"

#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/VDBTableContext.h"
#include "design/formeditor/TableForms.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormContext.h"
#include "language/core/TableDescriptors.h"
#include "server/records/RecordFormServices.h"

namespace {

// Goes from a form context to its table context, the table's current record and the chain of
// subrecords of one field; a second path looks the form's help number up in the form list of its
// table's descriptor. Both paths give up with null or 0 as soon as a step has nothing to offer.
constexpr int16_t kHelpFormKinds[] = {13877, 2004};

}  // namespace

TbHandle GetFirstSubrecord(TbHandle descriptor, TbHandle record, int16_t field) {
  // Field numbers start at 1, and the range test stands before FieldType so that the type is asked
  // only for a field the descriptor has.
  if (!descriptor || !record || field < 1 || field > DescriptorFieldCount(descriptor) ||
      FieldType(descriptor, field) != kFieldSubtable)
    return nullptr;
  return Installed<RecordFormServices>().firstSubrecord(descriptor, record, field);
}

TbHandle GetNthSubrecord(const VFormContext* context, int32_t n, int16_t field) {
  const auto* entry = dynamic_cast<const RecordEntryContext*>(context);
  VDBTableContext* table = entry ? entry->TableContext() : nullptr;
  if (!table) return nullptr;
  TbHandle record = table->GetCurrentRecord();
  if (!record && table->GetCurrentIndex() >= 0 && table->GoToIndex(table->GetCurrentIndex(), true))
    record = table->GetCurrentRecord();
  TbHandle subrecord = GetFirstSubrecord(GetTableDescriptor(table->GetTable()), record, field);
  // For n = 2 the link is followed twice; a chain of two subrecords runs out on the second step
  // and null is returned.
  for (int32_t step = 0; subrecord && step < n; ++step) subrecord = Installed<RecordFormServices>().nextSubrecord(subrecord);
  return subrecord;
}

int32_t GetFormHelpNumber(const VFormContext* context) {
  const FormRecord* form = context ? context->GetForm() : nullptr;
  TbHandle descriptor = context ? GetTableDescriptor(context->GetTable()) : nullptr;
  if (!form || !descriptor) return 0;
  for (const TableFormEntry& entry : DescriptorForms(descriptor)) {
    if (entry.formNumber != form->formNumber) continue;
    for (int16_t kind : kHelpFormKinds)
      if (entry.formKind == kind) return entry.helpNumber;
    // The entry with the form's number settles the answer: when its kind is not listed, no later
    // entry is tried.
    return 0;
  }
  return 0;
}
