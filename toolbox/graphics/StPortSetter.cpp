/*
 * Both guards read the old state on construction and write it back on destruction, so nested
 * scopes must unwind in reverse order.
 */
#include "toolbox/graphics/StPortSetter.h"

#include "platform/porting/TbQuickDraw.h"

StPortSetter::StPortSetter(TbPort* port) : fPreviousPort(TbGetPort()) {
  TbSetPort(port);
  // Read after the switch, so it belongs to the new port.
  fPortDC = TbGetPortHDC();
}

StPortSetter::~StPortSetter() { TbSetPort(fPreviousPort); }

RGBSaver::RGBSaver() {
  TbGetForeColor(&fForeColor);
  TbGetBackColor(&fBackColor);
}

RGBSaver::~RGBSaver() {
  TbRGBForeColor(&fForeColor);
  TbRGBBackColor(&fBackColor);
}
