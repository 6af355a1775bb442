// TextArrays: a text array value for the tests of the objects that show arrays.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/LangValue.h"

// A text array of those elements with its current element.
inline LangValue TextArray(const std::vector<std::string>& items, int16_t current) {
  LangValue array;
  array.tag = kLangTextArray;
  array.array.count = int32_t(items.size());
  array.array.current = current;
  array.array.handle = TbNewHandle(int32_t((items.size() + 1) * sizeof(LangTextElement)));
  auto* elements = reinterpret_cast<LangTextElement*>(*array.array.handle);
  elements[0] = LangTextElement{0, nullptr};
  for (size_t i = 0; i < items.size(); ++i) {
    TbHandle text = TbNewHandle(int32_t(items[i].size()));
    elements = reinterpret_cast<LangTextElement*>(*array.array.handle);
    std::memcpy(*text, items[i].data(), items[i].size());
    elements[i + 1] = LangTextElement{int16_t(items[i].size()), text};
  }
  return array;
}

