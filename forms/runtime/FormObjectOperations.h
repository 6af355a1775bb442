// FormObjectOperations: what the form-object and page commands do to the form their method runs
// in, installed as the command library's FormCommandServices. Objects are found by name (the
// wildcard "@" standing for any characters, letters compared without case) or by the variable or
// field they show, among the objects of page 0 and the current page. A page asked for is shown once
// the event whose method asked has been handled.
#pragma once

#include <string>

#include "language/commands/DispatcherServices.h"
#include "language/commands/FormCommandServices.h"

class VFormContext;
class VFormObject;

// Whether an object name matches the pattern.
bool ObjectNameMatches(const std::string& pattern, const std::string& name);
FormCommandServices FormObjectCommandTable();
// The object-property commands: each designated object of the form takes the property, shown or
// hidden, its alignment, entry filter or choice list as the object keeps them.
void ApplyObjectProperty(void* form, const FormObjectDesignation& objects, int16_t kind,
                         const ObjectPropertyValue& value);
// The form of the table's form list named so, read into a form context to measure it: its number,
// with its size, pages, fixed sides and title; 0 when the table has no such form (or it does not load).
int16_t FindTableFormByName(int16_t table, const unsigned char* name, FormProperties* properties);
