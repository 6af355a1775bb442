// ExternalProcessCommands: outside programs started with pipes for their input, output and error
// and the environment a method declares for them, and shortcuts to files and folders.
#pragma once

void RegisterExternalProcessCommands();
