// ExternalProcessCommands: shortcuts to files and folders.
#pragma once

void RegisterExternalProcessCommands();
