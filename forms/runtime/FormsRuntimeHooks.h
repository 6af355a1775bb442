// FormsRuntimeHooks: what the forms runtime installs in the toolbox at start-up: its handling of
// activation notices for the window rules.
#pragma once

void InstallFormsRuntimeHooks();
