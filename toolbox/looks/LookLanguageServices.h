// LookLanguageServices: what the looks ask of the language: the pictures of bevel buttons (the
// database's "PICT" n with its "MASK" n among the structure's pseudo-resources, and the pictures
// held by variables, process or interprocess, named after the language's interprocess prefix), and
// the text of a gauge's graduation value in a format text. The language core is to install it; without
// it there is no database picture and no variable, and values are written plainly.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

struct LookLanguageServices {
  // New handles the caller disposes of (the mask null when there is none); false without the picture.
  bool (*databasePicture)(int16_t number, TbHandle* picture, TbHandle* mask);
  void (*interprocessPrefix)(unsigned char* prefix);  // length-prefixed
  // The picture the variable holds, a new handle; false when there is no such variable or it holds
  // something else.
  bool (*variablePicture)(const unsigned char* name, bool interprocess, TbHandle* picture);
  // The value as text, formatted with the format text when it is not empty (length-prefixed).
  void (*valueText)(double value, const unsigned char* format, unsigned char* text);
};
// Default-only: the language does not yet serve database pictures, picture variables or formats to the looks.
template <>
const LookLanguageServices ServiceHook<LookLanguageServices>::kStandard;
