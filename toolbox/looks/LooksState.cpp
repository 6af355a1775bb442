/*
 * Holds the looks' one record and binds two global references to its members, sharing its storage.
 */
#include "toolbox/looks/LooksState.h"

#include "toolbox/looks/StartUpFlags.h"
#include "toolbox/looks/VI_Manager.h"

namespace {

constinit LooksState gState{};

}  // namespace

LooksState& CurrentLooksState() { return gState; }

VI_Manager*& gLookManager = gState.lookManager;
bool& gSystemVersion10 = gState.systemVersion10;
