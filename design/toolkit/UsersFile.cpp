#include "design/toolkit/UsersFile.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/connection/ConnectionFile.h"
#include "language/commands/UserCommandServices.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr TbTypeCode kUsersFileType = TbFourCC("Q9UG");
constexpr int16_t kUsersFileTexts = 141;
constexpr int16_t kExportPrompt = 5;
constexpr int16_t kFileMissing = -43;
constexpr int16_t kFileTooLarge = -108;
// Far above what 32,767 users and groups of the largest records take.
constexpr std::streamoff kLargestUsersFile = 64 << 20;

FileDialogRequest UsersFileRequest() {
  FileDialogRequest request;
  request.filters.push_back({"Users and groups", "", kUsersFileType, false});
  unsigned char prompt[256] = {0};
  TbGetIndString(prompt, kUsersFileTexts, kExportPrompt);
  request.prompt.assign(reinterpret_cast<const char*>(prompt + 1), prompt[0]);
  return request;
}

int16_t ReadUsersFile(const std::string& path, std::vector<uint8_t>* block) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return kFileMissing;
  const std::streamoff size = in.tellg();
  if (size < 0 || size > kLargestUsersFile) return kFileTooLarge;
  in.seekg(0);
  block->assign(std::istreambuf_iterator<char>(in), {});
  return block->size() == size_t(size) ? 0 : kFileMissing;
}

}  // namespace

int16_t ExportUsersToFile() {
  FileDialogAnswer answer;
  if (const TbOSErr chosen = VSystem::SelectFileToSave(UsersFileRequest(), &answer); chosen != 0) return int16_t(chosen);
  std::vector<uint8_t> block;
  if (const int16_t error = Installed<UserCommandServices>().exportUsers(&block); error != 0) return error;
  return ReplaceOwnerOnlyFile(answer.path, block);
}

int16_t ImportUsersFromFile() {
  FileDialogAnswer answer;
  if (const TbOSErr chosen = VSystem::SelectFileToOpen(UsersFileRequest(), &answer); chosen != 0) return int16_t(chosen);
  std::vector<uint8_t> block;
  if (const int16_t error = ReadUsersFile(answer.path, &block); error != 0) return error;
  return Installed<UserCommandServices>().importUsers(block);
}
