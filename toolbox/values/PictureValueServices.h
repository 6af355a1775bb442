// PictureValueServices: the picture values the engine bridge converts to and from the language's
// picture handles. Pictures are the graphics'; they install these at their start-up.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/ServiceHook.h"

class VValue;

struct PictureValueServices {
  // A new handle, owned by the caller, of a picture value's PICT followed by six zero bytes;
  // null when the value holds no picture.
  TbHandle (*pictureToHandle)(const VValue& picture);
  // A new picture value over the first size bytes of a PICT handle: the handle itself when
  // adopt (the value then owns it, or frees it when it cannot use it), else a copy; as an enhanced
  // metafile when asked. Null when no picture value can be made.
  VValue* (*pictureFromHandle)(TbHandle picture, int32_t size, bool adopt, bool asMetafile);
};
template <>
const PictureValueServices ServiceHook<PictureValueServices>::kStandard;

TbHandle PictureValueToHandle(const VValue& picture);
VValue* PictureValueFromHandle(TbHandle picture, int32_t size, bool adopt, bool asMetafile);
