// DialogsHooks: the services the window framework gives the toolbox below it, installed by the
// programs' start-up before anything else runs.
#pragma once

void InstallDialogsHooks();
