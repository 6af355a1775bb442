// LanguageProcessCommands: starting, pausing, delaying, hiding and describing processes, finding them by
// name, the owner of a record lock, and the semaphores of the language.
#pragma once

void RegisterLanguageProcessCommands();
