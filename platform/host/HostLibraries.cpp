#include "platform/host/HostLibraries.h"

#include <dlfcn.h>
#include <unistd.h>

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <vector>

#include "platform/host/HostEventLog.h"
#include "platform/host/HostLibraryServices.h"
#include "platform/host/HostProgramFolder.h"
#include "platform/host/HostState.h"

#ifndef Q9_SYSTEM_LIBRARY_FOLDER
#define Q9_SYSTEM_LIBRARY_FOLDER ""
#endif

struct SystemEntry {
  const char* name;
  void* address;
};

struct HostModule {
  void* handle;
  int references;
  std::string path;
  std::span<const SystemEntry> systemEntries;  // a library of the system's own
};

namespace {

// The system libraries whose calls the programs bind by name: their entries are the host's own.
const SystemEntry kEventLog[] = {
    {"RegisterEventSourceA", reinterpret_cast<void*>(&RegisterEventSourceA)},
    {"DeregisterEventSource", reinterpret_cast<void*>(&DeregisterEventSource)},
    {"ReportEventA", reinterpret_cast<void*>(&ReportEventA)},
};

HostModule* SystemModule(const std::string& name) {
  HostModule*& advapi32 = CurrentHostState().objects.systemModule;
  if (!advapi32) advapi32 = new HostModule{nullptr, 1, "advapi32.dll", kEventLog};
  return strcasecmp(name.c_str(), advapi32->path.c_str()) == 0 ? advapi32 : nullptr;
}

// Asked without reading the module, which may be one freed already.
bool IsSystemModule(HMODULE module) { return module && module == SystemModule("advapi32.dll"); }

// In the host's record, never destroyed: libraries bound by start-up initialisers stay loaded until the
// program ends, and a FreeLibrary from another object's destructor at exit must still find its module.
std::map<std::string, HostModule*>& Loaded() { return CurrentHostState().objects.libraries; }

HostModule* ProgramModule() {
  HostModule*& program = CurrentHostState().objects.programModule;
  if (!program) program = new HostModule{dlopen(nullptr, RTLD_NOW), 1, HostGetProgramFile()};
  return program;
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string Locate(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), R_OK) == 0 ? name : "";
  for (const std::string& folder : {HostGetProgramFolder(), HostSystemLibraryFolder()}) {
    if (folder.empty()) continue;
    std::string path = HostFindFolderEntry(folder, name);
    if (access(path.c_str(), R_OK) == 0) return path;
  }
  return "";
}

}  // namespace

std::string HostSystemLibraryFolder() {
  const char* set = std::getenv("Q9_SYSTEM_LIBRARIES");
  return WithSlash(set ? set : Q9_SYSTEM_LIBRARY_FOLDER);
}

HMODULE LoadLibraryA(const char* name) {
  if (!name || !*name) return nullptr;
  if (HostModule* system = SystemModule(name)) return system;
  std::string path = Locate(name);
  if (path.empty()) return nullptr;
  auto found = Loaded().find(path);
  if (found != Loaded().end()) {
    ++found->second->references;
    return found->second;
  }
  // Kept mapped after its last FreeLibrary: a library it brought in (the text layout's GLib) may run a
  // thread of its own that outlives the module, and unmapping its code under that thread crashes the
  // program at its end.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) return nullptr;
  if (auto attach = reinterpret_cast<HostLibraryAttachProc>(dlsym(handle, "Q9LibraryAttach"))) {
    if (!attach(HostServicesForLibraries())) {
      dlclose(handle);
      return nullptr;
    }
  }
  auto* module = new HostModule{handle, 1, path};
  Loaded()[path] = module;
  return module;
}

HMODULE GetModuleHandleA(const char* name) {
  if (!name) return ProgramModule();
  if (HostModule* system = SystemModule(name)) return system;
  auto found = Loaded().find(Locate(name));
  return found == Loaded().end() ? nullptr : found->second;
}

uint32_t GetModuleFileNameA(HMODULE module, char* buffer, uint32_t size) {
  if (size > 0) buffer[0] = 0;
  if (!module || IsSystemModule(module) || module == ProgramModule() || size == 0) return 0;
  const size_t n = std::min<size_t>(module->path.size(), size - 1);
  std::memcpy(buffer, module->path.data(), n);
  buffer[n] = 0;
  return uint32_t(n);
}

bool HostModuleHoldsAddress(HMODULE module, const void* address) {
  if (!module || !address || IsSystemModule(module) || module == ProgramModule()) return false;
  Dl_info info{};
  if (dladdr(address, &info) == 0 || !info.dli_fname) return false;
  // The library the address lies in, looked up without loading anything; its handle is the module's
  // when they are the same library.
  void* holder = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (!holder) return false;
  const bool same = holder == module->handle;
  dlclose(holder);
  return same;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  if (module == ProgramModule()) return dlsym(module->handle, name);
  if (IsSystemModule(module)) {
    for (const SystemEntry& entry : module->systemEntries)
      if (std::strcmp(entry.name, name) == 0) return entry.address;
    return nullptr;
  }
  for (const auto& [path, m] : Loaded())
    if (m == module) return dlsym(m->handle, name);
  return nullptr;
}

bool FreeLibrary(HMODULE module) {
  if (IsSystemModule(module)) return true;  // the system's libraries stay
  for (auto it = Loaded().begin(); it != Loaded().end(); ++it) {
    if (it->second != module) continue;
    if (--module->references == 0) {
      dlclose(module->handle);
      delete module;
      Loaded().erase(it);
    }
    return true;
  }
  return false;
}
