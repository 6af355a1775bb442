// VariableNames: the scope of a variable named by a text of the settings or a statement: "$name" a
// local, "<>name" an interprocess variable, else a process variable. Locals and interprocess
// variables keep their mark in their names.
#pragma once

#include <cstdint>
#include <string>

#include "language/core/LanguageTask.h"

inline uint8_t ScopeOfVariableName(const std::string& name) {
  if (!name.empty() && name[0] == '$') return kScopeLocal;
  if (name.size() > 2 && name.compare(0, 2, "<>") == 0) return kScopeInterprocess;
  return kScopeProcess;
}
