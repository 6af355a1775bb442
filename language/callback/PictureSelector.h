// PictureSelector: the picture-conversion selector of the engine call-back: the PICT handle in
// the block's handle, the target type ('EMF ' or 'WMF ') in its fourth field, the new enhanced
// or Windows metafile in its first.
#pragma once

#include "toolbox/values/EngineBlock.h"

void ConvertPictureSelector(EngineBlock& block);
