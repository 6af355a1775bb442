// FileSpecShims: files and resource files made and opened by file spec, and the
// extensions of length-prefixed file names. A resource file that cannot be opened under its name
// is looked for once more with the extension "RSR", the porting layer's form of resource files.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

TbOSErr CreateFileFromSpec(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType, int16_t script);
void CreateResFileSpec(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType, int16_t script);
// The file's reference number, or -1.
int16_t OpenResFileSpec(const TbFileSpec* spec, int8_t permission);
// A dot among the last four characters ends the name (the dot and what follows are removed);
// a dot further back is part of the name.
void StripPStringExtension(unsigned char* name);
// Strips the extension, then appends a dot and the three characters of extension (unless the
// name would pass 255 characters).
void ReplacePStringExtension(const char* extension, unsigned char* name);
