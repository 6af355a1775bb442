// FormObjectOperations: what the form-object and page commands do to the form their method runs
// in, installed as the command library's FormCommandServices. Objects are found by name (the
// wildcard "@" standing for any characters, letters compared without case) or by the variable or
// field they show, among the objects of page 0 and the current page. A page asked for is shown once
// the event whose method asked has been handled.
#pragma once

#include <string>

#include "language/commands/FormCommandServices.h"

class VFormContext;
class VFormObject;

// Whether an object name matches the pattern.
bool ObjectNameMatches(const std::string& pattern, const std::string& name);
FormCommandServices FormObjectCommandTable();
