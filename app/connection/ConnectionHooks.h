// ConnectionHooks: what the client connection installs in the toolbox at start-up: its network
// services (the components' work and the request sender) for the scheduler.
#pragma once

void InstallConnectionHooks();
