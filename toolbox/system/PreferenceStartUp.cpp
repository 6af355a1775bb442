/*
 * Reads start-up values from string lists and resources into variables shared with the rest of the
 * program, and opens one extra resource file. Whatever depends on the shell or the language goes
 * through the installed PreferenceServices; the standard set answers with no folder and no method
 * name, so these functions also run without a shell. The readers do not depend on one another, and
 * a failed reading leaves the folder names and font values as they were.
 */
#include "toolbox/system/PreferenceStartUp.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/system/FileSpecShims.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int16_t kAuxiliaryFileList = 2;
constexpr int16_t kAuxiliaryFileItem = 2;
constexpr int16_t kAuxiliaryFolderCount = 2;
constexpr const char* kMethodNamePrefix = "Compiler_";

void NoFontSetUp(int16_t) {}
void NoFontChange() {}
VPath* NoFolder(int16_t) { return nullptr; }
bool NoMethodNames(const unsigned char*) { return false; }

// Moves the length byte and the text, so "abc" takes 4 bytes; the target must have room for the
// whole source.
void CopyName(unsigned char* to, const unsigned char* from) { std::memcpy(to, from, size_t(from[0]) + 1); }

// The file of that name in the folder, opened for reading: its reference number or -1.
int16_t OpenInFolder(VPath* folder, const unsigned char* name) {
  // A folder that was not found arrives as null and counts as a failed opening, which lets the
  // search go on.
  if (!folder) return -1;
  VText path;
  folder->GetFullPath(path);
  std::string native = NativePathOf(path);
  if (!native.empty() && native.back() != '/') native += '/';
  native.append(reinterpret_cast<const char*>(name + 1), name[0]);
  TbFileSpec spec{};
  if (TbPathToFileSpec(native.c_str(), &spec) != 0) return -1;
  return OpenResFileSpec(&spec, kTbFsRdPerm);
}

}  // namespace

template <>
const PreferenceServices ServiceHook<PreferenceServices>::kStandard = {
    .applyFontSettings = NoFontSetUp,
    .fontSettingsChanged = NoFontChange,
    .auxiliaryFolder = NoFolder,
    .parseMethodName = NoMethodNames,
};

void GetListString(unsigned char* text, TbHandle list, int16_t index) { TbGetListItem(text, list, index); }

void ReadPluginFolderNames() {
  unsigned char name[256];
  GetIndexedString(name, kPluginFolderNamesList, 1);
  // An empty item leaves the name already in place.
  if (name[0] > 0) CopyName(MacPluginFolderName, name);
  GetIndexedString(name, kPluginFolderNamesList, 2);
  if (name[0] > 0) CopyName(WinPluginFolderName, name);
}

int16_t ReadFontPreferences() {
  TbHandle preferences = GetPseudoResource(kTypeFontPreferences, 0, false);
  // Twelve bytes are the least accepted: five settings and the shell's value, two bytes each. The
  // test precedes both copies, so a short resource changes nothing.
  if (!preferences || !*preferences || TbGetHandleSize(preferences) < int32_t(sizeof(int16_t)) * 6)
    return PseudoResError;
  std::memcpy(FontSettings, *preferences, sizeof FontSettings);
  std::memcpy(&FontSetUpValue, *preferences + sizeof FontSettings, sizeof FontSetUpValue);
  Installed<PreferenceServices>().applyFontSettings(FontSetUpValue);
  Installed<PreferenceServices>().fontSettingsChanged();
  return 0;
}

int16_t OpenAuxiliaryResourceFile() {
  unsigned char name[256];
  GetIndexedString(name, kAuxiliaryFileList, kAuxiliaryFileItem);
  // Reset first, so that the return for an empty name leaves -1 as well.
  AuxiliaryResFile = -1;
  if (name[0] == 0) return -1;
  ReplacePStringExtension("rsr", name);
  {
    std::unique_ptr<VPath> extensions(FindApplicationFolder(kApplicationExtensionsFolder, 0));
    AuxiliaryResFile = OpenInFolder(extensions.get(), name);
  }
  for (int16_t index = 1; AuxiliaryResFile == -1 && index <= kAuxiliaryFolderCount; ++index) {
    std::unique_ptr<VPath> folder(Installed<PreferenceServices>().auxiliaryFolder(index));
    AuxiliaryResFile = OpenInFolder(folder.get(), name);
  }
  return AuxiliaryResFile;
}

bool IsValidMethodName(const unsigned char* text) {
  unsigned char name[256];
  const size_t prefix = std::strlen(kMethodNamePrefix);
  // The prefix takes 9 characters, so at most 246 of the text follow and the length byte cannot
  // pass 255; a text of 250 characters is cut to 246 before it is parsed.
  const size_t length = std::min<size_t>(text[0], 255 - prefix);
  name[0] = uint8_t(prefix + length);
  std::memcpy(name + 1, kMethodNamePrefix, prefix);
  std::memcpy(name + 1 + prefix, text + 1, length);
  return Installed<PreferenceServices>().parseMethodName(name);
}
