/*
 * Keeps a bare pointer in the current graphics state; the null test comes first, so having no
 * print port never counts as a match.
 */
#include "toolbox/graphics/PrintPortState.h"

#include "toolbox/graphics/GraphicsState.h"

namespace {

TbPort*& FormPrintPort() { return CurrentGraphicsState().calls.formPrintPort; }

}  // namespace

void SetFormPrintPort(TbPort* port) { FormPrintPort() = port; }

TbPort* GetFormPrintPort() { return FormPrintPort(); }

bool IsCurrentPortPrintPort() { return FormPrintPort() && TbGetPort() == FormPrintPort(); }
