// CompiledCodeLoader: the package read, checked and linked. The directory is bounded by the
// resource's size before any entry is read; the object is handed to the JIT's linker, which
// relocates it into memory of its own (the stored bytes are never changed), and each method's entry
// symbol is looked up once. The package lives in CallBackState.
#include "language/callback/CompiledCodeLoader.h"

#include <llvm/ExecutionEngine/Orc/ExecutionUtils.h>
#include <llvm/ExecutionEngine/Orc/LLJIT.h>
#include <llvm/Support/MemoryBuffer.h>
#include <llvm/Support/TargetSelect.h>

#include <cstring>
#include <map>
#include <memory>

#include "language/callback/CallBackState.h"
#include "language/core/CompiledCodeServices.h"
#include "platform/host/CompilerLibraryInterface.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/VEngine.h"

struct NativeMethod {
  CompiledMethodEntry entry;
  int16_t declared;
};

struct CompiledPackage {
  std::unique_ptr<llvm::orc::LLJIT> jit;
  std::map<int16_t, NativeMethod> methods;
};

namespace {

CallBackState& State() { return TheCallBackState(); }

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
  const std::vector<uint8_t> object = ResourceBytes(kNativeCodeType, kNativeObjectId);
  if (object.empty()) return Fail("the native code is missing");
  llvm::InitializeNativeTarget();
  llvm::InitializeNativeTargetAsmPrinter();
  auto jit = llvm::orc::LLJITBuilder().create();
  if (!jit) return Fail(llvm::toString(jit.takeError()));
  package->jit = std::move(*jit);
  // The native code reaches the program only through its table; the few routines of the C library
  // that LLVM's code generator may call (memcpy, floor) come from the process.
  auto process = llvm::orc::DynamicLibrarySearchGenerator::GetForCurrentProcess(package->jit->getDataLayout().getGlobalPrefix());
  if (!process) return Fail(llvm::toString(process.takeError()));
  package->jit->getMainJITDylib().addGenerator(std::move(*process));
  auto buffer = llvm::MemoryBuffer::getMemBufferCopy(
      llvm::StringRef(reinterpret_cast<const char*>(object.data()), object.size()), "q9methods");
  if (auto added = package->jit->addObjectFile(std::move(buffer))) return Fail(llvm::toString(std::move(added)));
  std::map<int16_t, NativeMethod> methods;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = directory.data() + kNativeDirectoryHead + size_t(i) * kNativeDirectoryEntry;
    const int16_t number = int16_t(BigEndian(e, 2));
    auto symbol = package->jit->lookup("q9m" + std::to_string(number));
    if (!symbol) return Fail(llvm::toString(symbol.takeError()));
    methods[number] = {reinterpret_cast<CompiledMethodEntry>(symbol->getAddress()), int16_t(e[2])};
  }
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

CompiledCodeServices CompiledCodeLoaderServices() { return {.findCompiledMethod = FindNative, .compiledCodeInUse = InUse}; }
