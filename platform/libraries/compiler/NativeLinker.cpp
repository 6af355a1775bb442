// NativeLinker: "Q9 Native Code.dll", the compiled package linked into executable memory through
// LLVM's ORC JIT. The object reaches the program only through its table of services; of the
// process's own symbols it may bind only the few routines of the C library that the code generator
// calls (memcpy, floor and the like): any other name it asks for leaves it unlinked.
#include <llvm/ExecutionEngine/Orc/ExecutionUtils.h>
#include <llvm/ExecutionEngine/Orc/LLJIT.h>
#include <llvm/Object/ELFObjectFile.h>
#include <llvm/Object/ObjectFile.h>
#include <llvm/Support/MemoryBuffer.h>
#include <llvm/Support/TargetSelect.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/host/CompilerLibraryInterface.h"

namespace {

void* Refuse(const std::string& why, char* error, int32_t size) {
  if (error && size > 0) {
    const size_t n = why.size() < size_t(size - 1) ? why.size() : size_t(size - 1);
    std::memcpy(error, why.data(), n);
    error[n] = 0;
  }
  return nullptr;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* Q9NativeLink(const void* object, uint64_t size,
                                                                     const char* const* symbols, int32_t count,
                                                                     void** addresses, char* error, int32_t errorSize) {
  llvm::InitializeNativeTarget();
  llvm::InitializeNativeTargetAsmPrinter();
  auto built = llvm::orc::LLJITBuilder().create();
  if (!built) return Refuse(llvm::toString(built.takeError()), error, errorSize);
  std::unique_ptr<llvm::orc::LLJIT> jit = std::move(*built);
  auto process = llvm::orc::DynamicLibrarySearchGenerator::GetForCurrentProcess(
      jit->getDataLayout().getGlobalPrefix(), [](const llvm::orc::SymbolStringPtr& name) {
        static const char* const kAllowed[] = {"memcpy", "memmove", "memset", "floor", "ceil", "rint", "trunc",
                                               "fabs", "pow", "fmod", "sqrt", "fmin", "fmax"};
        for (const char* allowed : kAllowed)
          if (*name == allowed) return true;
        return false;
      });
  if (!process) return Refuse(llvm::toString(process.takeError()), error, errorSize);
  jit->getMainJITDylib().addGenerator(std::move(*process));
  auto buffer = llvm::MemoryBuffer::getMemBufferCopy(llvm::StringRef(static_cast<const char*>(object), size_t(size)),
                                                     "q9methods");
  if (auto added = jit->addObjectFile(std::move(buffer))) return Refuse(llvm::toString(std::move(added)), error, errorSize);
  for (int32_t i = 0; i < count; ++i) {
    auto symbol = jit->lookup(symbols[i]);
    if (!symbol) return Refuse(llvm::toString(symbol.takeError()), error, errorSize);
    addresses[i] = reinterpret_cast<void*>(symbol->getAddress());
  }
  return jit.release();
}

extern "C" __attribute__((visibility("default"))) void Q9NativeRelease(void* package) {
  delete static_cast<llvm::orc::LLJIT*>(package);
}

// The object's own symbol table gives where each method's functions lie; the program adds the
// section's place once its entry is linked.
extern "C" __attribute__((visibility("default"))) int32_t Q9NativeExtents(const void* object, uint64_t size,
                                                                         NativeExtent* extents, int32_t capacity) {
  auto file = llvm::object::ObjectFile::createObjectFile(
      llvm::MemoryBufferRef(llvm::StringRef(static_cast<const char*>(object), size_t(size)), "q9methods"));
  if (!file) {
    llvm::consumeError(file.takeError());
    return -1;
  }
  const llvm::object::ObjectFile& o = **file;
  int32_t count = 0;
  for (const llvm::object::SymbolRef& symbol : o.symbols()) {
    if (count >= capacity) break;
    auto name = symbol.getName();
    auto section = symbol.getSection();
    auto value = symbol.getValue();
    if (!name || !section || !value || *section == o.section_end()) {
      if (!name) llvm::consumeError(name.takeError());
      if (!section) llvm::consumeError(section.takeError());
      if (!value) llvm::consumeError(value.takeError());
      continue;
    }
    const llvm::StringRef n = *name;
    const bool entry = n.startswith("q9m");
    if (!entry && !n.startswith("q9t")) continue;
    int32_t number = 0;
    if (n.drop_front(3).getAsInteger(10, number) || number <= 0 || number > 32767) continue;
    const uint64_t bytes = o.isELF() ? llvm::object::ELFSymbolRef(symbol).getSize() : 0;
    extents[count++] = {(*section)->getIndex(), *value, bytes, int16_t(number), uint8_t(entry ? 1 : 0), {}};
  }
  return count;
}
