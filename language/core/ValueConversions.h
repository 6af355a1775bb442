// ValueConversions: a value converted into the kind another value names, a value replaced in place
// where a form object keeps its own, the change test that variable stamps use, and the creation of
// a compiled array that was only declared.
#pragma once

#include "toolbox/values/LangValue.h"

// Writes the target's payload from the source converted into the kind of the target's tag; false
// (target unchanged, except a text target, which is disposed first) when that conversion is not
// defined. Numbers and Booleans convert into each other only when allowBooleans is set.
bool ConvertValueToKind(const LangValue& source, LangValue& target, bool allowBooleans);
// Replaces the target's payload by the source's when both have the same tag, reusing the target's
// handles; false when it cannot.
bool AssignValueInPlace(const LangValue& source, LangValue& target);
// True when the two values differ; texts, pictures, BLOBs, arrays and pointers always differ.
bool ValuesDiffer(const LangValue& a, const LangValue& b);
// In compiled mode, a declared but undefined array made an empty array of its declared tag.
bool InitArrayValue(LangValue& value);
