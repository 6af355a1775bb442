// XmlParseProblem: the last problem a parse met, as the parse-error command reports it.
#pragma once

#include <cstdint>
#include <string>

struct XmlParseProblem {
  std::string message;  // UTF-8
  int32_t line = 0;
  int32_t column = 0;
  bool recorded = false;
};
