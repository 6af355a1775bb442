// TbPortContext: the current port's device context made ready for native drawing (the looks' GDI
// and theme calls): the port's clip and visible regions and its colours applied, all put back when
// the scope ends. Logical coordinates are the port's local ones.
#pragma once

#include "platform/host/HostGdiTypes.h"

class TbPortContext {
 public:
  TbPortContext();
  ~TbPortContext();
  TbPortContext(const TbPortContext&) = delete;
  TbPortContext& operator=(const TbPortContext&) = delete;

  HDC dc() const;  // null without a current port

 private:
  struct Scope;
  Scope* fScope;
};
