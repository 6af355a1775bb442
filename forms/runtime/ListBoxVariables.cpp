/*
 * Gives a grid its read and write callbacks for named variables. Both ask the owning form context
 * for the table of the given scope and go through the engine when there is no owner or no table.
 */
#include "forms/runtime/ListBoxVariables.h"

#include "forms/runtime/VFormContext.h"
#include "language/core/VQ9Variables.h"
#include "toolbox/values/LangValue.h"

namespace {

VQ9Variables* FormTable(void* owner, uint8_t scope) {
  return owner ? static_cast<const VFormContext*>(owner)->GetObjectVariables(scope) : nullptr;
}

bool Read(void* owner, uint8_t scope, const unsigned char* name, LangValue* value) {
  VQ9Variables* table = FormTable(owner, scope);
  if (!table) return ReadGridVariableThroughEngine(scope, name, value);
  return table->GetVariable(name, *value);
}

bool Write(void* owner, uint8_t scope, const unsigned char* name, LangValue* value, bool releaseOld) {
  VQ9Variables* table = FormTable(owner, scope);
  if (!table) return WriteGridVariableThroughEngine(scope, name, value, releaseOld);
  if (releaseOld) {
    LangValue old;
    if (table->GetVariable(name, old)) DisposeValue(old);
  }
  const bool stored = table->SetVariable(name, value);
  // On this path a refused value is disposed of here, so the caller must not dispose of it again.
  if (!stored) DisposeValue(*value);
  return stored;
}

}  // namespace

GridVariableServices ListBoxVariableServices() { return GridVariableServices{.read = Read, .write = Write}; }
