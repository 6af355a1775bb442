/*
 * Creates and opens files by spec through the porting layer and edits the extensions of
 * length-prefixed names in place. OpenResFileSpec ties the two together, as its second attempt
 * uses a name changed by ReplacePStringExtension.
 */
#include "toolbox/system/FileSpecShims.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int16_t kResOpenLayerOption = 107;  // set for the first attempt only
constexpr int kExtensionSearch = 4;            // the last character and up to three before it
// 251 characters, a dot and three more make 255, the most a length byte can hold.
constexpr int kLongestStemWithExtension = 251;
constexpr size_t kExtensionLength = 3;

}  // namespace

TbOSErr CreateFileFromSpec(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType, int16_t script) {
  return TbCreateFileSpec(spec, creator, fileType, script);
}

void CreateResFileSpec(const TbFileSpec* spec, TbTypeCode creator, TbTypeCode fileType, int16_t script) {
  TbCreateResFileSpec(spec, creator, fileType, script);
}

int16_t OpenResFileSpec(const TbFileSpec* spec, int8_t permission) {
  // The previous value is put back before the result is examined, so both exits leave the option
  // as it was.
  const int32_t saved = TbLayerOption(kResOpenLayerOption, 1);
  const int16_t refNum = TbOpenResFileSpec(spec, permission);
  TbLayerOption(kResOpenLayerOption, saved);
  if (refNum != -1) return refNum;
  // The name is changed in a copy; the caller's spec stays as given.
  TbFileSpec other = *spec;
  ReplacePStringExtension("RSR", other.name);
  return TbOpenResFileSpec(&other, permission);
}

void StripPStringExtension(unsigned char* name) {
  const int length = name[0];
  // "DATA.TXT" is searched from 8 down to 5 and becomes "DATA"; "REPORT.TEXT" is searched from 11
  // to 8, misses the dot at 7 and stays whole.
  for (int i = length; i >= 1 && i > length - kExtensionSearch; --i) {
    if (name[i] == '.') {
      name[0] = uint8_t(i - 1);
      return;
    }
  }
}

void ReplacePStringExtension(const char* extension, unsigned char* name) {
  StripPStringExtension(name);
  // A name that is too long returns here already stripped, without a new extension.
  if (name[0] > kLongestStemWithExtension) return;
  const size_t added = std::min<size_t>(std::strlen(extension), kExtensionLength);
  name[name[0] + 1] = '.';
  std::memcpy(name + name[0] + 2, extension, added);
  // Written last, because the two lines above place their bytes by the old length: a stem of 4
  // puts the dot at 5, the letters at 6 to 8, and ends with length 8.
  name[0] = uint8_t(name[0] + 1 + added);
}
