#include "platform/host/HostSerialPorts.h"

#include <sys/stat.h>

#include <fstream>

namespace {

constexpr char kLineFolder[] = "/sys/class/tty/";
constexpr char kDeviceFolder[] = "/dev/";
constexpr int kUnknownPortType = 0;

std::string LineName(int32_t number) { return "ttyS" + std::to_string(number - 1); }

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string HostSerialPortPath(int32_t number) { return kDeviceFolder + LineName(number); }

bool HostSerialPortPresent(int32_t number, const std::string& root) {
  if (number < 1) return false;
  const std::string line = root + kLineFolder + LineName(number);
  if (!Exists(line + "/device") || !Exists(root + HostSerialPortPath(number))) return false;
  std::ifstream typeFile(line + "/type");
  int type = -1;
  return !(typeFile >> type) || type != kUnknownPortType;
}
