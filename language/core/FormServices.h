// FormServices: what the language core needs of the forms runtime, which sits above it: a form
// context's own variable tables, its data-entry context, its table and the record context and data
// block that its methods run with. The forms runtime installs them; without it no form context
// exists, so none has tables, and methods run on no form.
#pragma once

#include <cstdint>

class VQ9Variables;

struct FormServices {
  VQ9Variables* (*variableTable)(void* formContext, uint8_t scope);
  void* (*entryContext)(void* formContext);
  int16_t (*formTable)(void* formContext);  // 0 when the form has none
  void* (*recordContext)(void* formContext);
  void* (*formData)(void* formContext);
};

void InstallFormServices(const FormServices& services);
const FormServices& CurrentFormServices();
