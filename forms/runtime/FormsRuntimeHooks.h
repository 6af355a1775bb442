// FormsRuntimeHooks: what the forms runtime installs in the toolbox at start-up: its handling of
// activation notices for the window rules, and the entry form contexts the dialogs run their forms in.
#pragma once

void InstallFormsRuntimeHooks();
