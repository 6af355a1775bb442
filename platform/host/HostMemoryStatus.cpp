/*
 * Fills the status from sysconf's page counts and sysinfo's swap figures; a count the system does
 * not give leaves its field at the zero set first.
 */
#include "platform/host/HostMemoryStatus.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstring>

void GlobalMemoryStatus(MEMORYSTATUS* status) {
  std::memset(status, 0, sizeof *status);
  status->dwLength = sizeof *status;
  const long page = sysconf(_SC_PAGESIZE);
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long available = sysconf(_SC_AVPHYS_PAGES);
  if (page > 0 && pages > 0) status->dwTotalPhys = size_t(page) * size_t(pages);
  if (page > 0 && available > 0) status->dwAvailPhys = size_t(page) * size_t(available);
  // With 1000 bytes in all and 250 available, 100 - 25 answers 75. The test keeps the division
  // from a zero total.
  if (status->dwTotalPhys > 0)
    status->dwMemoryLoad = uint32_t(100 - status->dwAvailPhys * 100 / status->dwTotalPhys);
  struct sysinfo info {};
  if (sysinfo(&info) == 0) {
    status->dwTotalPageFile = size_t(info.totalswap) * info.mem_unit + status->dwTotalPhys;
    status->dwAvailPageFile = size_t(info.freeswap) * info.mem_unit + status->dwAvailPhys;
  }
  status->dwTotalVirtual = status->dwAvailVirtual = SIZE_MAX / 2;
}
