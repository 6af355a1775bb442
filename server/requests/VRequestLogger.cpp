#include "server/requests/VRequestLogger.h"

#include "server/requests/ServerRequestsState.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/porting/TbTime.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/PathTexts.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/values/VText.h"

namespace {

// The program's local folder, where the debug log lies too (on the server its program's folder).
std::string LocalFolder() {
  std::unique_ptr<VPath> folder(FindApplicationFolder(kApplicationClientLocalFolder, 0));
  if (!folder) return {};
  VText text;
  folder->GetFullPath(text);
  return NativePathOf(text);
}

}  // namespace

VRequestLogger& VRequestLogger::Get() { return TheServerRequestsState().requestLog; }

void VRequestLogger::SetFolder(const std::string& folder) { fFolder = folder; }

bool VRequestLogger::Open(int32_t mode) {
  Close();
  if (mode <= 0) return false;
  const std::filesystem::path folder = fFolder.empty() ? LocalFolder() : fFolder;
  if (folder.empty()) return false;
  // A name that no earlier opening took; "x" fails when it exists, so no log is ever overwritten.
  for (int n = 1; n < 100000 && !fFile; ++n) {
    const std::filesystem::path path = folder / ("Q9RequestsLog_" + std::to_string(n) + ".txt");
    fFile = std::fopen(path.c_str(), "wx");
    if (fFile) fPath = path.string();
  }
  if (!fFile) return false;
  fMode = mode;
  fStartTick = TbTickCount();
  return true;
}

void VRequestLogger::Close() {
  if (fFile) std::fclose(fFile);
  fFile = nullptr;
  fMode = 0;
}

void VRequestLogger::Log(int16_t process, int16_t user, uint32_t client, int16_t request, int32_t bytesIn,
                         int32_t bytesOut, uint32_t startTick, uint32_t endTick, int16_t status) {
  if (!fFile || (fMode == 1 && status < 0)) return;
  std::fprintf(fFile, "%u\t%d\t%d\t%u.%u.%u.%u\t%d\t%d\t%d\t%u", startTick - fStartTick, process, user,
               (client >> 24) & 0xFF, (client >> 16) & 0xFF, (client >> 8) & 0xFF, client & 0xFF, request, bytesIn,
               bytesOut, endTick - startTick);
  if (fMode == 2) std::fprintf(fFile, "\t%d", status);
  std::fputc('\n', fFile);
  std::fflush(fFile);
}

int32_t SetRequestLogMode(int32_t value) {
  VRequestLogger& log = VRequestLogger::Get();
  if (value == 0) log.Close();
  else if (value > 0) log.Open(value);
  return log.Mode();
}
