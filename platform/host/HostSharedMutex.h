// HostSharedMutex: the mutex that guards a named shared block across programs, and the list of the
// processes that hold the block. It is a robust process-shared mutex in a POSIX shared-memory object
// of its own ("/q9_" before the block's name and "_mx"): a holder that dies while it owns the mutex
// leaves it abandoned, and the next wait obtains it. The block disappears, as a system object whose
// last handle closes, when its last living holder leaves; holders that died are dropped whenever
// the list is looked at.
#pragma once

#include <cstdint>
#include <string>

struct HostSharedMutexBlock;

class HostSharedMutex {
 public:
  HostSharedMutex() = default;
  HostSharedMutex(const HostSharedMutex&) = delete;
  HostSharedMutex& operator=(const HostSharedMutex&) = delete;
  ~HostSharedMutex();

  // Creates the mutex of that block name, or opens it when it exists; false when neither can be done
  // (or an object of that name is not such a mutex).
  bool CreateOrOpen(const char* name);
  void Close();
  bool IsOpen() const { return fBlock != nullptr; }

  // True when obtained (also from a holder that died owning it) within the milliseconds.
  bool Wait(int32_t milliseconds);
  void Release();

  // The block's holders, each call made while the mutex is held: the living ones counted (those
  // that died dropped), this instance added (false when the list is full) or taken away.
  int LivingHolders();
  bool AddHolder();
  void RemoveHolder();
  // Removes the mutex's name; those that have it open keep it.
  static void Unlink(const char* name);

  static std::string SystemName(const char* name);

 private:
  HostSharedMutexBlock* fBlock = nullptr;
};
