// HelpTipTexts: the text a view shows as its help tip, by the tip's number or the string-list item a
// stored object names. The method editor's tips managers install the answer (the design file's tips,
// a component's, references expanded); without them the tip is the 'HEQ9' resource of its number
// in the resource chain, or else the list item.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct HelpTipTextServices {
  // Length-prefixed into text, at most maximum characters; false when there is none.
  bool (*helpTipText)(int16_t tip, int16_t list, int16_t item, unsigned char* text, int16_t maximum);
};
template <>
const HelpTipTextServices ServiceHook<HelpTipTextServices>::kStandard;

bool GetHelpTipText(int16_t tip, int16_t list, int16_t item, unsigned char* text, int16_t maximum);
