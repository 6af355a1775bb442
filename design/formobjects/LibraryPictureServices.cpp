/*
 * The standard table answers false to both calls and leaves the caller's choice record untouched.
 */
#include "design/formobjects/LibraryPictureServices.h"

namespace {

bool NoChosenPicture(LibraryPictureChoice*) { return false; }

}  // namespace

template <>
const LibraryPictureServices ServiceHook<LibraryPictureServices>::kStandard = {
    .chosenPicture = NoChosenPicture,
    .showPicture = [](int16_t) { return false; },
};
