/*
 * Finds the extensions folder by first settling its name, then looking for that entry in the
 * program's folder. The name comes from a string list in the companion resource file if one can be
 * opened and the item passes the name check; each failure along the way falls back to the standard
 * name. Reading the list switches the current resource file, which is put back before returning.
 */
#include "toolbox/streams/ExtensionsFolder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VFolder.h"

namespace {

constexpr size_t kLongestName = 31;

// Item `item` of a loaded 'STR#' list, each length bounded by the bytes that remain.
std::string ListItem(TbHandle list, int16_t item) {
  if (!list || !*list) return {};
  const size_t size = size_t(std::max<int32_t>(TbGetHandleSize(list), 0));
  if (size < 2) return {};
  const auto* bytes = reinterpret_cast<const uint8_t*>(*list);
  uint16_t count = 0;
  std::memcpy(&count, bytes, sizeof count);
  size_t at = 2;
  // Items are length-prefixed and lie end to end after the 2-byte count. With "abc" and "de", the
  // first length is at offset 2 and the second at 2 + 1 + 3 = 6, so item 2 is the 2 bytes from
  // offset 7.
  for (int16_t n = 1; n <= int16_t(count) && at < size; ++n) {
    const size_t length = bytes[at];
    if (at + 1 + length > size) return {};
    if (n == item) return std::string(reinterpret_cast<const char*>(bytes + at + 1), length);
    at += 1 + length;
  }
  return {};
}

}  // namespace

bool IsExtensionsFolderName(const std::string& name) {
  if (name.empty() || name.size() > kLongestName || name == "." || name == "..") return false;
  for (char c : name)
    if (uint8_t(c) < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

std::string ExtensionsFolderNameOfProgram() {
  const std::string companion = HostGetProgramFile() + ".rsr";
  std::error_code error;
  // The error_code form keeps a failed file query from throwing; it then counts as no companion.
  if (HostGetProgramFile().empty() || !std::filesystem::is_regular_file(companion, error)) return kExtensionsFolderName;
  TbFileSpec spec{};
  if (TbPathToFileSpec(companion.c_str(), &spec) != 0) return kExtensionsFolderName;
  const int16_t saved = TbCurResFile();
  int16_t ref = -1;
  // Read where the file is open already (the program opened its companion); else opened for this.
  const bool open = TbFindOpenResFile(&spec, &ref);
  if (!open) ref = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  std::string name;
  if (ref != -1) {
    TbUseResFile(ref);
    name = ListItem(TbGet1Resource(kTbTypeStringList, kExtensionsFolderNameList), kExtensionsFolderNameItem);
    // The name is already a copy, so closing cannot affect it. A file that was open beforehand
    // stays open for its other users.
    if (!open) TbCloseResFile(ref);
  }
  TbUseResFile(saved);
  return IsExtensionsFolderName(name) ? name : std::string(kExtensionsFolderName);
}

VPath* NewExtensionsFolderBesideProgram() {
  const std::string program = HostGetProgramFolder();
  if (program.empty()) return nullptr;
  VText text;
  PathTextFromNative(text, HostFindFolderEntry(program, ExtensionsFolderNameOfProgram()));
  auto* folder = new VFolder(text);
  if (folder->Exists()) return folder;
  delete folder;
  return nullptr;
}
