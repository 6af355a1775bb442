// HostMemoryStatus: the machine's memory as the Windows call answers it, from the system's page
// counts.
#pragma once

#include <cstddef>
#include <cstdint>

struct MEMORYSTATUS {
  uint32_t dwLength;
  uint32_t dwMemoryLoad;  // per cent in use
  size_t dwTotalPhys;
  size_t dwAvailPhys;
  size_t dwTotalPageFile;
  size_t dwAvailPageFile;
  size_t dwTotalVirtual;
  size_t dwAvailVirtual;
};

void GlobalMemoryStatus(MEMORYSTATUS* status);
