#include "toolbox/graphics/PrintPortState.h"

namespace {

TbPort* gFormPrintPort = nullptr;

}  // namespace

void SetFormPrintPort(TbPort* port) { gFormPrintPort = port; }

TbPort* GetFormPrintPort() { return gFormPrintPort; }

bool IsCurrentPortPrintPort() { return gFormPrintPort && TbGetPort() == gFormPrintPort; }
