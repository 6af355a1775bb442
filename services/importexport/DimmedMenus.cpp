#include "services/importexport/DimmedMenus.h"

#include <algorithm>

namespace {

constexpr int16_t kMenuBarMenus = 9;

}  // namespace

void DimmedMenus::Dim() {
  if (fDone) return;
  fDone = true;
  const int16_t count = std::min<int16_t>(TbCountMenuBarMenus(), kMenuBarMenus);
  for (int16_t m = 1; m <= count; ++m) {
    TbMenuHandle menu = TbGetIndMenuBarMenu(m);
    // A menu dimmed before is none of the dialog's doing: it stays so afterwards.
    if (!menu || !TbIsMenuEnabled(menu)) continue;
    TbDisableMenuItem(menu, 0);
    fDimmed.push_back(menu);
  }
  TbDrawMenuBar();
}

DimmedMenus::~DimmedMenus() {
  if (!fDone) return;
  for (TbMenuHandle menu : fDimmed)
    if (TbIsMenu(menu)) TbEnableMenuItem(menu, 0);
  TbDrawMenuBar();
}
