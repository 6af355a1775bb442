/*
 * Holds a TbPortDrawScope behind a pointer, which keeps the layer's drawing header out of
 * TbPortContext.h.
 */
#include "platform/porting/TbPortContext.h"

#include "platform/porting/TbPortDrawing.h"

struct TbPortContext::Scope {
  TbPortDrawScope scope;
};

TbPortContext::TbPortContext() : fScope(new Scope) {}

TbPortContext::~TbPortContext() { delete fScope; }

HDC TbPortContext::dc() const { return fScope->scope.dc(); }
