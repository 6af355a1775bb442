// LayoutPortScope: the port made current for a scope, the one before it current again after.
#pragma once

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"

class PortScope {
 public:
  explicit PortScope(TbPort* port) : fSaved(TbGetPort()) { TbSetPort(port); }
  explicit PortScope(TbWindowPtr w) : PortScope(&w->port) {}
  ~PortScope() { TbSetPort(fSaved); }
  PortScope(const PortScope&) = delete;
  PortScope& operator=(const PortScope&) = delete;

 private:
  TbPort* fSaved;
};
