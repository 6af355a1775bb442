/*
 * Asks the installed table for an object's window; the standard entry answers null without reading
 * the object.
 */
#include "toolbox/graphics/FormObjectServices.h"

namespace {

TbWindowPtr NoWindow(const void*) { return nullptr; }

}  // namespace

template <>
const FormObjectServices ServiceHook<FormObjectServices>::kStandard = {.formWindow = NoWindow};

TbWindowPtr FormObjectWindow(const void* formObject) { return Installed<FormObjectServices>().formWindow(formObject); }
