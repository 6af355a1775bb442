/*
 * Keeps the launch paths in the porting state as absolute, normalised text and answers them by an
 * index from 1.
 */
#include "platform/porting/TbLaunchFiles.h"

#include <filesystem>

#include "platform/porting/PortingState.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"

namespace {

std::vector<std::string>& LaunchFiles() { return CurrentPortingState().started.launchFiles; }

}  // namespace

void TbSetLaunchFiles(const std::vector<std::string>& paths) {
  LaunchFiles().clear();
  for (const std::string& p : paths) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(p, error);
    // A path that cannot be made absolute is kept as given, so the indexes still match the
    // caller's list. Normalising works on the text alone: /a/b/../c becomes /a/c.
    LaunchFiles().push_back(error ? p : absolute.lexically_normal().string());
  }
}

int16_t TbCountLaunchFiles() { return int16_t(LaunchFiles().size()); }

TbOSErr TbGetLaunchFile(int16_t index, TbFileSpec* spec) {
  if (index < 1 || size_t(index) > LaunchFiles().size()) return kTbParamErr;
  return TbPathToFileSpec(LaunchFiles()[size_t(index - 1)].c_str(), spec);
}

std::string TbGetLaunchFilePath(int16_t index) {
  return index < 1 || size_t(index) > LaunchFiles().size() ? std::string() : LaunchFiles()[size_t(index - 1)];
}
