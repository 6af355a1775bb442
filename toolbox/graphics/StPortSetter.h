// StPortSetter and RGBSaver: the scope guards of code that draws through the porting layer in the
// current port rather than through a painter. StPortSetter makes a port current and puts the previous
// one back; RGBSaver puts back the fore and back colours of whatever port is current when it ends,
// so it belongs inside the StPortSetter of the same scope.
#pragma once

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTypes.h"

class StPortSetter {
 public:
  explicit StPortSetter(TbPort* port);
  StPortSetter(const StPortSetter&) = delete;
  StPortSetter& operator=(const StPortSetter&) = delete;
  virtual ~StPortSetter();

  HDC GetPortDC() const { return fPortDC; }  // the context of the port made current

 private:
  HDC fPortDC;
  TbPort* fPreviousPort;
};

class RGBSaver {
 public:
  RGBSaver();
  RGBSaver(const RGBSaver&) = delete;
  RGBSaver& operator=(const RGBSaver&) = delete;
  virtual ~RGBSaver();

 private:
  TbRGBColor fForeColor;
  TbRGBColor fBackColor;
};
