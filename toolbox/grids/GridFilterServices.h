// GridFilterServices: the entry filters of data entry as the grids' filtered editors use them. A filter is
// compiled once into a block the data-entry side owns and hands back by address; the grids keep it only
// as an opaque pointer. Without data entry no filter compiles and the editors take text as typed.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/ServiceHook.h"

// What a typed key did under a filter: taken, refused (or only moved the caret), or the mask is full.
enum : int16_t { kGridFilterKeyTaken = 0, kGridFilterKeyRefused = 1, kGridFilterKeyFilled = 2 };

struct GridFilterServices {
  // The filter text (Macintosh characters, at most 255) compiled; null when it is empty or nothing
  // compiles it. *mask gets the text the editor shows before anything is typed, empty without one.
  void* (*compileFilter)(const std::string& text, std::string* mask);
  void (*disposeFilter)(void* filter);
  // Whether the filter lays the text into a mask of input positions (else it only restricts characters).
  bool (*hasMask)(const void* filter);
  // A Macintosh character typed at the caret with `selection` characters selected: with a mask the
  // text and the caret change as the filter says; without one only the answer says whether it is taken.
  int16_t (*filterKey)(const void* filter, uint8_t character, std::string* text, int32_t* caret,
                       int32_t selection);
  // The text shown for a value's text: laid into the mask with *caret on its first free position.
  void (*showThroughFilter)(const void* filter, const std::string& value, std::string* shown, int32_t* caret);
  // The value of a shown text: its input positions' characters, the text itself without a mask.
  void (*unfilterText)(const void* filter, const std::string& shown, std::string* value);
};
template <>
const GridFilterServices ServiceHook<GridFilterServices>::kStandard;
