#include "toolbox/views/CommandDisplayServices.h"

namespace {

void NoControlState(VFrame*, bool, int16_t) {}
void NoControlRefresh(VFrame*, int16_t) {}
void NoControlLink(VFrame*, VCommand*) {}
void NoMenu(VObject*, VCommand*) {}

CommandDisplayServices gCommandDisplays{NoControlState, NoControlRefresh, NoControlLink, NoMenu, NoMenu, NoMenu};

}  // namespace

void InstallCommandDisplayServices(const CommandDisplayServices& services) { gCommandDisplays = services; }

const CommandDisplayServices& GetCommandDisplayServices() { return gCommandDisplays; }
