// ServiceHook: the one form of every hook table, a struct of function pointers through which a lower folder
// reaches a service of a folder built above it. The declaring header states the table's standard (what the
// system does without the later folder) beside the struct:
//     template <> const FooServices ServiceHook<FooServices>::kStandard;
// and its .cpp defines it. Callers read the table in force with Installed<FooServices>(); the owner installs
// its own once, from its Install<Leaf>Hooks(), with InstallHook<FooServices>(table). The one install rule:
// a slot the installed table leaves null takes the standard's, so a caller never finds a null slot that the
// standard fills. Installing an empty table puts the standard back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace service_hook_detail {

// Converts to any slot type, so that a table's slots can be counted by how many of it the table's
// brace initialisation accepts.
struct AnySlot {
  template <typename T>
  constexpr operator T() const noexcept;
};

template <typename Table, typename... Slots>
constexpr std::size_t CountSlots() {
  if constexpr (requires { Table{Slots{}..., AnySlot{}}; }) {
    return CountSlots<Table, Slots..., AnySlot>();
  } else {
    return sizeof...(Slots);
  }
}

}  // namespace service_hook_detail

template <typename Table>
class ServiceHook {
  // The install rule works slot by slot on the table's words: it holds only for a table of pointers,
  // one word each, where a null pointer is the zero word.
  static_assert(std::is_aggregate_v<Table> && std::is_trivially_copyable_v<Table>);
  static_assert(service_hook_detail::CountSlots<Table>() * sizeof(std::uintptr_t) == sizeof(Table),
                "a hook table holds only pointers");

 public:
  // Defined by the table's owner folder, beside the standard routines.
  static const Table kStandard;

  static const Table& Installed() { return fInstalled ? fTable : kStandard; }

  static void Install(const Table& table) {
    constexpr std::size_t kSlots = sizeof(Table) / sizeof(std::uintptr_t);
    std::uintptr_t given[kSlots];
    std::uintptr_t standard[kSlots];
    std::memcpy(given, &table, sizeof given);
    std::memcpy(standard, &kStandard, sizeof standard);
    for (std::size_t n = 0; n < kSlots; ++n)
      if (given[n] == 0) given[n] = standard[n];
    std::memcpy(&fTable, given, sizeof given);
    fInstalled = true;
  }

 private:
  static inline Table fTable{};
  static inline bool fInstalled = false;
};

// The table in force.
template <typename Table>
const Table& Installed() {
  return ServiceHook<Table>::Installed();
}

// Installs a table (its null slots taking the standard's); the table's type is always named at the call, so
// that an install can be found by it.
template <typename Table>
void InstallHook(const std::type_identity_t<Table>& table) {
  ServiceHook<Table>::Install(table);
}
