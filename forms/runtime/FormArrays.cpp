/*
 * Turns array elements into display text, checking an item against the count the block can hold
 * before reading it.
 */
#include "forms/runtime/FormArrays.h"

#include <cmath>
#include <cstdio>

#include "language/core/ArrayElements.h"
#include "language/core/NamedVariables.h"
#include "toolbox/values/ArrayLayouts.h"

namespace {

std::string NumberText(double number) {
  char text[64];
  // Whole numbers below 1e15 print in full: 1234567 stays so, where %g would give 1.23457e+06.
  if (number == std::floor(number) && std::fabs(number) < 1e15) std::snprintf(text, sizeof text, "%.0f", number);
  else std::snprintf(text, sizeof text, "%g", number);
  return text;
}

}  // namespace

bool IsChoiceArray(uint8_t tag) {
  return (tag >= kLangRealArray && tag <= kLangTextArray) || tag == kLangStringArray;
}

int32_t HeldElementCount(const LangValue& array) {
  if (!IsChoiceArray(array.tag) || array.array.count < 0) return 0;
  // One is taken off for element 0: a block of 11 elements with a count of 20 answers 10.
  const int32_t held = ElementsInBlock(array, ArrayElementSize(array)) - 1;
  return held < array.array.count ? (held < 0 ? 0 : held) : array.array.count;
}

std::string ArrayElementText(const LangValue& array, int32_t item) {
  // Item 0 passes even when the held count is 0.
  if (item < 0 || item > HeldElementCount(array)) return std::string();
  LangValue element;
  GetArrayElement(array, item, 0, false, element);
  const uint8_t* chars = nullptr;
  int32_t length = 0;
  if (LangValueText(element, &chars, &length)) {
    if (length > 255) length = 255;
    return std::string(reinterpret_cast<const char*>(chars), size_t(length));
  }
  if (element.tag == kLangDate) {
    char text[32];
    // Month first, whatever the system's date order.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", element.date.month, element.date.day, element.date.year);
    return text;
  }
  double number = 0;
  return LangValueNumber(element, &number) ? NumberText(number) : std::string();
}
