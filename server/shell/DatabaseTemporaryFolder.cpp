/*
 * Reads the temporary folder that the open database's preferences choose, and falls back to an
 * empty string at each step that fails: mode off, no path stored, path too short, or no such
 * folder. The stored path is converted to a native one before the disk is asked.
 */
#include "server/shell/DatabaseTemporaryFolder.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceValues.h"
#include "toolbox/values/VText.h"

namespace {

constexpr TbTypeCode kTypeTemporaryFolderMode = TbFourCC("tmpm");
constexpr TbTypeCode kTypeTemporaryFolderPath = TbFourCC("tmpf");
constexpr int16_t kTemporaryFolderId = -1;
constexpr int32_t kShortestPath = 2;

}  // namespace

std::string DatabaseTemporaryFolder() {
  if (ReadPseudoResourceLong(kTypeTemporaryFolderMode, kTemporaryFolderId, 0) == 0) return std::string();
  TbHandle path = GetPseudoResource(kTypeTemporaryFolderPath, kTemporaryFolderId, false);
  if (!path || !*path) return std::string();
  // The text can hold at most size - 1 characters after its length byte: a resource of 5 bytes
  // whose first byte says 9 yields 4.
  const int32_t size = TbGetHandleSize(path);
  const auto* text = reinterpret_cast<const unsigned char*>(*path);
  // The length byte is the stored data's: bounded by what the resource holds.
  const int32_t length = size > 0 ? (text[0] < size ? text[0] : size - 1) : 0;
  if (length < kShortestPath) return std::string();
  unsigned char bounded[256];
  bounded[0] = uint8_t(length);
  std::memcpy(bounded + 1, text + 1, size_t(length));
  VText stored;
  stored.FromMacPString(bounded);
  ConvertStoredPath(stored);
  std::string folder = NativePathOf(stored);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // With an error code, a path that cannot be examined answers false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(folder, ec) ? folder : std::string();
}
