// TbProcesses over /proc: the numeric entries are the processes; a program of this system is known
// by the name of its program file (the process name when that file cannot be read, as for the
// processes of other users).
#include "platform/porting/TbProcesses.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbTime.h"

namespace {

// Ties a program's file name to the type and creator code its process record reports.
struct ProgramSignature {
  const char* fileName;
  TbTypeCode type;
  TbTypeCode creator;
};

// TbProcessInfo compares names with this table exactly and by case, so a program whose file is
// renamed is listed with type and creator 0.
constexpr ProgramSignature kPrograms[] = {
    {"Q9Client", kTbApplicationType, kTbClientCreator},
    {"Q9Server", kTbApplicationType, kTbServerCreator},
};

std::string ProcFile(uint32_t pid, const char* entry) { return "/proc/" + std::to_string(pid) + "/" + entry; }

// At most 1023 bytes of the line are kept, and a longer one is cut. An empty file counts as a
// failure, and *line is only written on success.
bool ReadFirstLine(const std::string& path, std::string* line) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return false;
  char buffer[1024];
  bool read = std::fgets(buffer, sizeof buffer, file) != nullptr;
  std::fclose(file);
  if (!read) return false;
  *line = buffer;
  if (!line->empty() && line->back() == '\n') line->pop_back();
  return true;
}

std::string ProgramFile(uint32_t pid) {
  char path[4096];
  // readlink does not terminate the text it writes, so the string is built from the returned
  // length. A link that cannot be read gives an empty path, which sends ProcessName to its
  // fallback.
  ssize_t length = readlink(ProcFile(pid, "exe").c_str(), path, sizeof path - 1);
  if (length <= 0) return {};
  std::string file(path, size_t(length));
  // Linux adds this suffix to the link when the program's file was removed or replaced while it
  // runs. Without the cut, "/opt/Q9Server (deleted)" would miss its entry in kPrograms.
  const std::string deleted = " (deleted)";
  if (file.size() > deleted.size() && file.compare(file.size() - deleted.size(), deleted.size(), deleted) == 0)
    file.resize(file.size() - deleted.size());
  return file;
}

// The kernel cuts the comm entry to 15 characters, so the file name is preferred. A path without a
// slash is kept whole, as npos + 1 is 0.
std::string ProcessName(uint32_t pid, const std::string& programFile) {
  if (!programFile.empty()) return programFile.substr(programFile.rfind('/') + 1);
  std::string name;
  return ReadFirstLine(ProcFile(pid, "comm"), &name) ? name : std::string();
}

// The fields of /proc/<pid>/stat after the name, which may itself hold spaces and parentheses.
struct ProcessStat {
  uint32_t parent = 0;
  uint64_t cpuClockTicks = 0;
  uint64_t startClockTicks = 0;
  uint64_t virtualBytes = 0;
};

bool ReadStat(uint32_t pid, ProcessStat* stat) {
  std::string line;
  if (!ReadFirstLine(ProcFile(pid, "stat"), &line)) return false;
  // The search runs from the end because the name can hold a ')' itself: in "12 (a) b) S 1" the
  // fields start after the second one.
  size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  // After the name: state (3), parent (4), ..., utime (14), stime (15), ..., starttime (22), vsize (23).
  char state = 0;
  unsigned parent = 0;
  unsigned long long utime = 0, stime = 0, start = 0, vsize = 0;
  // Fields marked %*d or %*u are skipped and not counted, so a complete line gives 6. A change to
  // the format must keep the skipped positions in step with the field numbers above.
  int fields = std::sscanf(line.c_str() + close + 1,
                           " %c %u %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %*d %*d %*d %*d %*d %*d %llu %llu",
                           &state, &parent, &utime, &stime, &start, &vsize);
  if (fields != 6) return false;
  stat->parent = parent;
  stat->cpuClockTicks = utime + stime;
  stat->startClockTicks = start;
  stat->virtualBytes = vsize;
  return true;
}

// Converts the kernel's clock ticks to 60ths of a second: at 100 per second, 250 clock ticks
// become 150. The result is cut to 32 bits and wraps.
uint32_t ToTicks(uint64_t clockTicks) {
  long perSecond = sysconf(_SC_CLK_TCK);
  return perSecond > 0 ? uint32_t(clockTicks * 60 / uint64_t(perSecond)) : 0;
}

