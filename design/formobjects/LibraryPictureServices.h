// LibraryPictureServices: the picture chosen in the structure's picture library, as the form editor
// places it when it is dragged into a form. The design toolkit, which shows the library, installs it;
// without it no picture is chosen.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/ServiceHook.h"

struct LibraryPictureChoice {
  int16_t number = -1;
  std::string name;
  int16_t width = 0, height = 0;  // the whole picture
  // The picture's cell description: false when it has none or is not shown as a grid of cells.
  bool cells = false;
  int16_t columns = 1, rows = 1;
};

struct LibraryPictureServices {
  // The picture chosen in the open picture library; false when none is open or none is chosen.
  bool (*chosenPicture)(LibraryPictureChoice* choice);
  // The toolkit run on its picture page with the picture of that number selected, until it is closed;
  // false when no toolkit could be shown.
  bool (*showPicture)(int16_t number);
};
template <>
const LibraryPictureServices ServiceHook<LibraryPictureServices>::kStandard;
