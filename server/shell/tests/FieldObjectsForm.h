// FieldObjectsForm: a one-page form of field objects of the entry's table, each 20 pixels high at
// its own top, in the entry order given; the first takes the focus when the form opens.
#pragma once

#include <initializer_list>
#include <memory>

#include "forms/runtime/RuntimeObjectRecord.h"

struct FieldObject {
  int16_t number;
  const char* name;
  int16_t top;
};

inline std::unique_ptr<FormRecord> FieldObjectsForm(std::initializer_list<FieldObject> fields) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  for (const FieldObject& f : fields) {
    auto field = std::make_unique<RuntimeObjectRecord>();
    field->type = kRecordField;
    field->fieldNumber = f.number;
    field->name = f.name;
    field->rect = ObjectRect{f.top, 10, int16_t(f.top + 20), 200};
    form->pages[1].push_back(std::move(field));
  }
  form->LinkChains();
  return form;
}
