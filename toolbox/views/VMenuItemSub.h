// VMenuItemSub: a text item that opens a submenu. The item owns the submenu, which the kinds make
// when it is first asked for; the submenu follows the item's look and loses its native menu with
// the item's.
#pragma once

#include <cstdint>

#include "toolbox/views/VMenuItemText.h"

class VMenuItemSub : public VMenuItemText {
 public:
  VMenuItemSub(VMenu* menu, int32_t commandNumber, const VString& text, VIcon* icon);
  ~VMenuItemSub() override;

  bool HasSubmenu() const override { return true; }
  void SetLookKind(int16_t lookKind) override;
  // The submenu, made by the kind on first use; null when it cannot be made.
  virtual VMenu* GetSubmenu(VPainter* painter) = 0;
  virtual void DisposeSubmenu(bool flag);
  VMenu* Submenu() const { return fSubmenu; }

 protected:
  // The item takes the submenu, deleting the one it had.
  void SetSubmenu(VMenu* submenu);

 private:
  VMenu* fSubmenu = nullptr;
};
