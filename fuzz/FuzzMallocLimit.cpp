#include "fuzz/FuzzMallocLimit.h"

#include <atomic>
#include <cstdlib>

// g++ tells of the address sanitizer by a macro, clang by a feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q9_FUZZ_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define Q9_FUZZ_ADDRESS_SANITIZER 1
#endif

#if !defined(Q9_FUZZ_ADDRESS_SANITIZER)

// glibc's own allocator, under the names it exports for programs that wrap it.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);

namespace {

std::atomic<size_t> gLimit{0};
std::atomic<void (*)(size_t)> gOnExceeded{nullptr};

void Check(size_t size) {
  const size_t limit = gLimit.load(std::memory_order_relaxed);
  if (limit != 0 && size > limit) gOnExceeded.load()(size);
}

}  // namespace

// The program's allocation calls: operator new and the libraries come through them too.
extern "C" void* malloc(size_t size) {
  Check(size);
  return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  Check(count * size);
  return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) {
  Check(size);
  return __libc_realloc(block, size);
}

void SetFuzzMallocLimit(size_t bytes, void (*onExceeded)(size_t size)) {
  gOnExceeded.store(onExceeded);
  gLimit.store(bytes);
}

#else

void SetFuzzMallocLimit(size_t, void (*)(size_t)) {}

#endif
