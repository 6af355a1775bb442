// ProgramInstance: the lock is flock() on an open file (never a test of the file's existence), so a
// copy killed with -9 leaves nothing to clean. Only the lock's holder removes and binds the socket,
// so two starting copies cannot take each other's socket away. The listener and its peers are
// watched by the wait point: a peer that sends nothing costs no CPU, and at most a few are kept.
#include "app/shell/ProgramInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <vector>

#include "app/shell/AppShellState.h"
#include "platform/host/HostWaitPoint.h"

namespace {

constexpr int kHandOverWait = 5000;  // milliseconds the running copy has to take a document
constexpr size_t kMostPeers = 4;  // a fifth peer pushes the one waiting longest out



InstanceState& State() { return CurrentAppShellState().instance; }

// A socket path longer than sun_path is reached through the folder's descriptor.
bool SocketAddress(const std::string& path, int folderFd, sockaddr_un* address) {
  std::memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  std::string usable = path;
  if (usable.size() >= sizeof address->sun_path) {
    const size_t slash = path.rfind('/');
    usable = "/proc/self/fd/" + std::to_string(folderFd) + "/" + path.substr(slash + 1);
  }
  if (usable.size() >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path, usable.c_str(), usable.size());
  return true;
}

void DropPeer(InstancePeer& peer) {
  HostUnwatchDescriptor(peer.fd);
  close(peer.fd);
  peer.fd = -1;
}

void ForgetClosedPeers() {
  auto& peers = State().peers;
  for (auto it = peers.begin(); it != peers.end();) it = it->fd < 0 ? peers.erase(it) : it + 1;
}

// The length word, then that many bytes; false while more must come.
bool WholeMessage(const std::vector<uint8_t>& bytes, std::string* document, bool* bad) {
  if (bytes.size() < 4) return false;
  const uint32_t length = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                          uint32_t(bytes[3]) << 24;
  if (length > kInstanceDocumentLimit) {
    *bad = true;
    return false;
  }
  if (bytes.size() - 4 < length) return false;
  document->assign(reinterpret_cast<const char*>(bytes.data() + 4), length);
  return true;
}

void ReadPeer(int fd, short, void*) {
  for (InstancePeer& peer : State().peers) {
    if (peer.fd != fd) continue;
    uint8_t buffer[512];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    bool bad = n <= 0;
    std::string document;
    if (n > 0) {
      peer.bytes.insert(peer.bytes.end(), buffer, buffer + n);
      if (WholeMessage(peer.bytes, &document, &bad)) {
        const uint8_t taken = kInstanceDocumentTaken;
        (void)!send(fd, &taken, 1, MSG_NOSIGNAL);
        DropPeer(peer);
        ForgetClosedPeers();
        if (State().onDocument) State().onDocument(document);
        return;
      }
    }
    if (bad) {
      DropPeer(peer);
      ForgetClosedPeers();
    }
    return;
  }
}

bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

void AcceptPeer(int listenFd, short, void*) {
  const int fd = accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  if (!SameUser(fd)) {
    close(fd);
    return;
  }
  auto& peers = State().peers;
  if (peers.size() >= kMostPeers) {
    DropPeer(peers.front());
    peers.pop_front();
  }
  peers.push_back(InstancePeer{fd, {}});
  HostWatchDescriptor(fd, POLLIN, ReadPeer, nullptr);
}

bool Listen(const std::string& socketPath, int folderFd) {
  sockaddr_un address;
  if (!SocketAddress(socketPath, folderFd, &address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  unlink(address.sun_path);  // a dead copy's socket: only the lock's holder gets here
  // The socket is made with no access for others: the mask covers the moment between bind and chmod.
  const mode_t mask = umask(0177);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  umask(mask);
  if (!bound || chmod(address.sun_path, 0600) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return false;
  }
  State().listenFd = fd;
  State().socketPath = socketPath;
  return HostWatchDescriptor(fd, POLLIN, AcceptPeer, nullptr);
}

bool WaitFor(int fd, short events, int timeoutMilliseconds) {
  pollfd p{fd, events, 0};
  int n;
  do n = poll(&p, 1, timeoutMilliseconds);
  while (n < 0 && errno == EINTR);
  return n > 0;
}

// The second copy's side: the document to the first, and its answer.
bool HandOver(const std::string& socketPath, int folderFd, const std::string& document, int timeoutMilliseconds,
              std::string* failure) {
  sockaddr_un address;
  if (!SocketAddress(socketPath, folderFd, &address)) {
    *failure = "the socket's path is too long";
    return false;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    *failure = std::string("the running copy does not listen: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return false;
  }
  const uint32_t length = uint32_t(document.size());
  std::vector<uint8_t> bytes{uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
  bytes.insert(bytes.end(), document.begin(), document.end());
  bool sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  uint8_t answer = 0;
  sent = sent && WaitFor(fd, POLLIN, timeoutMilliseconds) && recv(fd, &answer, 1, 0) == 1 &&
         answer == kInstanceDocumentTaken;
  close(fd);
  if (!sent) *failure = "the running copy did not take the document";
  return sent;
}

// A folder that is the user's alone: no link, owned by the user, no access for anyone else.
bool OwnFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

std::string InstanceNameForDisplay(const std::string& name, std::string display) {
  // ":0" and ":0.0" are one display: its screen number after the last colon goes.
  if (const size_t colon = display.rfind(':'); colon != std::string::npos)
    if (const size_t dot = display.find('.', colon); dot != std::string::npos) display.erase(dot);
  if (display.empty()) display = "none";
  for (char& c : display)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ':' && c != '.' && c != '-' && c != '_') c = '_';
  return name + "@" + display;
}

bool UserInstanceFolder(const std::string& runtime, const std::string& temporary, std::string* folder,
                        std::string* failure) {
  if (!runtime.empty() && runtime.front() == '/' && OwnFolder(runtime)) {
    *folder = runtime;
    return true;
  }
  *folder = temporary + "/q9-" + std::to_string(geteuid());
  if (mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) {
    *failure = "no folder for the copies of this user: " + std::string(std::strerror(errno));
    return false;
  }
  if (!OwnFolder(*folder)) {
    *failure = *folder + " is not this user's alone: copies are not checked";
    return false;
  }
  return true;
}

InstanceRole TakeProgramInstance(const std::string& folder, const std::string& name, const std::string& document,
                                 InstanceDocumentProc onDocument, int timeoutMilliseconds, std::string* failure) {
  failure->clear();
  if (document.size() > kInstanceDocumentLimit) {
    *failure = "the document's path is too long to hand over";
    return InstanceRole::kUnchecked;
  }
  const std::string base = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
  const int folderFd = open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const int lockFd = open((base + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd < 0 || folderFd < 0) {
    *failure = "no lock file in " + folder + ": " + std::strerror(errno);
    if (lockFd >= 0) close(lockFd);
    if (folderFd >= 0) close(folderFd);
    return InstanceRole::kUnchecked;
  }
  InstanceRole role;
  if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
    close(lockFd);
    HandOver(base + ".socket", folderFd, document, timeoutMilliseconds, failure);
    role = InstanceRole::kHandedOver;
  } else {
    // The holder's number, for a person who looks; the lock itself is what counts.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(lockFd, 0) == 0) (void)!pwrite(lockFd, pid.data(), pid.size(), 0);
    State().lockFd = lockFd;
    State().onDocument = onDocument;
    role = InstanceRole::kFirst;
    if (!Listen(base + ".socket", folderFd)) *failure = "later copies cannot hand over their documents: no socket";
  }
  close(folderFd);
  return role;
}

bool ActivateRunningInstance(const std::string& name, const std::string& document, InstanceDocumentProc onDocument,
                             std::string* failure) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const char* display = std::getenv("WAYLAND_DISPLAY");
  if (!display || !*display) display = std::getenv("DISPLAY");
  std::error_code error;
  const std::string temporary = std::filesystem::temp_directory_path(error).string();
  std::string folder;
  if (!UserInstanceFolder(runtime ? runtime : "", error ? "/tmp" : temporary, &folder, failure)) return false;
  return TakeProgramInstance(folder, InstanceNameForDisplay(name, display ? display : ""), document, onDocument,
                             kHandOverWait, failure) == InstanceRole::kHandedOver;
}

void ReleaseProgramInstance() {
  InstanceState& state = State();
  for (InstancePeer& peer : state.peers) DropPeer(peer);
  state.peers.clear();
  if (state.listenFd >= 0) {
    HostUnwatchDescriptor(state.listenFd);
    close(state.listenFd);
    unlink(state.socketPath.c_str());
  }
  if (state.lockFd >= 0) close(state.lockFd);  // the lock goes with the descriptor
  state = InstanceState{};
}
