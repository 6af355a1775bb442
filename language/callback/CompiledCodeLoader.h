// CompiledCodeLoader: the compiled-code entry of a database that runs compiled. It reads the
// structure's native package ('MX64' 0, the directory of the compiled methods, and 'MX64' 1, their
// relocatable object), links it into executable memory through LLVM's ORC JIT, and answers the
// language core which methods have native code (CompiledCodeServices). 'MX86' holds another
// machine's code: it is kept in the structure and never run.
#pragma once

#include <cstdint>
#include <string>

// Selectors of the compiled-code entry that this platform serves.
enum : int16_t {
  kCompiledLoad = 1,
  kCompiledRelease = 2,
  kCompiledNameHash = 7,
  kCompiledCodeKind = 16,
  kCompiledCopyEpsilon = 17,
};
constexpr int32_t kCompiledCodeKindNative = 30;

// Loads the current structure's native package: 0 done (also when the structure has none: then no
// method runs compiled), -1 when the package is damaged or cannot be linked.
int16_t LoadCompiledCode();
// Unloads it: every method runs interpreted again.
void ReleaseCompiledCode();
bool CompiledCodeLoaded();
// The methods the package serves natively.
int32_t CompiledMethodCount();
// Selector 7: for each character c, hash = (hash + c) x 4.
uint32_t CompiledNameHash(const unsigned char* name);
// The table InstallCallBackHooks installs into the language core.
struct CompiledCodeServices;
CompiledCodeServices CompiledCodeLoaderServices();
// Why the last load failed, for the log and the tests.
const std::string& CompiledCodeLoadError();
