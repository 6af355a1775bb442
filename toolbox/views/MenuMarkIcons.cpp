/*
 * Keeps one lazily made icon for each mark in the views' state, at the index of the mark counted
 * from kMenuMarkCheck. The name table and the icon array share that order. Callers borrow the
 * pointer, which ReleaseMenuMarkIcons makes invalid.
 */
#include "toolbox/views/MenuMarkIcons.h"

#include <array>
#include <memory>

#include "toolbox/graphics/VIcon.h"
#include "toolbox/views/VMenuItemText.h"
#include "toolbox/views/ViewsState.h"

namespace {

constexpr std::array<const char*, 3> kMarkNames = {"WinCheck", "WinBullet", "WinMixed"};

std::array<std::unique_ptr<VIcon>, 3>& MarkIcons() { return CurrentViewsState().markIcons; }

}  // namespace

VIcon* GetMenuMarkIcon(int16_t mark) {
  if (mark < kMenuMarkCheck || mark > kMenuMarkMixed) return nullptr;
  std::unique_ptr<VIcon>& slot = MarkIcons()[size_t(mark - kMenuMarkCheck)];
  if (!slot) {
    auto icon = std::make_unique<VIcon>(VIcon::VIconFromName(nullptr, kMarkNames[size_t(mark - kMenuMarkCheck)]));
    // An icon without data is dropped before it reaches the slot, which stays empty for another
    // attempt.
    if (!icon->GetData()) return nullptr;
    slot = std::move(icon);
  }
  return slot.get();
}

void ReleaseMenuMarkIcons() {
  for (auto& icon : MarkIcons()) icon.reset();
}
