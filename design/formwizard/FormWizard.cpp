// FormWizard: the form resource is added before the list names it, so that a list never names a form
// the structure lacks; a failure after it takes the resource away again.
#include "design/formwizard/FormWizard.h"

#include <cstring>

#include "design/formeditor/StoredFormContainer.h"
#include "design/formeditor/TableForms.h"
#include "design/formobjects/LayoutObjects.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr TbTypeCode kFormType = TbFourCC("FOQ9");
constexpr uint8_t kSubtableType = 7;
// Labels span 20 to 140 and fields 150 to 350. Rows are 24 apart and their objects 17 high, which
// leaves 7 between them; the second row starts at 44.
constexpr int16_t kMargin = 20, kRowHeight = 24, kLabelWidth = 120, kGap = 10, kFieldWidth = 200, kLineHeight = 17;
constexpr int16_t kFontSize = 12;

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

bool NameTaken(TbHandle forms, const std::string& name) {
  unsigned char candidate[256];
  // The name is cut to 31 bytes before comparing, the same limit RunFormWizard uses when it names
  // the resource.
  ToPString(name, candidate, 31);
  for (int16_t f = 1; f <= TableFormCount(forms); ++f)
    if (CompareNames(TableFormAt(forms, f).name, candidate) == 0) return true;
  return false;
}

// The table's form list, made empty and numbered in its descriptor when it has none.
TbHandle EnsureFormList(TbHandle descriptor) {
  // A list that exists is returned untouched, so the steps below run only for a table without one.
  if (TbHandle list = TableFormList(descriptor)) return list;
  int16_t number = 0;
  std::memcpy(&number, *descriptor + kDescriptorFieldListNumber, 2);
  // 0 in the descriptor means no number was given yet. A number already there is kept and the list
  // is made under it.
  if (number == 0) number = UniquePseudoResourceID(kFieldListType);
  const uint8_t head[kFormListHeadSize] = {};
  if (number <= 0 || !AddNewPseudoResource(head, kFormListHeadSize, kFieldListType, number)) return nullptr;
  // The number goes into the descriptor only after the resource was added, so a failed addition
  // leaves the descriptor as it was.
  std::memcpy(*descriptor + kDescriptorFieldListNumber, &number, 2);
  ChangedPseudoResource(descriptor);
  return TableFormList(descriptor);
}

}  // namespace

std::string NewFormName(int16_t table) {
  TbHandle forms = TableFormList(TableDescriptor(table));
  // With two forms the first try is "Form3", and "Form4" if that is taken. The search ends because
  // the table has only so many names to collide with.
  for (int32_t n = TableFormCount(forms) + 1;; ++n) {
    const std::string name = "Form" + std::to_string(n);
    if (!NameTaken(forms, name)) return name;
  }
}

std::vector<uint8_t> FormOfFields(int16_t table) {
  TbHandle descriptor = TableDescriptor(table);
  FormPages pages;
  // Makes pages 0 and 1. The objects go on page 1 and page 0 stays empty.
  pages.Resize(2);
  int16_t row = 0;
  // Without a descriptor the loop does not run, and a form without objects is written.
  for (int16_t field = 1; descriptor && field <= DescriptorFieldCount(descriptor); ++field) {
    // A skipped field does not raise row, which is why row is counted apart from field: the next
    // field closes up without a blank line.
    if (DescriptorFieldType(descriptor, field) == kSubtableType) continue;
    unsigned char name[256];
    DescriptorFieldName(descriptor, field, name);
    const int16_t top = int16_t(kMargin + row * kRowHeight);
    auto* label = new TextObject;
    label->text = Text(name) + ":";
    label->font.size = kFontSize;
    label->bounds = {top, kMargin, int16_t(top + kLineHeight), int16_t(kMargin + kLabelWidth)};
    AppendToChain(pages[1].first, pages[1].last, label, nullptr);
    auto* entry = new FieldObject;
    entry->tableNumber = table;
    entry->fieldNumber = field;
    entry->hasStoredEvents = true;
    entry->font.size = kFontSize;
    const int16_t left = kMargin + kLabelWidth + kGap;
    entry->bounds = {top, left, int16_t(top + kLineHeight), int16_t(left + kFieldWidth)};
    AppendToChain(pages[1].first, pages[1].last, entry, nullptr);
    ++row;
  }
  // The window follows the objects with the new form's margin, also once they are moved or resized.
  std::vector<uint8_t> bytes;
  // Empty bytes are the sign of failure that RunFormWizard tests for.
  if (WriteStoredForm(&bytes, pages, FormHeader{}) != 0) bytes.clear();
  return bytes;
}

NewFormResult RunFormWizard(int16_t table, bool withFields) {
  NewFormResult made;
  TbHandle descriptor = TableDescriptor(table);
  if (!descriptor || !*descriptor) return made;
  std::vector<uint8_t> form;
  if (withFields) {
    form = FormOfFields(table);
  } else {
    FormPages pages;
    pages.Resize(2);
    if (WriteStoredForm(&form, pages, FormHeader{}) != 0) form.clear();
  }
  // The form is complete in memory before the structure is touched, so a failure up to here leaves
  // nothing behind.
  if (form.empty()) return made;
  TbHandle forms = EnsureFormList(descriptor);
  if (!forms) return made;
  const std::string name = NewFormName(table);
  const int16_t number = UniquePseudoResourceID(kFormType);
  if (number <= 0 || !AddNewPseudoResource(form.data(), int32_t(form.size()), kFormType, number)) return made;
  unsigned char pascal[32];
  // 31 characters and the length byte fill the 32 bytes exactly.
  ToPString(name, pascal, 31);
  SetPseudoResourceName(kFormType, number, pascal);

  TableFormEntry entry;
  entry.name = name;
  uint8_t bytes[kFormListEntrySize];
  WriteTableFormEntry(entry, bytes);
  const int16_t total = AddFormEntry(table, bytes, number);
  // The entry goes at the end of the list, so the new count is also the form's position. Below 1
  // it was not added, and the resource would be left with no entry naming it.
  if (total < 1) {
    RemovePseudoResourceById(kFormType, number, true);
    return made;
  }
  // A table's first form is the one it shows and prints until another is chosen.
  if (total == 1)
    for (int32_t role : {kFormListInputPosition, kFormListOutputPosition}) std::memcpy(*forms + role, &total, 2);
  if (!ChangedPseudoResource(forms)) return made;
  // Filled in last, so that each early return hands back a formNumber of 0.
  made.formNumber = number;
  made.position = total;
  made.name = name;
  return made;
}
