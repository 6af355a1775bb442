// TemporaryFiles: the folder is made on first need with mkdtemp; a file is "f" and its number.
#include "server/engine/TemporaryFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "server/engine/EngineCodes.h"
#include "server/engine/EngineShellServices.h"
#include "server/engine/EngineState.h"

namespace {

TemporaryFolderState& F() {
  std::optional<TemporaryFolderState>& folder = gEngineState.temporaryFolder;
  if (!folder) folder.emplace();
  return *folder;
}

bool EnsureFolder() {
  TemporaryFolderState& f = F();
  // The path is set only after the folder was made, so a failed attempt is repeated at the next
  // call.
  if (!f.path.empty()) return true;
  std::string base = Installed<EngineShellServices>().temporaryFolder();
  if (base.empty()) {
    std::error_code ec;
    base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
  }
  std::string pattern = base + "/q9server.XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs a writable copy that ends in a zero
  // byte.
  std::vector<char> text(pattern.begin(), pattern.end());
  text.push_back(0);
  if (!mkdtemp(text.data())) return false;
  f.path = text.data();
  return true;
}

std::string PathOf(int64_t number) { return F().path + "/f" + std::to_string(number); }

int Open(const std::string& path, int flags) {
  int fd;
  do {
    // A symbolic link in the file's place is refused, and programs started later do not inherit
    // the descriptor. A call interrupted by a signal is repeated.
    fd = open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

// Replaces a file of the same name. The name serves only as a key and never becomes part of a
// path; the number advances even if the open fails, so O_EXCL does not meet an earlier file of
// this folder.
int CreateTemporaryFile(const std::string& name) {
  if (!EnsureFolder()) return -1;
  DeleteTemporaryFile(name);
  const int64_t number = F().next++;
  const int fd = Open(PathOf(number), O_RDWR | O_CREAT | O_EXCL);
  if (fd >= 0) F().numbers[name] = number;
  return fd;
}

int OpenTemporaryFile(const std::string& name) {
  auto it = F().numbers.find(name);
  if (it == F().numbers.end()) return -1;
  return Open(PathOf(it->second), O_RDWR);
}

bool TemporaryFileExists(const std::string& name) { return F().numbers.count(name) != 0; }

// Nothing is renamed on disk; the file's number moves to the other name.
int16_t RenameTemporaryFile(const std::string& from, const std::string& to) {
  auto it = F().numbers.find(from);
  if (it == F().numbers.end()) return kEngineAddressOutOfRange;
  const int64_t number = it->second;
  // The old entry goes first: if both names are equal, the deletion below then finds nothing and
  // the file survives.
  F().numbers.erase(it);
  DeleteTemporaryFile(to);
  F().numbers[to] = number;
  return 0;
}

void DeleteTemporaryFile(const std::string& name) {
  auto it = F().numbers.find(name);
  if (it == F().numbers.end()) return;
  // Descriptors still open on the file keep working after the unlink.
  unlink(PathOf(it->second).c_str());
  F().numbers.erase(it);
}

std::string TemporaryFolderPath() { return EnsureFolder() ? F().path : std::string(); }

void RemoveTemporaryFolder() {
  TemporaryFolderState& f = F();
  if (f.path.empty()) return;
  // The files go before the folder because rmdir removes only an empty one, and the path is
  // cleared last because PathOf needs it. A later request makes a new folder and counts from 1
  // again.
  for (const auto& [name, number] : f.numbers) unlink(PathOf(number).c_str());
  f.numbers.clear();
  rmdir(f.path.c_str());
  f.path.clear();
  f.next = 1;
}
