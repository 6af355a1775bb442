// VSystem's file services: shortcuts and the program's own file. Paths are texts of the string values,
// turned into the UTF-8 of the file system; a link longer than the 260 characters of a Windows path
// is refused, as it was.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "HostProgramFolder.h"
#include "PathTexts.h"
#include "VFile.h"
#include "VIntlMgr.h"
#include "VString.h"
#include "VText.h"
#include "VSystem.h"

namespace {

constexpr int32_t kMaxPath = 260;

std::string Utf8Of(const VString& text) {
  std::u16string units(size_t(text.GetLength()), u'\0');
  int32_t count = text.ToUniChars(units.data(), int32_t(units.size()));
  std::string bytes(size_t(count) * 3, '\0');
  int32_t read = 0;
  int32_t written = 0;
  VIntlMgr::Utf16ToUtf8(units.data(), count, &read, reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()),
                        &written);
  bytes.resize(size_t(written));
  return bytes;
}

}  // namespace

bool VSystem::CreateShortcut(const VString& linkFile, const VString& targetPath) {
  if (linkFile.GetLength() == 0 || linkFile.GetLength() > kMaxPath || targetPath.GetLength() > kMaxPath) return false;
  std::string link = Utf8Of(linkFile);
  std::string target = Utf8Of(targetPath);
  // Made beside the link under a passing name, then moved over it, so that a failure leaves the
  // link file as it was.
  std::string passing = link + ".q9link-" + std::to_string(getpid());
  if (symlink(target.c_str(), passing.c_str()) != 0) return false;
  if (std::rename(passing.c_str(), link.c_str()) != 0) {
    unlink(passing.c_str());
    return false;
  }
  return true;
}

VFile* VSystem::GetApplicationFile() {
  std::string program = HostGetProgramFile();
  if (program.empty()) return nullptr;
  VText path;
  PathTextFromNative(path, program);
  return new VFile(path, 0, 0, 0);
}
