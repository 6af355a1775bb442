// GridTextServices: the texts a grid shows for Booleans and list items may name a string of one of the
// structure's string lists (":list,item", either part a number or a variable's name). Resolving them
// reads the structure and the language's variables, which the forms runtime installs; without it the
// text is shown as it is.
#pragma once

#include <string>

#include "toolbox/values/ServiceHook.h"

struct GridTextServices {
  // Replaces a reference (Macintosh characters) by the string it names; false, the text unchanged,
  // when it is no reference.
  bool (*resolveStringReference)(std::string* text);
};
template <>
const GridTextServices ServiceHook<GridTextServices>::kStandard;
