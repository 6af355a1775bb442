// PlatformCommands: what the program runs on, as 365 describes it to methods: the platform number,
// the system's version value, the processor type and the language of the current international
// manager.
#pragma once

void RegisterPlatformCommands();
