// ConnectionHooks: what the client connection installs at start-up: its network services (the
// components' work and the request sender) for the scheduler, and the record form for the data
// engine.
#pragma once

void InstallConnectionHooks();
