/*
 * Forwards both picture conversions to the installed table of functions, with defaults that
 * convert nothing.
 */
#include "toolbox/values/PictureValueServices.h"

#include "platform/porting/TbMemory.h"

namespace {

// Without the graphics there are no picture values: nothing converts, an adopted handle is freed.
TbHandle NoPictureHandle(const VValue&) { return nullptr; }
// The null answer does not hand an adopted handle back: a caller that passed adopt must not use it
// again, one that did not still owns it.
VValue* NoPictureValue(TbHandle picture, int32_t, bool adopt, bool) {
  if (adopt && picture) TbDisposeHandle(picture);
  return nullptr;
}

}  // namespace

template <>
const PictureValueServices ServiceHook<PictureValueServices>::kStandard = {
    .pictureToHandle = NoPictureHandle,
    .pictureFromHandle = NoPictureValue,
};

TbHandle PictureValueToHandle(const VValue& picture) {
  return Installed<PictureValueServices>().pictureToHandle(picture);
}

VValue* PictureValueFromHandle(TbHandle picture, int32_t size, bool adopt, bool asMetafile) {
  return Installed<PictureValueServices>().pictureFromHandle(picture, size, adopt, asMetafile);
}
