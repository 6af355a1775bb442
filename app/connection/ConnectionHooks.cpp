#include "app/connection/ConnectionHooks.h"

#include "app/connection/NetworkComponents.h"
#include "toolbox/system/NetworkServices.h"

void InstallConnectionHooks() { InstallNetworkServices(NetworkComponentServices()); }
