// PictureOperatorServices: the picture operators (moving, scaling, placing side by side and
// superimposing pictures), which draw and read the picture trailer of the forms runtime, so they
// come from the data-entry layer above the language core. Without it pictures have no operator.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"
#include "toolbox/values/ServiceHook.h"

struct PictureOperatorServices {
  int16_t (*pictureNumber)(const LangValue& picture, double number, uint8_t op, LangValue& result);
  int16_t (*picturePicture)(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result);
};
template <>
const PictureOperatorServices ServiceHook<PictureOperatorServices>::kStandard;
