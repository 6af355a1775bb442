/*
 * Turns file specs into native paths and answers questions about the files they name, going
 * through the porting layer for the conversion. NativePathOf is the base: the existence test and
 * the type lookup both start from its path. The text helpers convert between length-prefixed names
 * and C++ strings, byte for byte.
 */
#include "server/shell/DatabaseFiles.h"

#include <sys/stat.h>

#include <cstring>

#include "language/core/FileNames.h"
#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "toolbox/streams/ExtensionCodes.h"
#include "toolbox/streams/FileTypeServices.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int32_t kPathCapacity = 4096;

}  // namespace

std::string NativePathOf(const TbFileSpec& spec) {
  char path[kPathCapacity];
  // A file not found still has a usable path, which callers need for a file about to be created;
  // other errors give an empty string.
  const TbOSErr err = TbFileSpecToPath(&spec, path, sizeof path);
  return err == 0 || err == kTbFnfErr ? std::string(path) : std::string();
}

bool SpecExists(const TbFileSpec& spec) {
  const std::string path = NativePathOf(spec);
  struct stat info {};
  // Only a regular file counts, so a folder of that name answers false.
  return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

TbFileSpec SpecWithExtension(const TbFileSpec& spec, const char* extension) {
  TbFileSpec out = spec;
  ReplaceFileExtension(out.name, extension);
  return out;
}

TbOSErr MakeFileSpecFromPath(const char* path, TbFileSpec* spec, int32_t) { return TbPathToFileSpec(path, spec); }

TbTypeCode FileTypeOf(const TbFileSpec& spec) {
  TbTypeCode type = 0, creator = 0;
  // A recorded type of 0 counts as none and falls through to the extension.
  if (TbReadTypeAndCreator(NativePathOf(spec), &type, &creator) && type != 0) return type;
  VStr<255> name;
  name.FromMacPString(spec.name);
  return Installed<FileTypeServices>().getTypeForExtension(ExtensionCodeOfName(name));
}

bool SameSpec(const TbFileSpec& a, const TbFileSpec& b) {
  return a.vRefNum == b.vRefNum && a.parID == b.parID && a.name[0] == b.name[0] &&
         std::memcmp(a.name + 1, b.name + 1, a.name[0]) == 0;
}

std::string NameOf(const TbFileSpec& spec) { return TextOf(spec.name); }

void SetPString(unsigned char* out, const std::string& text) {
  // A text of 300 bytes keeps its first 255, the most a length byte can express.
  const size_t n = text.size() > 255 ? 255 : text.size();
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, text.data(), n);
}

std::string TextOf(const unsigned char* pstring) {
  return std::string(reinterpret_cast<const char*>(pstring + 1), pstring[0]);
}

bool SameText(const VString& a, const VString& b) {
  if (a.GetLength() != b.GetLength()) return false;
  // VString characters are numbered from 1.
  for (int32_t i = 1; i <= a.GetLength(); ++i)
    if (a.GetUniChar(i) != b.GetUniChar(i)) return false;
  return true;
}
