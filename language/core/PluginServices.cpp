#include "language/core/PluginServices.h"

namespace {
int16_t None() { return 0; }
const PluginRoutineEntry* NoRoutine(int16_t) { return nullptr; }
PluginEntry NoPlugin(int16_t) { return PluginEntry{}; }
int16_t NoModule(int16_t) { return -1; }
void NoCall(int16_t, void**, int16_t, void*) {}
bool NotHidden(int16_t) { return false; }

PluginServices gServices{None, NoRoutine, None, NoPlugin, None, NoModule, NoCall, NotHidden};
}  // namespace

void InstallPluginServices(const PluginServices& services) { gServices = services; }

const PluginServices& CurrentPluginServices() { return gServices; }
