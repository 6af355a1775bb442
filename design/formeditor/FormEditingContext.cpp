#include "design/formeditor/FormEditingContext.h"

#include "design/formeditor/TableForms.h"
#include "platform/porting/TbErrors.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

int32_t FormEditingContext::OpenForm(int16_t table, int16_t formNumber) {
  return OpenListedForm(TableForms(table), table, formNumber);
}

int32_t FormEditingContext::OpenDescriptorForm(TbHandle descriptor, int16_t table, int16_t formNumber) {
  return OpenListedForm(DescriptorForms(descriptor), table, formNumber);
}

int32_t FormEditingContext::OpenListedForm(const std::vector<TableFormEntry>& forms, int16_t table, int16_t formNumber) {
  *this = FormEditingContext{};
  for (const TableFormEntry& entry : forms) {
    if (entry.formNumber != formNumber) continue;
    TbHandle data = GetPseudoResource(kTypeForm, formNumber, false);
    if (!data || !*data) return kTbResNotFound;
    if (int32_t r = ReadStoredFormChunks(data, table, &fForm)) return r;
    fName = entry.name;
    fMethodNumber = entry.methodNumber;
    return 0;
  }
  return kFormNotListed;
}
