// DemoMethodTexts: the demo database's project methods as their text, one line each, which the demo
// tokenises into its stored code: the web site's methods, its web service and the menu bar's. Kept
// apart so that the method text's round trip and its benchmark read the same lines.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "services/web/WebCodes.h"

struct DemoMethod {
  int16_t number;
  const char* name;
  std::initializer_list<const char*> lines;
  uint8_t attributes = kMethodOfferedToWeb;
};

std::span<const DemoMethod> DemoMethods();
