// What the global search asks of the form editor: a table's forms, a form in the chunked form (an
// older flat form converted first) and a form opened at one of its objects.
#include "design/formeditor/FormSearchEntries.h"

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/OlderForm.h"
#include "design/formeditor/StoredFormContainer.h"
#include "design/formeditor/TableForms.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

// Forms in the trash are listed too, marked as such by the last value, so the caller can tell them
// apart.
std::vector<SearchedForm> FormsOfDescriptor(TbHandle descriptor) {
  std::vector<SearchedForm> out;
  for (const TableFormEntry& e : DescriptorForms(descriptor))
    out.push_back(SearchedForm{e.name, e.formNumber, e.methodNumber, e.InTrash()});
  return out;
}

// The result is a copy of the bytes. An empty result stands for a form that is missing or cannot
// be converted.
std::vector<uint8_t> FormInChunks(int16_t number) {
  TbHandle h = GetPseudoResource(kTypeForm, number, true);
  if (!h || !*h) return {};
  const auto* data = reinterpret_cast<const uint8_t*>(*h);
  const int32_t size = TbGetHandleSize(h);
  bool big = false;
  if (!IsOlderForm(data, size, &big)) return std::vector<uint8_t>(data, data + size);
  FormPages pages;
  std::vector<uint8_t> out;
  // The older form is read into pages and written out again with a default header. An error in
  // either step gives an empty result, never a partly written form.
  if (ReadOlderForm(data, size, nullptr, &pages) != 0 || WriteStoredForm(&out, pages, FormHeader{}) != 0) return {};
  return out;
}

// False only when the window did not open: an object that is not found still counts as success,
// with the form shown.
bool OpenFormAtObject(int16_t table, int16_t number, const std::string& objectName, int16_t page) {
  if (!OpenLayoutWindow(table, number)) return false;
  LayoutEditor* editor = CurrentLayoutEditor();
  if (!editor || objectName.empty()) return true;
  // A page outside the form is ignored and the search runs on the page already shown.
  if (page >= 0 && page < editor->PageCount()) editor->SetCurrentPage(page);
  // Names are compared exactly, and with duplicates the first object in the page's chain is
  // selected.
  for (LayoutObject* o = editor->GetLayoutObjectAt(editor->CurrentPage()); o; o = o->next)
    if (o->name == objectName) {
      editor->SelectOnly(o);
      DrawLayoutWindow();
      break;
    }
  return true;
}
