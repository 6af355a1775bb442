/*
 * Holds a pixel reference without interpreting it: a clone comes out empty instead of sharing the
 * reference, and both stream calls answer kPictureNotSupported.
 */
#include "toolbox/graphics/VPixelData.h"

#include "toolbox/graphics/GraphicsCodes.h"

VPixelData::VPixelData(void* reference, bool owns) {
  fData = reference;
  fOwnsData = owns ? 1 : 0;
}

VPixelData* VPixelData::Clone() const { return new VPixelData(); }

int32_t VPixelData::GetImageKind() const { return kImageKindPixels; }

int32_t VPixelData::ReadFromStream(VStream&, int32_t) { return kPictureNotSupported; }

int32_t VPixelData::WriteToStream(VStream&, int32_t) const { return kPictureNotSupported; }
