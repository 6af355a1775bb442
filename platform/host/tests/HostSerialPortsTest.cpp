#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/HostSerialPorts.h"
#include "tests/TempFolder.h"

namespace {

// A root laid out as the kernel lists its lines: each line with or without a device behind it,
// with a UART type or none, with or without its device node.
struct Line {
  int32_t number;
  bool device;
  const char* type;  // null: no type file
  bool node;
  bool present;
};

TEST(HostSerialPorts, LinesWithHardwareBehindThemAreThePorts) {
  TempFolder root;
  const Line kLines[] = {
      {1, true, "4\n", true, true},    // a 16550A
      {2, true, "0\n", true, false},   // a placeholder the kernel keeps for absent hardware
      {3, false, "4\n", true, false},  // no device behind it
      {4, true, "4\n", false, false},  // no device node
      {5, true, nullptr, true, true},  // a driver that gives no type
  };
  std::filesystem::create_directories(root / "dev");
  for (const Line& l : kLines) {
    const std::string line = root / ("sys/class/tty/ttyS" + std::to_string(l.number - 1));
    std::filesystem::create_directories(line);
    if (l.device) std::filesystem::create_directory_symlink("../../../devices/serial", line + "/device");
    if (l.type) std::ofstream(line + "/type") << l.type;
    if (l.node) std::ofstream(root / ("dev/ttyS" + std::to_string(l.number - 1)));
  }
  std::filesystem::create_directories(root / "sys/devices/serial");
  for (const Line& l : kLines) EXPECT_EQ(HostSerialPortPresent(l.number, root.Path()), l.present) << "COM" << l.number;
  EXPECT_FALSE(HostSerialPortPresent(0, root.Path()));
  EXPECT_FALSE(HostSerialPortPresent(6, root.Path()));
  EXPECT_EQ(HostSerialPortPath(1), "/dev/ttyS0");
}

}  // namespace
