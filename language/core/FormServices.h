// FormServices: what the language core needs of the forms runtime, which sits above it: a form
// context's own variable tables, its data-entry context, its table and the record context and data
// block that its methods run with; what a form-object record owns, released before the record; and
// the pointer to a form's table. The forms runtime installs the entry context and the table
// (InstallFormsRuntimeHooks), the form contexts it hands the language being its VFormContext; a field
// left null keeps its default: no variable tables of a form's own, no record context or data block, a
// form-object record that owns nothing but itself, and a form that points to no table.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

class VQ9Variables;
struct PointerRecord;

// Which code of a form runs: the form's own method, or the method of one of its objects.
struct FormCodeIdentity {
  int16_t table = 0;
  const void* form = nullptr;  // the loaded form, whose number the debugger registered at its loading
  bool object = false;
  unsigned char objectName[64] = {0};  // an object's name, length first
};

struct FormServices {
  VQ9Variables* (*variableTable)(void* formContext, uint8_t scope) = nullptr;
  void* (*entryContext)(void* formContext) = nullptr;
  int16_t (*formTable)(void* formContext) = nullptr;  // 0 when the form has none
  void* (*recordContext)(void* formContext) = nullptr;
  void* (*formData)(void* formContext) = nullptr;
  // Releases what a form-object record owns by its kind (data handles, attached and main objects,
  // the chains of a group's children or a nested chain, a group's detaching from its form); the
  // record itself is released by the caller.
  void (*releaseObjectRecord)(TbHandle record, bool detach) = nullptr;
  // Fills the record with a pointer to the form's table.
  void (*formTablePointer)(void* form, PointerRecord* pointer) = nullptr;
  // The form of the context and which of its code has that method number (the form's method unless one
  // of its objects has it); false when the context shows no form of the structure.
  bool (*describeFormCode)(void* formContext, int16_t methodNumber, FormCodeIdentity* identity) = nullptr;
};
template <>
const FormServices ServiceHook<FormServices>::kStandard;
