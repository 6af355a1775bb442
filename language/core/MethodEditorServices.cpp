#include "language/core/MethodEditorServices.h"

namespace {
bool NoText(TbHandle, int16_t, MethodLineText*) { return false; }

MethodEditorServices gServices{NoText};
}  // namespace

void InstallMethodEditorServices(const MethodEditorServices& services) { gServices = services; }

const MethodEditorServices& CurrentMethodEditorServices() { return gServices; }
