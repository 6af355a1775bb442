/*
 * Supplies the default picture operators, which answer an error code and leave the result
 * untouched, so they can be called without a null test.
 */
#include "language/core/PictureOperatorServices.h"

#include "language/core/BinaryOperators.h"

namespace {
int16_t NoPictureNumber(const LangValue&, double, uint8_t, LangValue&) { return kOperatorNoRule; }
int16_t NoPicturePicture(const LangValue&, const LangValue&, uint8_t, LangValue&) { return kOperatorNotForPictures; }

}  // namespace

template <>
const PictureOperatorServices ServiceHook<PictureOperatorServices>::kStandard = {
    .pictureNumber = NoPictureNumber,
    .picturePicture = NoPicturePicture,
};
