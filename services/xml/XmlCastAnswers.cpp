// XmlCastAnswers: Xerces-C reaches the parts of its DOM nodes (the node, parent and child records) by
// dynamic casts across its class tree, several for every node a parse builds. The runtime answers each
// cast by walking the tree of the node's class and comparing type names as texts, which took a third
// of a large parse. The program takes the runtime's entry point and keeps each answer for the library's
// classes in a table: a cast's answer depends only on the vtables of the object and of its whole
// object, the two types and the runtime's hint, so the same question is answered again by an offset.
// Only casts of objects whose vtables lie in the library are kept (it is never unloaded); every other
// cast, and every first one, goes to the runtime's own walk.
//
// The table's answers hold for the whole run, every thread and every reset: the state record holds it
// through its resets and never frees it. Entries are only ever added (a slot claimed once by a
// compare-and-swap, filled, then marked ready) and never removed, so a reader needs no lock.
#include "services/xml/XmlCastAnswers.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cxxabi.h>

#include "services/xml/XmlState.h"

namespace {

using RuntimeCast = void* (*)(const void*, const abi::__class_type_info*, const abi::__class_type_info*, std::ptrdiff_t);

// A slot is claimed by one writer (empty to writing), filled, then published (ready); a reader looks
// at a slot's fields only once it is ready.
enum : uint32_t { kEmpty, kWriting, kReady };
struct CastAnswer {
  std::atomic<uint32_t> state{kEmpty};
  const void* vtable;       // of the object cast
  const void* wholeVtable;  // of its whole object
  const void* from;
  const void* to;
  std::ptrdiff_t hint;
  std::ptrdiff_t offset;  // from the object to the answer
  bool found;             // false: the cast answers null
};

constexpr unsigned kSlotBits = 12;  // the library's classes and casts need a few hundred
constexpr size_t kSlots = size_t(1) << kSlotBits;
constexpr size_t kProbes = 8;

struct Library {
  RuntimeCast runtime = nullptr;
  uintptr_t begin = 0, end = 0;  // where the parser library is mapped
};

int FindParserLibrary(dl_phdr_info* info, size_t, void* data) {
  if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libxerces-c")) return 0;
  auto* library = static_cast<Library*>(data);
  uintptr_t begin = UINTPTR_MAX, end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    begin = std::min<uintptr_t>(begin, info->dlpi_addr + segment.p_vaddr);
    end = std::max<uintptr_t>(end, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
  }
  if (end > begin) {
    library->begin = begin;
    library->end = end;
  }
  return 1;
}

size_t SlotOf(const void* vtable, const void* from, const void* to, std::ptrdiff_t hint) {
  const uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(vtable)) ^ uint64_t(reinterpret_cast<uintptr_t>(to)) * 31 ^
                       uint64_t(reinterpret_cast<uintptr_t>(from)) * 7 ^ uint64_t(hint);
  return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

}  // namespace

class XmlCastTable {
 public:
  XmlCastTable() { dl_iterate_phdr(FindParserLibrary, &library); }
  void Keep(size_t slot, const void* vtable, const void* wholeVtable, const void* from, const void* to,
            std::ptrdiff_t hint, std::ptrdiff_t offset, bool found);

  Library library{reinterpret_cast<RuntimeCast>(dlsym(RTLD_NEXT, "__dynamic_cast"))};
  CastAnswer answers[kSlots];
  std::atomic<size_t> kept{0};
};

void XmlCastTable::Keep(size_t slot, const void* vtable, const void* wholeVtable, const void* from, const void* to,
                        std::ptrdiff_t hint, std::ptrdiff_t offset, bool found) {
  for (size_t probe = 0; probe < kProbes; ++probe) {
    CastAnswer& a = answers[(slot + probe) & (kSlots - 1)];
    uint32_t empty = kEmpty;
    if (!a.state.compare_exchange_strong(empty, kWriting, std::memory_order_acquire, std::memory_order_relaxed))
      continue;
    a.vtable = vtable;
    a.wholeVtable = wholeVtable;
    a.from = from;
    a.to = to;
    a.hint = hint;
    a.offset = offset;
    a.found = found;
    a.state.store(kReady, std::memory_order_release);
    kept.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  // The neighbourhood is full: this cast keeps going to the runtime.
}

XmlCastTable& XmlCastTableHold::Table() {
  XmlCastTable* table = fTable.load(std::memory_order_acquire);
  if (table) return *table;
  auto* made = new XmlCastTable;
  if (fTable.compare_exchange_strong(table, made, std::memory_order_acq_rel, std::memory_order_acquire)) return *made;
  delete made;  // another thread made it first
  return *table;
}

void XmlCastAnswersInit() { CurrentXmlState().castAnswers.Table(); }

size_t XmlCastAnswersKept() { return CurrentXmlState().castAnswers.Table().kept.load(std::memory_order_relaxed); }

namespace __cxxabiv1 {

// The runtime's entry point for dynamic_cast; the executable's definition comes before the runtime's for
// every library the program loads.
extern "C" __attribute__((visibility("default"))) void* __dynamic_cast(const void* object,
                                                                        const __class_type_info* from,
                                                                        const __class_type_info* to,
                                                                        std::ptrdiff_t hint) {
  XmlCastTable& table = CurrentXmlState().castAnswers.Table();
  // An object's vtable: its address point, the offset to the whole object two words before it.
  const void* const* vtable = *static_cast<const void* const* const*>(object);
  const std::ptrdiff_t toWhole = reinterpret_cast<const std::ptrdiff_t*>(vtable)[-2];
  const void* wholeVtable = *reinterpret_cast<const void* const*>(static_cast<const char*>(object) + toWhole);
  const size_t slot = SlotOf(vtable, from, to, hint);
  for (size_t probe = 0; probe < kProbes; ++probe) {
    const CastAnswer& a = table.answers[(slot + probe) & (kSlots - 1)];
    const uint32_t state = a.state.load(std::memory_order_acquire);
    if (state == kEmpty) break;
    if (state == kReady && a.vtable == vtable && a.wholeVtable == wholeVtable && a.from == from && a.to == to &&
        a.hint == hint)
      return a.found ? const_cast<char*>(static_cast<const char*>(object)) + a.offset : nullptr;
  }
  const Library& library = table.library;
  void* answer = library.runtime(object, from, to, hint);
  const auto at = reinterpret_cast<uintptr_t>(vtable), wholeAt = reinterpret_cast<uintptr_t>(wholeVtable);
  if (at >= library.begin && at < library.end && wholeAt >= library.begin && wholeAt < library.end)
    table.Keep(slot, vtable, wholeVtable, from, to, hint,
               answer ? static_cast<const char*>(answer) - static_cast<const char*>(object) : 0, answer != nullptr);
  return answer;
}

}  // namespace __cxxabiv1
