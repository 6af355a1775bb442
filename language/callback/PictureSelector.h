// PictureSelector: the picture-conversion selector of the engine call-back: the PICT handle in
// the block's handle, the target type in its fourth field, the new picture in its first.
#pragma once

#include "EngineBlock.h"

void ConvertPictureSelector(EngineBlock& block);
