// VMenuObject: what a native menu item carries as its data: the menu it belongs to, and whether
// it is one item of a text menu. VMenuFull stands for a whole custom menu drawn as one item.
#pragma once

#include <cstdint>

#include "toolbox/values/VObject.h"

class VMenu;
class VPainter;

class VMenuObject : public VObject {
 public:
  explicit VMenuObject(VMenu* menu) : fMenu(menu) {}
  virtual bool IsItem() const { return false; }
  VMenu* GetMenu() const { return fMenu; }

 private:
  VMenu* fMenu;
};

class VMenuFull : public VMenuObject {
 public:
  using VMenuObject::VMenuObject;
  void MeasureMenu(VPainter* painter, int32_t* width, int32_t* height);
  void DrawMenu(VPainter* painter, int32_t width, int32_t height);
};
