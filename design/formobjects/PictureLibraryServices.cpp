/*
 * Supplies the hook's standard table, whose lookup finds no picture and whose addition returns 0.
 */
#include "design/formobjects/PictureLibraryServices.h"

template <>
const PictureLibraryServices ServiceHook<PictureLibraryServices>::kStandard = {
    .pictureOfNumber = [](int16_t, std::vector<uint8_t>*) { return false; },
    .addPicture = [](const std::string&, const std::vector<uint8_t>&) -> int16_t { return 0; },
};
