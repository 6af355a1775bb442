/*
 * Turns a port number into the kernel's line name and looks under a root folder, shared through
 * the host state, for its entries; the presence check takes its root as an argument instead.
 */
#include "platform/host/HostSerialPorts.h"

#include <sys/stat.h>

#include <fstream>

#include "platform/host/HostState.h"

namespace {

constexpr char kLineFolder[] = "/sys/class/tty/";
constexpr char kDeviceFolder[] = "/dev/";
constexpr int kUnknownPortType = 0;

// Ports count from 1 and lines from 0, so 1 gives ttyS0.
std::string LineName(int32_t number) { return "ttyS" + std::to_string(number - 1); }

std::string& Root() { return CurrentHostState().started.serialRoot; }

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

const std::string& HostSerialRoot() { return Root(); }
void SetHostSerialRoot(const std::string& root) { Root() = root; }

std::string HostSerialPortPath(int32_t number) { return Root() + kDeviceFolder + LineName(number); }

bool HostSerialPortPresent(int32_t number, const std::string& root) {
  if (number < 1) return false;
  const std::string line = root + kLineFolder + LineName(number);
  if (!Exists(line + "/device") || !Exists(root + kDeviceFolder + LineName(number))) return false;
  std::ifstream typeFile(line + "/type");
  int type = -1;
  // Only a type that reads as 0 rules the port out; an unreadable one leaves it present.
  return !(typeFile >> type) || type != kUnknownPortType;
}
