// GraphicsHooks: the graphics' answers to the hooks that the folders below them declare: the
// picture player of the porting layer and of the system, and the drawing of QuickTime images.
#pragma once

// Installs them; the programs' start-up calls it before anything runs.
void InstallGraphicsHooks();
