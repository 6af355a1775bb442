// FormAreaCommands: a method prints areas of a form for the current record into a job of its own
// (ended by its page break), and gives the jobs that follow a form's stored page set-up.
// Registered from the folder's hooks.
#pragma once

#include <cstdint>

enum : int16_t {
  kCmdPrintFormArea = 5,
  kCmdUseFormPageSetup = 299,
};

void RegisterFormAreaCommands();
