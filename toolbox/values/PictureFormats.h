// PictureFormats: pictures know their stored format by a small number, files and the clipboard by a
// four-character type. The two directions are separate tables, not inverses: a bitmap is read from
// 'BMP ' but written as 'BMPf', and PNG is written but never read by type. Unknown values give 0.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The picture format a file of this type is read as.
int32_t PictureFormatOfType(TbTypeCode type);
// The file type a picture of this format is written or converted under.
TbTypeCode FileTypeOfPictureFormat(int32_t format);
