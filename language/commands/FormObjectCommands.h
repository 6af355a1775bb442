// FormObjectCommands: the commands that change and ask the objects of the form the method runs in
// (fonts, sizes, styles, colours, formats, enterability, enabled state, place and size, titles,
// focus, the list of the form's objects, the text being typed) and its pages, through
// FormCommandServices; outside a form they do nothing.
#pragma once

#include <vector>

#include "language/commands/FormCommandServices.h"
#include "toolbox/values/LangValue.h"

void RegisterFormObjectCommands();

// 832's six arrays of the columns: names and header names (string arrays of 32), pointers to the column
// arrays and to the header variables, the visibility, pointers to the header picture variables. False,
// with nothing made, when memory runs out.
bool MakeListBoxColumnArrays(const std::vector<ListBoxColumnEntry>& columns, LangValue arrays[6]);
