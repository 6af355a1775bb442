// DatabaseFiles: what the server shell asks of a database's files by file spec: the native
// path, whether the file is there, a name with another extension, and the file's type. A file's
// type is the one its record gives (the porting layer's type and creator), else the one the
// file-type map gives its extension, since files copied in from elsewhere carry no record.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

std::string NativePathOf(const TbFileSpec& spec);  // empty when the file spec names no path
bool SpecExists(const TbFileSpec& spec);
// The same folder, the name's extension replaced (extension without its dot).
TbFileSpec SpecWithExtension(const TbFileSpec& spec, const char* extension);
// The file specification of a full path; kTbFnfErr (only the last item missing) still fills it. No flag
// changes the conversion here: callers pass 0.
TbOSErr MakeFileSpecFromPath(const char* path, TbFileSpec* spec, int32_t flags);
TbTypeCode FileTypeOf(const TbFileSpec& spec);
// Two file specs of the same file (volume, folder, name).
bool SameSpec(const TbFileSpec& a, const TbFileSpec& b);
std::string NameOf(const TbFileSpec& spec);
class VString;
// The same characters, case and all.
bool SameText(const VString& a, const VString& b);
// The length-prefixed text of a C string, cut to 255 characters.
void SetPString(unsigned char* out, const std::string& text);
std::string TextOf(const unsigned char* pstring);
