// VariableReferences: reading and writing a variable, or one of its elements, through a reference
// or by name with the process's element context, and the typed setters through which commands
// return results into their parameters. An element of a variable that is no array names another
// variable instead: the name with the element's digits appended (after runtime error 52).
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "language/core/VariableRef.h"

// The element context of the running process: element and second element, -1 none.
void SetElementContext(uint8_t scope, int32_t element, int32_t secondElement);
void GetVariableOrElement(const unsigned char* name, LangValue& value, int32_t callLevel);
void SetVariableOrElement(const unsigned char* name, LangValue& value, int32_t callLevel);
void GetReferencedVariable(const VariableRef& ref, LangValue& value);
void SetReferencedVariable(const VariableRef& ref, LangValue& value);
// The element named by the element context, with copies of its handles.
void ReadCurrentElement(const LangValue& array, LangValue& value);
// Ends the use of a value fetched through the reference: an element's copy is released (unless it
// is a row of a two-dimensional array); a whole variable was read shallowly and is not.
void ClearFetchedValue(const VariableRef& ref, LangValue& value);
bool SetReferencedVariableConverting(const VariableRef& ref, const LangValue& value, bool allowBooleans);

void SetReferencedVariableText(const VariableRef& ref, const unsigned char* text);
void SetReferencedVariableTextHandle(const VariableRef& ref, TbHandle text);
void SetReferencedVariableLong(const VariableRef& ref, int32_t number);
void SetReferencedVariableReal(const VariableRef& ref, double number);
void SetReferencedVariableTime(const VariableRef& ref, int32_t seconds);
void SetReferencedVariableBoolean(const VariableRef& ref, bool on);
void SetReferencedVariableDate(const VariableRef& ref, int16_t day, int16_t month, int16_t year);
