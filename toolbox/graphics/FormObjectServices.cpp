#include "toolbox/graphics/FormObjectServices.h"

namespace {

TbWindowPtr NoWindow(const void*) { return nullptr; }

FormObjectServices gServices{NoWindow};

}  // namespace

void InstallFormObjectServices(const FormObjectServices& services) { gServices = services; }

TbWindowPtr FormObjectWindow(const void* formObject) { return gServices.formWindow(formObject); }
