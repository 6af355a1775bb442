#include "toolbox/streams/FileAccessServices.h"

#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"

namespace {

bool NotOpenForWriting(const TbFileSpec* spec) {
  int16_t refNum = 0;
  if (TbOpenDataFork(spec, kTbFsRdWrPerm, &refNum) != kTbNoErr) return true;
  TbCloseFile(refNum);
  return false;
}

}  // namespace

constexpr FileAccessServices kFileAccessDefaults{NotOpenForWriting};
static FileAccessServices gInstalled = kFileAccessDefaults;

void InstallFileAccessServices(const FileAccessServices& services) { gInstalled = services; }

const FileAccessServices& InstalledFileAccessServices() { return gInstalled; }
