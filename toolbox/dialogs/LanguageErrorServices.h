// LanguageErrorServices: what the error reports of the window framework need of the language,
// which sits above it: whether the running process has an error-handling method, whether it may
// show alerts, the process's pending runtime error, which the reports set, and the name of a table
// of the structure. The language core installs them at start-up; a field left null keeps its
// default. Without it no process has an error method, alerts may be shown, no error is recorded and
// tables have no names.
#pragma once

#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct LanguageErrorServices {
  bool (*errorMethodInstalled)() = nullptr;
  bool (*alertsAllowed)() = nullptr;
  void (*setPendingError)(int16_t code) = nullptr;
  void (*tableName)(int16_t table, unsigned char* name) = nullptr;  // length-prefixed, "" when unknown
};
template <>
const LanguageErrorServices ServiceHook<LanguageErrorServices>::kStandard;
