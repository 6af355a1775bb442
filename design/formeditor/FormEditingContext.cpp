/*
 * Loads one form into memory from the form list of a table or a descriptor. The three public ways
 * in differ in where the list comes from and in whether older flat forms are accepted, and all
 * lead to OpenListedForm. Stored forms go straight through the chunk reader; an older form is
 * loaded by a temporary LayoutEditor, and its objects are copied into the same page structure, so
 * the accessors work alike for both.
 */
#include "design/formeditor/FormEditingContext.h"

#include <algorithm>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/OlderForm.h"
#include "design/formeditor/TableForms.h"
#include "design/formobjects/LayoutObjects.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

// The objects of an older flat form, read as the editor reads them, as the stored form's objects: their
// kinds, bounds, names and texts, a group's members beneath it.
void CopyLayoutObjects(const LayoutObject* first, std::vector<StoredObject>* out, int depth) {
  // Depth starts at 0 for a page's own objects, so 32 levels are copied and anything nested deeper
  // is left out.
  for (const LayoutObject* o = first; o && depth < 32; o = o->next) {
    StoredObject object;
    object.classCode = o->ClassCode();
    object.bounds = LayoutBounds{o->bounds.top, o->bounds.left, o->bounds.bottom, o->bounds.right};
    object.name = o->name;
    if (o->IsText()) object.text = static_cast<const TextObject*>(o)->text;
    CopyLayoutObjects(o->firstMember, &object.members, depth + 1);
    out->push_back(std::move(object));
  }
}

// Looks at the objects given and not at group members. The result starts at 0 and cannot be
// negative: right edges of 120 and 300 give 300.
int16_t Extent(const std::vector<StoredObject>& objects, bool horizontal) {
  int16_t most = 0;
  for (const StoredObject& o : objects) most = std::max(most, horizontal ? o.bounds.right : o.bounds.bottom);
  return most;
}

// An older flat form into the stored form's pages; its size, which the older form does not keep,
// from its objects.
int32_t ReadOlderFormPages(TbHandle data, int16_t table, int16_t formNumber, StoredForm* form) {
  // The editor and its pages last until this function returns, hence the copies. SetForm comes
  // before the data is loaded.
  LayoutEditor editor(formNumber);
  editor.SetForm(table);
  if (int32_t r = editor.LoadFormData(reinterpret_cast<const uint8_t*>(*data), TbGetHandleSize(data))) return r;
  const FormPages& pages = editor.Pages();
  for (size_t page = 0; page < pages.Count(); ++page) {
    StoredPage stored;
    CopyLayoutObjects(pages[page].first, &stored.objects, 0);
    // The size is the largest over the pages: widths of 300 and 450 make a form 450 wide.
    form->header.width = std::max(form->header.width, Extent(stored.objects, true));
    form->header.height = std::max(form->header.height, Extent(stored.objects, false));
    form->pages.push_back(std::move(stored));
  }
  return 0;
}

}  // namespace

int32_t FormEditingContext::OpenForm(int16_t table, int16_t formNumber) {
  return OpenListedForm(TableForms(table), table, formNumber, false);
}

int32_t FormEditingContext::OpenDescriptorForm(TbHandle descriptor, int16_t table, int16_t formNumber) {
  return OpenListedForm(DescriptorForms(descriptor), table, formNumber, false);
}

int32_t FormEditingContext::OpenFormOutlines(TbHandle descriptor, int16_t table, int16_t formNumber) {
  return OpenListedForm(DescriptorForms(descriptor), table, formNumber, true);
}

int32_t FormEditingContext::OpenListedForm(const std::vector<TableFormEntry>& forms, int16_t table, int16_t formNumber,
                                           bool olderOutlines) {
  *this = FormEditingContext{};
  for (const TableFormEntry& entry : forms) {
    if (entry.formNumber != formNumber) continue;
    TbHandle data = GetPseudoResource(kTypeForm, formNumber, false);
    if (!data || !*data) return kTbResNotFound;
    bool big = false;
    // Without olderOutlines the format test is skipped and the data goes to the chunk reader
    // whatever its form.
    if (olderOutlines && IsOlderForm(reinterpret_cast<const uint8_t*>(*data), TbGetHandleSize(data), &big)) {
      if (int32_t r = ReadOlderFormPages(data, table, formNumber, &fForm)) return r;
    } else if (int32_t r = ReadStoredFormChunks(data, table, &fForm)) {
      return r;
    }
    // Name and method number are set after the reading succeeded; on an error they keep the empty
    // name and 0 of the reset context.
    fName = entry.name;
    fMethodNumber = entry.methodNumber;
    return 0;
  }
  return kFormNotListed;
}
