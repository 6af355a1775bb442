// HostLibraries: libraries loaded by name, as the Windows calls do it, over dlopen. A name without
// a folder is looked for in the program's folder, then in the system library folder (the
// environment's Q9_SYSTEM_LIBRARIES, else the one the build fills with the stand-ins of
// platform/libraries); names match without regard to case, as on Windows. A library that has an
// attach entry is given the program's services when it is loaded. The system's own libraries whose
// calls the programs bind by name ("advapi32.dll", for the event log) answer the host's entries and
// are never unloaded.
#pragma once

#include <cstdint>
#include <string>

struct HostModule;
using HMODULE = HostModule*;
using FARPROC = void*;

HMODULE LoadLibraryA(const char* name);  // null when not found or not loadable
FARPROC GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);  // the last free unloads it
// Null name: the program's own module (the instance of the program), which is never freed;
// otherwise a library loaded already under that name, or null.
HMODULE GetModuleHandleA(const char* name);
// The full path of a loaded library, cut to fit the buffer and zero-terminated; its length, 0 for the
// program's own module, a system library or none.
uint32_t GetModuleFileNameA(HMODULE module, char* buffer, uint32_t size);
// True when the address lies in the code or data of that loaded library.
bool HostModuleHoldsAddress(HMODULE module, const void* address);

std::string HostSystemLibraryFolder();  // ends in '/'
