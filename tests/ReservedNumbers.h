// ReservedNumbers: a number (a port, a display) chosen by one test program and held for it, so
// that test programs run side by side never choose the same one.
#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

// Locks a file named after the number in the folder until this program ends (the kernel lets the
// lock go however it ends); false when another program holds it.
inline bool ReserveNumber(const char* folder, int number) {
  mkdir(folder, 01777);
  const std::string path = std::string(folder) + "/" + std::to_string(number);
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return true;  // no place for locks: the caller's own check alone
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // kept open: the lock lasts the program
  close(fd);
  return false;
}
