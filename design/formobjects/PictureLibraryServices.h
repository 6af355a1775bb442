// PictureLibraryServices: the structure's picture library as the layout objects reach it, so that a
// picture kept in the form and a picture of the library can become one another. The design toolkit,
// which keeps the library, installs it; without it there is no library: no picture is found in it
// and none can be added.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/ServiceHook.h"

struct PictureLibraryServices {
  // The data of the library's picture of that number; false when the library has none.
  bool (*pictureOfNumber)(int16_t number, std::vector<uint8_t>* picture);
  // The picture added to the library under the name (at most 31 characters); its new number, or 0
  // when it could not be added (another user changes the library, or memory runs short).
  int16_t (*addPicture)(const std::string& name, const std::vector<uint8_t>& picture);
};
template <>
const PictureLibraryServices ServiceHook<PictureLibraryServices>::kStandard;
