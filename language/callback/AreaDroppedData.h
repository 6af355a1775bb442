// AreaDroppedData: what was dropped on a plug-in area, handed with its paste event (33) as the block's
// fifth word; a paste from the edit menu comes without it and takes the clipboard.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kAreaDroppedText = 1, kAreaDroppedFile = 2;

struct AreaDroppedData {
  int32_t kind = kAreaDroppedText;
  std::string utf8;  // the text, or the file's path
  bool copy = false;  // the Control key was down
};
