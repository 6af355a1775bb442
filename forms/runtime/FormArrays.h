// FormArrays: what the objects that show an array variable share: which arrays they show (reals,
// integers, long integers, dates, texts and strings), how many elements the array's block really holds
// (the array may come from damaged data), and the text of one element as a line shows it.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/LangValue.h"

bool IsChoiceArray(uint8_t tag);
// The element count, cut to the elements the block holds.
int32_t HeldElementCount(const LangValue& array);
// The element's text (0 the element a combo box types into); empty past the held count.
std::string ArrayElementText(const LangValue& array, int32_t item);
