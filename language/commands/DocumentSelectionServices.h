// DocumentSelectionServices: the document-selection command lets the user choose documents through
// data entry's document selection, which data entry installs above the language. Without it no
// dialog can show, and the selection answers as if cancelled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

struct DocumentSelectionServices {
  // The open dialog started in the folder (native path; empty for the default folder), over the
  // ";"-separated types, with the prompt and the option bits: whether files were chosen (and passed
  // the type check); the chosen native paths in *chosen either way.
  bool (*selectInFolder)(const std::string& folder, const std::string& types, const std::string& prompt,
                         int32_t options, std::vector<std::string>* chosen);
  // The same, started in the folder remembered for the key, which a choice then updates.
  bool (*selectRemembering)(int32_t key, const std::string& types, const std::string& prompt, int32_t options,
                            std::vector<std::string>* chosen);
};
template <>
const DocumentSelectionServices ServiceHook<DocumentSelectionServices>::kStandard;
