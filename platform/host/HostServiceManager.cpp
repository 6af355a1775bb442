/*
 * Manages the user's systemd units as files in one folder and drives systemd by running its
 * control program. Writing, reading, deleting and listing work on the files alone, so a change
 * takes effect in the manager only after a reload. The folder and the program are looked up from
 * the environment at each call. File changes answer 0 or an errno value, while control runs answer
 * the child's status or -1.
 */
#include "platform/host/HostServiceManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <systemd/sd-daemon.h>

#include <cerrno>
#include <cstdlib>

#include "platform/host/HostProcesses.h"

namespace {

constexpr size_t kMostUnitBytes = 64 * 1024;

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// A unit name never names another folder.
bool PlainName(const std::string& name) {
  return !name.empty() && name.size() < 256 && name.find('/') == std::string::npos && name != "." && name != "..";
}

// Makes each level in turn: "/a/b/" tries "/a", "/a/b" and "/a/b/". A level already there is no
// error.
int MakeFolders(const std::string& folder) {
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

// Syncing a file does not cover its entry in the folder, so a rename or removal needs this as
// well.
int SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int result = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return result;
}

}  // namespace

std::string HostServiceUnitFolder() {
  std::string folder = FromEnvironment("Q9_SERVICE_UNIT_FOLDER");
  if (folder.empty()) {
    const std::string config = FromEnvironment("XDG_CONFIG_HOME");
    // A relative path is ignored in favour of HOME. Without an absolute HOME the result is empty,
    // which callers must check.
    if (!config.empty() && config[0] == '/') {
      folder = config + "/systemd/user";
    } else {
      const std::string home = FromEnvironment("HOME");
      if (home.empty() || home[0] != '/') return {};
      folder = home + "/.config/systemd/user";
    }
  }
  // Callers append the unit name directly and rely on this slash.
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string HostServiceControlProgram() {
  const std::string program = FromEnvironment("Q9_SYSTEMCTL");
  return program.empty() ? std::string("systemctl") : program;
}

int HostRunServiceControl(const std::vector<std::string>& arguments, int timeoutMilliseconds) {
  HostSpawnRequest request;
  request.arguments = {HostServiceControlProgram(), "--user"};
  request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
  HostChild child;
  if (HostSpawnProcess(request, &child) != 0) return -1;
  int status = -1;
  // The child's end is waited on through its pidfd, bounded; without one, until it ends.
  const int pidfd = int(syscall(SYS_pidfd_open, child.pid, 0));
  if (pidfd < 0) {
    HostWaitChild(child.pid, true, &status);
    return status;
  }
  pollfd watch{pidfd, POLLIN, 0};
  int ready;
  do {
    ready = poll(&watch, 1, timeoutMilliseconds);
  } while (ready < 0 && errno == EINTR);
  close(pidfd);
  // Zero means the time ran out. The child is killed and still waited for, so that it does not
  // stay behind as a zombie.
  if (ready <= 0) {
    kill(child.pid, SIGKILL);
    HostWaitChild(child.pid, true, &status);
    return -1;
  }
  HostWaitChild(child.pid, true, &status);
  return status;
}

int HostWriteServiceUnit(const std::string& unitName, const std::string& text) {
  const std::string folder = HostServiceUnitFolder();
  if (folder.empty() || !PlainName(unitName)) return EINVAL;
  if (int error = MakeFolders(folder)) return error;
  const std::string path = folder + unitName;
  const std::string temporary = path + ".new";
  // Removes what an interrupted call left, since O_EXCL below refuses an existing file.
  unlink(temporary.c_str());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  size_t done = 0;
  int error = 0;
  // A write may take only part of the text or be interrupted, so it goes on from done.
  while (done < text.size() && !error) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) done += size_t(n);
  }
  if (!error && fsync(fd) != 0) error = errno;
  close(fd);
  if (!error && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error) {
    unlink(temporary.c_str());
    return error;
  }
  // An error from here comes after the rename: the new unit is already in place.
  return SyncFolder(folder);
}

bool HostReadServiceUnit(const std::string& unitName, std::string* text) {
  const std::string folder = HostServiceUnitFolder();
  if (folder.empty() || !PlainName(unitName)) return false;
  const int fd = open((folder + unitName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  text->clear();
  char buffer[4096];
  bool good = true;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      good = n == 0;
      break;
    }
    // An oversized unit fails the call, and text then holds only the part read so far.
    if (text->size() + size_t(n) > kMostUnitBytes) {
      good = false;
      break;
    }
    text->append(buffer, size_t(n));
  }
  close(fd);
  return good;
}

int HostDeleteServiceUnit(const std::string& unitName) {
  const std::string folder = HostServiceUnitFolder();
  if (folder.empty() || !PlainName(unitName)) return EINVAL;
  if (unlink((folder + unitName).c_str()) != 0) return errno;
  return SyncFolder(folder);
}

std::vector<std::string> HostListServiceUnits(const std::string& prefix) {
  std::vector<std::string> names;
  const std::string folder = HostServiceUnitFolder();
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    // The suffix has 8 characters and needs something before it. Temporary files ending in
    // ".service.new" do not match.
    if (name.compare(0, prefix.size(), prefix) == 0 && name.size() > 8 &&
        name.compare(name.size() - 8, 8, ".service") == 0)
      names.push_back(name);
  }
  closedir(dir);
  return names;
}

bool HostServiceUnitActive(const std::string& unitName) {
  // The "--" keeps a name that starts with a dash from being read as an option. A status of 0
  // means active; a failed or timed-out run counts as not active.
  return HostRunServiceControl({"--quiet", "is-active", "--", unitName}) == 0;
}

int HostReloadServiceUnits() { return HostRunServiceControl({"daemon-reload"}); }

bool HostStartedByServiceManager() {
  return !FromEnvironment("NOTIFY_SOCKET").empty() || !FromEnvironment("INVOCATION_ID").empty();
}

// The 0 leaves NOTIFY_SOCKET in the environment, so that later notices still find the manager.
void HostNotifyServiceManager(const std::string& state) { sd_notify(0, state.c_str()); }
