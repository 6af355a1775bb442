/*
 * Keeps the length, terminator and lock count of a text in step with its memory block. SetLength
 * and CopyFrom obtain their memory before they touch the length, so a failure leaves the old
 * length standing. The manager sees one lock however deeply the Lock calls nest.
 */
#include "toolbox/values/TextBlock.h"

#include <cstdint>
#include <cstring>

#include "toolbox/values/ValuesState.h"

namespace {
// What a text without a block shows: no characters, a terminator.
}  // namespace

TextBlock::TextBlock(int32_t charSize, int32_t initialBytes)
    : fManager(ManagerOrDefault(nullptr)), fCharSize(charSize) {
  if (fManager) fBlock = fManager->NewClearedBlock(initialBytes, 0);
}

TextBlock::TextBlock(VBlockRef adopted, int32_t charSize)
    : fManager(ManagerOrDefault(nullptr)), fBlock(adopted), fCharSize(charSize) {
  if (!fBlock || !fManager) return;
  // The block ends with two 0 characters; a block too small for them holds no text.
  int32_t n = fManager->GetBlockSize(fBlock) / charSize - 2;
  // With 2-byte characters a block of 10 bytes holds 10 / 2 - 2 = 3 characters; one of 2 bytes
  // gives -1, taken as 0.
  fLength = n > 0 ? n : 0;
}

TextBlock::TextBlock(const TextBlock& other)
    : fManager(other.fManager), fLength(other.fLength), fCharSize(other.fCharSize) {
  if (other.fBlock && fManager) fBlock = fManager->DuplicateBlock(other.fBlock);
  if (!fBlock) fLength = 0;
}

TextBlock::~TextBlock() {
  if (!fBlock) return;
  if (fLockCount > 0) fManager->UnlockBlock(fBlock);
  fManager->DisposeBlock(fBlock);
}

bool TextBlock::SetLength(int32_t n) {
  // The upper bound keeps (n + 1) * fCharSize within int32_t.
  if (n < 0 || !fManager || n >= INT32_MAX / fCharSize) return false;
  int32_t bytes = (n + 1) * fCharSize;
  if (!fBlock) {
    fBlock = fManager->NewBlock(bytes, 0);
    if (!fBlock) return false;
  } else if (!fManager->SetBlockSize(fBlock, bytes)) {
    return false;
  }
  fLength = n;
  WriteTerminator();
  return true;
}

// Without release only the length falls to 0: the bytes and the old terminator stay as they are
// until SetLength or Terminate writes a new one.
void TextBlock::Empty(bool release, int32_t emptyBytes) {
  fLength = 0;
  if (!release || !fBlock) return;
  fManager->SetBlockSize(fBlock, emptyBytes);
  if (fManager->GetBlockSize(fBlock) >= fCharSize) WriteTerminator();
}

void TextBlock::Terminate() {
  if (!fBlock) return;
  if (fManager->GetBlockSize(fBlock) < (fLength + 1) * fCharSize &&
      !fManager->SetBlockSize(fBlock, (fLength + 1) * fCharSize)) {
    return;
  }
  WriteTerminator();
}

void TextBlock::WriteTerminator() {
  char* p = static_cast<char*>(Lock());
  std::memset(p + fLength * fCharSize, 0, size_t(fCharSize));
  Unlock();
}

void* TextBlock::Lock() const {
  // A text without a block takes no lock and counts none, and its Unlock returns at once to match.
  if (!fBlock) return CurrentValuesState().noChars;
  if (fLockCount++ == 0) fAddress = fManager->LockBlock(fBlock);
  return fAddress;
}

void TextBlock::Unlock() const {
  if (!fBlock || fLockCount == 0) return;
  if (--fLockCount == 0) fManager->UnlockBlock(fBlock);
}

bool TextBlock::CopyFrom(const TextBlock& other) {
  if (&other == this) return true;
  VBlockRef copy = other.fBlock ? fManager->DuplicateBlock(other.fBlock) : nullptr;
  if (other.fBlock && !copy) return false;
  if (fBlock) {
    if (fLockCount > 0) fManager->UnlockBlock(fBlock);
    fManager->DisposeBlock(fBlock);
  }
  fBlock = copy;
  // Locks taken before the copy end with the old block: addresses from Lock no longer hold, and
  // Unlock does nothing while the count is 0.
  fLockCount = 0;
  fLength = fBlock ? other.fLength : 0;
  return true;
}
