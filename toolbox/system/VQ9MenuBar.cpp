#include "toolbox/system/VQ9MenuBar.h"

namespace {

VQ9MenuBar* gInstalled = nullptr;
int32_t gInstallCount = 0;

}  // namespace

VQ9MenuBar::~VQ9MenuBar() {
  if (gInstalled == this) gInstalled = nullptr;
}

void VQ9MenuBar::Install() {
  gInstalled = this;
  ++gInstallCount;
}

bool VQ9MenuBar::IsInstalled() const { return gInstalled == this; }

VQ9MenuBar* VQ9MenuBar::GetInstalled() { return gInstalled; }

int32_t VQ9MenuBar::InstallCount() { return gInstallCount; }
