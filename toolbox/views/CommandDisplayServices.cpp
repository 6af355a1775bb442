#include "toolbox/views/CommandDisplayServices.h"

namespace {

void NoControlState(VFrame*, bool, int16_t) {}
void NoControlRefresh(VFrame*, int16_t) {}
void NoControlLink(VFrame*, VCommand*) {}
void NoMenu(VObject*, VCommand*) {}

}  // namespace

template <>
const CommandDisplayServices ServiceHook<CommandDisplayServices>::kStandard = {
    NoControlState, NoControlRefresh, NoControlLink, NoMenu, NoMenu, NoMenu};
