// CompiledCodeLoader: the package read, checked and linked. The directory is bounded by the
// resource's size before any entry is read; the object is handed to the native-code linker (loaded
// by name from the extensions folder: LLVM's ORC JIT), which relocates it into memory of its own (the
// stored bytes are never changed) and answers each method's entry once. The package lives in
// CallBackState.
#include "language/callback/CompiledCodeLoader.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "language/callback/CallBackState.h"
#include "language/core/CompiledCodeServices.h"
#include "platform/host/CompilerLibraryInterface.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/VPath.h"
#include "toolbox/values/VEngine.h"

struct NativeMethod {
  CompiledMethodEntry entry;
  int16_t declared;
};

// The linked package: the linker's library, its package and the methods' entries; released with it.
struct CompiledPackage {
  HMODULE linker = nullptr;
  NativeReleaseEntry release = nullptr;
  void* linked = nullptr;
  std::map<int16_t, NativeMethod> methods;
  bool rangeChecking = false;  // the compile's setting, the top bit of the directory's flags
  CompiledPackage() = default;
  CompiledPackage(const CompiledPackage&) = delete;
  CompiledPackage& operator=(const CompiledPackage&) = delete;
  ~CompiledPackage() {
    if (linked && release) release(linked);
    if (linker) FreeLibrary(linker);
  }
};

namespace {

CallBackState& State() { return TheCallBackState(); }

std::string ExtensionsFolder() {
  std::unique_ptr<VPath> folder(Installed<ApplicationFileServices>().getApplicationFolder(kApplicationExtensionsFolder, 0));
  if (!folder) return {};
  std::string path = folder->GetNativePath();
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

uint32_t BigEndian(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

std::vector<uint8_t> ResourceBytes(uint32_t type, int16_t id) {
  TbHandle h = Get1PseudoResource(type, id);
  if (!h || !*h) return {};
  const int32_t size = TbGetHandleSize(h);
  return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(*h), reinterpret_cast<const uint8_t*>(*h) + size);
}

int16_t Fail(const std::string& why) {
  State().compiledLoadError = why;
  State().compiledPackage.reset();
  return -1;
}

CompiledMethodEntry FindNative(int16_t number, int16_t* declared) {
  const CompiledPackage* package = State().compiledPackage.get();
  if (!package) return nullptr;
  auto found = package->methods.find(number);
  if (found == package->methods.end()) return nullptr;
  *declared = found->second.declared;
  return found->second.entry;
}

bool InUse() { return State().compiledPackage != nullptr; }
bool RangeChecked() { return State().compiledPackage && State().compiledPackage->rangeChecking; }

}  // namespace

int16_t LoadCompiledCode() {
  ReleaseCompiledCode();
  auto package = std::make_shared<CompiledPackage>();
  const std::vector<uint8_t> directory = ResourceBytes(kNativeCodeType, kNativeDirectoryId);
  if (directory.empty()) return 0;
  if (directory.size() < size_t(kNativeDirectoryHead) || BigEndian(directory.data(), 4) != kNativeDirectoryMagic ||
      BigEndian(directory.data() + 4, 2) != kNativeDirectoryVersion)
    return Fail("the directory of the native code is damaged");
  const uint32_t count = BigEndian(directory.data() + 6, 4);
  if (uint64_t(count) * kNativeDirectoryEntry > directory.size() - kNativeDirectoryHead)
    return Fail("the directory of the native code lists more methods than it holds");
  package->rangeChecking = BigEndian(directory.data() + 10, 2) != 0;
  const std::vector<uint8_t> object = ResourceBytes(kNativeCodeType, kNativeObjectId);
  if (object.empty()) return Fail("the native code is missing");
  const std::string folder = ExtensionsFolder();
  if (folder.empty()) return Fail("there is no extensions folder");
  package->linker = LoadLibraryA((folder + kNativeLinkerLibrary).c_str());
  if (!package->linker) return Fail(std::string("the native-code linker is missing: ") + kNativeLinkerLibrary);
  auto link = reinterpret_cast<NativeLinkEntry>(GetProcAddress(package->linker, kNativeLinkEntryName));
  package->release = reinterpret_cast<NativeReleaseEntry>(GetProcAddress(package->linker, kNativeReleaseEntryName));
  if (!link || !package->release) return Fail("the native-code linker lacks its entries");
  std::vector<std::string> names;
  std::vector<const char*> symbols;
  std::vector<int16_t> numbers, declared;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = directory.data() + kNativeDirectoryHead + size_t(i) * kNativeDirectoryEntry;
    numbers.push_back(int16_t(BigEndian(e, 2)));
    declared.push_back(int16_t(e[2]));
    names.push_back("q9m" + std::to_string(numbers.back()));
  }
  for (const std::string& n : names) symbols.push_back(n.c_str());
  std::vector<void*> addresses(count, nullptr);
  char error[512] = {0};
  package->linked = link(object.data(), object.size(), symbols.data(), int32_t(count), addresses.data(), error,
                         int32_t(sizeof error));
  if (!package->linked) return Fail(error);
  std::map<int16_t, NativeMethod> methods;
  for (uint32_t i = 0; i < count; ++i)
    methods[numbers[i]] = {reinterpret_cast<CompiledMethodEntry>(addresses[i]), declared[i]};
  if (methods.empty()) return 0;
  package->methods = std::move(methods);
  State().compiledPackage = std::move(package);
  State().compiledLoadError.clear();
  VEngine::ReadEnvironment();
  return 0;
}

void ReleaseCompiledCode() {
  if (!State().compiledPackage) return;
  State().compiledPackage.reset();
  VEngine::ReadEnvironment();
}

bool CompiledCodeLoaded() { return State().compiledPackage != nullptr; }
int32_t CompiledMethodCount() {
  return State().compiledPackage ? int32_t(State().compiledPackage->methods.size()) : 0;
}
const std::string& CompiledCodeLoadError() { return State().compiledLoadError; }

uint32_t CompiledNameHash(const unsigned char* name) {
  uint32_t hash = 0;
  for (int i = 1; i <= name[0]; ++i) hash = (hash + name[i]) * 4;
  return hash;
}

CompiledCodeServices CompiledCodeLoaderServices() {
  return {.findCompiledMethod = FindNative, .compiledCodeInUse = InUse, .rangeChecking = RangeChecked};
}
