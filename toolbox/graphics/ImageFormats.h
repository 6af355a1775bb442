// ImageFormats: the vocabulary of picture formats: which image kind a file's four-character type
// selects, and which QuickTime file type exports an image kind. Unknown codes map to 0.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

int32_t ImageKindFromFileType(TbTypeCode fileType);
TbTypeCode QTFileTypeFromImageKind(int32_t imageKind);
