// MachineState: the pool of stack blocks lives in the system's state (a reset frees it); pages come
// from mmap, so that a protected range faults on any access as the callers rely on.
#include "toolbox/system/MachineState.h"

#include <sys/mman.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbDebug.h"
#include "toolbox/system/InputWrappers.h"
#include "toolbox/system/ScreenBounds.h"
#include "toolbox/system/SystemState.h"

namespace {

// Added to every request, so even a size of 0 asks for a block of 32,000 bytes.
constexpr int32_t kStackExtra = 32000;

// Builds a length-prefixed string for TbDebugStr. The count copied is a single byte, at most 255,
// so the text fits behind it in the 256-byte buffer.
void Report(const char* text) {
  unsigned char message[256];
  message[0] = uint8_t(std::strlen(text));
  std::memcpy(message + 1, text, message[0]);
  TbDebugStr(message);
}

// Expects an upper-cased character. The range starts at 'B' to leave out 'A'; a true result also
// guarantees that c - 'A' is a valid index into the 26 flags.
bool IsMnemonicCandidate(unsigned char c) {
  return c >= 'B' && c <= 'Z' && c != 'E' && c != 'I' && c != 'O' && c != 'U';
}

unsigned char Upper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

size_t PageSize() { return size_t(sysconf(_SC_PAGESIZE)); }

}  // namespace

int32_t GetProcessorType() {
  utsname name {};
  if (uname(&name) != 0) return 0;
  const std::string machine = name.machine;
  if (machine == "x86_64") return 8664;
  if (machine == "i386") return 386;
  if (machine == "i486") return 486;
  if (machine == "i586" || machine == "i686") return 586;
  return 0;
}

TbRect GetScreenRect() {
  // The far edges lie one past the bounds: a height bound of 1079 gives a bottom of 1080.
  return TbRect{0, 0, int16_t(GetScreenHeightBound() + 1), int16_t(GetScreenWidthBound() + 1)};
}

// The mask keeps the two lowest button bits, so a state of 5 reads as 1.
int16_t GetMouseButtons() { return int16_t(DisplayGetButtons() & 3); }

int16_t GetCapsLockState() { return IsCapsLockOnNow() ? 1 : 0; }

void AddButtonMnemonic(unsigned char* title, bool used[26]) {
  const uint8_t length = title[0];
  // A length of 255 is refused because the length byte could not count the added character.
  if (length < 3 || length == 255) return;
  for (uint8_t at = 1; at <= length; ++at) {
    const unsigned char c = Upper(title[at]);
    // The candidate test must come first: it keeps the index into used within 0 to 25.
    if (!IsMnemonicCandidate(c) || used[c - 'A']) continue;
    used[c - 'A'] = true;
    // Shifts the rest of the title, the chosen letter included, one place right. With C already
    // used, "Cancel" finds its n at 3, moves the 4 bytes "ncel" and becomes "Ca&ncel", length 7.
    std::memmove(title + at + 1, title + at, length - at + 1);
    title[at] = '&';
    title[0] = uint8_t(length + 1);
    return;
  }
}

void* AllocateStack(int32_t size) {
  // Rejects sizes whose sum with the extra bytes would overflow 32 bits.
  if (size < 0 || size > INT32_MAX - kStackExtra) return nullptr;
  const int32_t needed = size + kStackExtra;
  std::vector<StackBlock>& blocks = CurrentSystemState().stacks.blocks;
  StackBlock* best = nullptr;
  // Best fit: with free blocks of 40,000 and 33,000 bytes, a size of 500 needs 32,500 and takes
  // the second. Blocks in use have a negative size and so fail the comparison. A reused block
  // keeps its old contents.
  for (StackBlock& block : blocks)
    if (block.size >= needed && (!best || block.size < best->size)) best = &block;
  if (!best) {
    // Growing the vector may move the StackBlock records, but not the byte arrays they own, so
    // addresses handed out earlier stay valid.
    blocks.push_back(StackBlock{std::make_unique<uint8_t[]>(size_t(needed)), needed});
    best = &blocks.back();
  }
  // The sign is the in-use mark; ReleaseStack finds the block by its address and flips the sign
  // back, keeping the memory in the pool.
  best->size = -best->size;
  return best->bytes.get();
}

void ReleaseStack(void* address) {
  for (StackBlock& block : CurrentSystemState().stacks.blocks) {
    if (block.bytes.get() != address) continue;
    if (block.size >= 0)
      Report("The stack was not allocated!");
    else
      block.size = -block.size;
    return;
  }
  Report("This stack does not exist!");
}

void* CommitMemory(size_t size) {
  void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // mmap signals failure with MAP_FAILED, which is not null, so it is translated for callers that
  // test for null.
  return pages == MAP_FAILED ? nullptr : pages;
}

void FreeMemory(void* address, size_t size) {
  if (address) munmap(address, size);
}

void UnprotectMemory(void* address, size_t size) {
  // mprotect needs a page-aligned start, so it is rounded down; the kernel extends the length to a
  // whole page. Every page the range touches becomes read-write, including bytes outside it.
  const uintptr_t first = reinterpret_cast<uintptr_t>(address) & ~(PageSize() - 1);
  const uintptr_t end = reinterpret_cast<uintptr_t>(address) + size;
  if (end > first) mprotect(reinterpret_cast<void*>(first), end - first, PROT_READ | PROT_WRITE);
}

void ProtectMemoryRange(void* start, size_t length) {
  const size_t page = PageSize();
  // Rounds inward, the reverse of UnprotectMemory, so that neighbouring data on partly covered
  // pages stays reachable. With 4096-byte pages, start 0x1100 and length 0x3000 protect 0x2000 to
  // 0x4000; a range holding no whole page changes nothing.
  const uintptr_t from = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(start) + length) & ~(page - 1);
  if (to > from) mprotect(reinterpret_cast<void*>(from), to - from, PROT_NONE);
}
