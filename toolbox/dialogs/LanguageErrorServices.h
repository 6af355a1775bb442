// LanguageErrorServices: what the error reports of the window framework need of the language,
// which sits above it: whether the running process has an error-handling method, whether it may
// show alerts, and the process's pending runtime error, which the reports set. The language core
// installs them at start-up; without it no process has an error method, alerts may be shown and
// no error is recorded.
#pragma once

#include <cstdint>

struct LanguageErrorServices {
  bool (*errorMethodInstalled)();
  bool (*alertsAllowed)();
  void (*setPendingError)(int16_t code);
};

void InstallLanguageErrorServices(const LanguageErrorServices& services);
const LanguageErrorServices& CurrentLanguageErrorServices();
