// PictureOperators: the language's operators on pictures: a picture and a number move it (its
// trailer's offset: right, left, down) or scale it, two pictures go side by side, one below the
// other, or superimposed. Scaling and combining record a new picture by drawing the operands into it;
// the porting layer has no picture recorder yet, so those operators report message 54 with -108 (the
// failure of an empty recording) and answer an empty picture.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

// The picture moved or scaled by the number; an empty picture gives an empty result. Other
// operators give no result.
int16_t ApplyPictureNumberOperator(const LangValue& picture, double number, uint8_t op, LangValue& result);
// One empty picture: a copy of the other. Operators other than side by side, below and the two
// superimpositions answer 70.
int16_t ApplyPicturePictureOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result);
