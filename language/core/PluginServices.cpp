/*
 * Supplies plug-in defaults that answer like an empty registry: counts are 0, so a loop over them
 * never starts, and lookups give null, a zeroed record or -1.
 */
#include "language/core/PluginServices.h"

namespace {
int16_t None() { return 0; }
const PluginRoutineEntry* NoRoutine(int16_t) { return nullptr; }
PluginRoutines NoPlugin(int16_t) { return PluginRoutines{}; }
int16_t NoModule(int16_t) { return -1; }
void NoCall(int16_t, void**, int16_t, void*) {}
bool NotHidden(int16_t) { return false; }

}  // namespace

template <>
const PluginServices ServiceHook<PluginServices>::kStandard = {
    .routineCount = None,
    .routineAt = NoRoutine,
    .pluginCount = None,
    .pluginAt = NoPlugin,
    .moduleCount = None,
    .moduleId = NoModule,
    .callPluginEntry = NoCall,
    .hidesMethodCode = NotHidden,
};
