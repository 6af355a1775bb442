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
const PluginServices ServiceHook<PluginServices>::kStandard = {None, NoRoutine, None,   NoPlugin,
                                                               None, NoModule,  NoCall, NotHidden};
