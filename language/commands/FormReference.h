// FormReference: a form of a table as a process keeps its choice of input and output form. The
// form is held by its number, so that a form renamed after it was chosen is still the one found;
// its name stays beside it for a form that has left the table's list.
#pragma once

#include <cstdint>
#include <string>

struct FormReference {
  int16_t table = 0;
  int16_t formNumber = 0;  // 0: none chosen
  std::string name;        // at most 31 characters
  int32_t useCount = 0;    // how often a form was set into it
};

constexpr size_t kLongestFormName = 31;

// Sets the number (0: none) and the name (empty for null or for number 0); the new use count.
int32_t SetFormNumberAndName(FormReference* reference, int16_t number, const unsigned char* name);
