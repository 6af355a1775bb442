// IndexLocks: one busy bit per index, held for the time of a whole operation on its tree (a search,
// a change, a build), so that a process that yields in the middle of one (a page read waits for the
// cache writer) never lets another work on the same tree meanwhile.
#pragma once

#include <cstdint>

void IndexLock(int16_t index);
void IndexUnlock(int16_t index);

class IndexLockHolder {
 public:
  explicit IndexLockHolder(int16_t index) : fIndex(index) { IndexLock(index); }
  ~IndexLockHolder() { IndexUnlock(fIndex); }
  IndexLockHolder(const IndexLockHolder&) = delete;
  IndexLockHolder& operator=(const IndexLockHolder&) = delete;

 private:
  int16_t fIndex;
};