// The tick count of the moment the process started, on the wrapping scale of TbTickCount.
uint32_t LaunchTicks(uint64_t startClockTicks) {
  timespec boot{};
  // The start time in stat counts from boot with time asleep included, and so does this clock. A
  // monotonic clock would leave out the sleep and make processes look younger.
  if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return 0;
  uint64_t nowTicks = uint64_t(boot.tv_sec) * 60 + uint64_t(boot.tv_nsec) / (1000000000 / 60);
  uint64_t startTicks = ToTicks(startClockTicks);
  // Both values are rounded down separately, so a process that has just started may seem to lie
  // ahead of now; its age is then 0.
  uint32_t age = nowTicks > startTicks ? uint32_t(nowTicks - startTicks) : 0;
  // Unsigned subtraction wraps: with a tick count of 100 and an age of 160 the result is
  // 4294967236, and the difference from the current count is still 160.
  return TbTickCount() - age;
}

// Writes a length byte and up to 31 Mac Roman bytes, with no terminator, so the buffer needs 32
// bytes. A name that cannot be converted becomes "?".
void PutName(const std::string& name, unsigned char* buffer) {
  std::string macRoman;
  if (!TbUtf8ToMacRoman(name, &macRoman)) macRoman = "?";
  size_t length = std::min<size_t>(macRoman.size(), 31);
  buffer[0] = uint8_t(length);
  std::memcpy(buffer + 1, macRoman.data(), length);
}

bool IsRunning(uint32_t pid) { return pid != 0 && access(ProcFile(pid, "stat").c_str(), F_OK) == 0; }

}  // namespace

TbOSErr TbNextProcess(TbProcessSerialNumber* process) {
  if (!process) return kTbParamErr;
  DIR* proc = opendir("/proc");
  if (!proc) return kTbProcNotFound;
  // Process ids fit in the low word, so a serial number with a high word lies past them all and
  // ends the walk.
  uint32_t after = process->highLongOfPSN == 0 ? process->lowLongOfPSN : UINT32_MAX;
  uint32_t next = 0;
  // The directory's order is not relied on: each call scans all of it for the smallest id above
  // the given one. From 1, the entries 40, 1 and 7 give 7. The given process may have ended since
  // the last call without breaking the walk.
  while (dirent* entry = readdir(proc)) {
    char* end = nullptr;
    unsigned long pid = std::strtoul(entry->d_name, &end, 10);
    // Skips entries such as "self", which do not consist of a number alone.
    if (end == entry->d_name || *end != '\0' || pid == 0 || pid > UINT32_MAX) continue;
    if (pid > after && (next == 0 || pid < next)) next = uint32_t(pid);
  }
  closedir(proc);
  if (next == 0) return kTbProcNotFound;
  *process = TbProcessSerialNumber{0, next};
  return kTbNoErr;
}

TbOSErr TbProcessInfo(const TbProcessSerialNumber* process, TbProcessInfoRec* info) {
  if (!process || !info || info->processInfoLength < sizeof(TbProcessInfoRec)) return kTbParamErr;
  uint32_t pid = process->lowLongOfPSN;
  ProcessStat stat;
  // The process can end between the two checks, so a failed read of stat is also answered as not
  // found. Nothing has been written to the record by then.
  if (process->highLongOfPSN != 0 || !IsRunning(pid) || !ReadStat(pid, &stat)) return kTbProcNotFound;
  std::string programFile = ProgramFile(pid);
  std::string name = ProcessName(pid, programFile);
  info->processNumber = *process;
  info->processType = 0;
  info->processSignature = 0;
  for (const ProgramSignature& program : kPrograms) {
    if (name == program.fileName) {
      info->processType = program.type;
      info->processSignature = program.creator;
    }
  }
  info->processMode = 0;
  info->processLocation = nullptr;
  info->processSize = uint32_t(std::min<uint64_t>(stat.virtualBytes, UINT32_MAX));
  info->processFreeMem = 0;
  info->processLauncher = TbProcessSerialNumber{0, stat.parent};
  info->processLaunchDate = LaunchTicks(stat.startClockTicks);
  info->processActiveTime = ToTicks(stat.cpuClockTicks);
  if (info->processName) PutName(name, info->processName);
  // Without a readable program file, or when its path has no file spec, the caller's spec is
  // zeroed so that it does not keep old contents.
  if (info->processAppSpec && (programFile.empty() || TbPathToFileSpec(programFile.c_str(), info->processAppSpec) != 0))
    std::memset(info->processAppSpec, 0, sizeof(TbFileSpec));
  return kTbNoErr;
}
