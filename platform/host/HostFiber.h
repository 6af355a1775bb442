// HostFiber: the fiber calls of the Windows kernel in Linux form, over boost.context. A fiber is
// a stack and a suspended continuation; switching is symmetric (any fiber may switch to any
// other) and happens only on the one thread that converted itself first.
#pragma once

#include <cstddef>
#include <cstdint>

using HostFiberProc = void (*)(void* parameter);

// Makes the running thread a fiber (once); answers its handle, null when it already is one.
void* ConvertThreadToFiber(void* parameter);
// Turns the thread back into a plain thread; only on the thread's own fiber. False otherwise.
bool ConvertFiberToThread();

// A new fiber whose stack reserves reserveSize bytes below a guard page (the committed size is
// what Linux commits lazily anyway). Null when the stack cannot be mapped. The entry must not
// return; if it does, control goes back to the fiber that last switched to it.
void* CreateFiberEx(size_t commitSize, size_t reserveSize, uint32_t flags, HostFiberProc entry,
                    void* parameter);
void SwitchToFiber(void* fiber);
// Frees a fiber other than the running one. A fiber that was started and is suspended has its
// stack unwound first, so that the destructors of its frames run.
void DeleteFiber(void* fiber);

void* GetCurrentFiber();
void* GetFiberData();
