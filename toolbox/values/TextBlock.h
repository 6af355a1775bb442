// TextBlock: the memory block of a growable text and its length. The block holds the characters
// and a 0 terminator and grows or shrinks to exactly that size on every change of length, so it
// keeps no slack. Locks nest: the block is locked by the first lock and unlocked by the last unlock.
#pragma once

#include <cstdint>

#include "toolbox/values/VMemoryMgr.h"

class TextBlock {
 public:
  TextBlock(int32_t charSize, int32_t initialBytes);
  TextBlock(VBlockRef adopted, int32_t charSize);  // takes the block over
  TextBlock(const TextBlock& other);                // duplicates the block
  TextBlock& operator=(const TextBlock&) = delete;
  ~TextBlock();

  int32_t Length() const { return fLength; }
  bool HasBlock() const { return fBlock != nullptr; }
  // Resizes the block to n characters and the terminator, then writes the terminator.
  bool SetLength(int32_t n);
  // Length 0; with release the block is cut to emptyBytes and a terminator written when it fits.
  void Empty(bool release, int32_t emptyBytes);
  void Terminate();
  void* Lock() const;
  void Unlock() const;
  // Frees the own block and takes a duplicate of the other's block and its length.
  bool CopyFrom(const TextBlock& other);

 private:
  void WriteTerminator();

  VMemoryMgr* fManager;
  VBlockRef fBlock = nullptr;
  int32_t fLength = 0;
  int32_t fCharSize;
  mutable int32_t fLockCount = 0;
  mutable char* fAddress = nullptr;
};
