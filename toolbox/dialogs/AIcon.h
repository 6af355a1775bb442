// AIcon: a colour icon of the window framework, read by number from the resource files in use (the
// program's own resources among them); it owns a copy of the icon data, null when the icon is absent.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class AIcon {
 public:
  AIcon(int16_t number, int16_t flags);
  AIcon(const AIcon&) = delete;
  AIcon& operator=(const AIcon&) = delete;
  ~AIcon();

  TbHandle GetData() const { return fData; }
  TbHandle DetachData();  // the data become the caller's

 private:
  TbHandle fData = nullptr;
};
