// LanguageProcessEnd: the end of a language process, for the slot of its record in the taskuser
// list. Its dialogs leave the chain of registered dialogs and its windows close, its resource
// listeners and their messages go, what the process holds of the language is released (its
// semaphores go to their waiters), and the slot keeps a small record with the process's identity,
// so that the process can still be listed and the slot is free for a new process.
#pragma once

#include <cstdint>

// Nothing happens for a slot without a record or whose record has ended already. The record that
// was current stays current, unless it is the one that ended. What the process holds of the database
// is released first (ProcessEndServices).
void EndLanguageProcess(int16_t slot);
