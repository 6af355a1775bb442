// SwapTokenizedCode: the language's tokenised code walked instruction by instruction by its first
// byte. The length of operation 10 is not settled (it took the length of the one before it), so
// code that holds it counts as damaged.
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/streams/SwapWalker.h"

namespace {

int64_t Even(int64_t n) { return (n + 1) & ~int64_t(1); }

// Constant kinds of operation 2, by the type byte at 2.
enum : uint8_t { kConstString = 0, kConstReal = 1, kConstShort = 4, kConstLong = 9, kConstDate = 11, kConstTime = 25 };

// The length of a length-prefixed string at `at` padded to an even total, or -1 when its length
// byte is outside.
int64_t StringSpan(SwapWalker& w, int64_t at) { return w.Fits(at, 1) ? Even(1 + int64_t(w.Bytes()[at])) : -1; }

// The length of the instruction at `at` with its conversion, or -1 for an instruction that is
// unknown or does not fit.
int64_t Instruction(SwapWalker& w, int64_t at) {
  const uint8_t op = w.Bytes()[at];
  switch (op) {
    case 0:
      return w.Fits(at, 4) ? 4 : -1;
    case 1:
    case 13:
      return w.Fits(at, 4) && w.Short(at + 2) ? 4 : -1;
    case 2: {
      if (!w.Fits(at, 3)) return -1;
      int64_t length;
      switch (w.Bytes()[at + 2]) {
        case kConstString: {
          const int64_t span = StringSpan(w, at + 4);
          if (span < 0) return -1;
          length = 4 + span;
          break;
        }
        case kConstReal: length = 14; break;
        case kConstShort: length = 10; break;
        case kConstLong:
        case kConstDate: length = 8; break;
        case kConstTime: length = 12; break;
        default: return -1;
      }
      if (!w.Fits(at, length)) return -1;
      const uint8_t type = w.Bytes()[at + 2];
      if (type == kConstShort) w.Shorts(at + 4, at + 10);
      if (type == kConstLong || type == kConstDate) w.Long(at + 4);
      return length;
    }
    case 3: {
      if (!w.Fits(at, 8)) return -1;
      const int32_t n = w.Peek16(at + 6);
      if (n < 0 || !w.Fits(at, 8 + 2 * int64_t(n))) return -1;
      w.Shorts(at + 2, at + 8 + 2 * int64_t(n));
      return 8 + 2 * int64_t(n);
    }
    case 9:
    case 11:
    case 26:
    case 35:
    case 22:
    case 36: {
      const int64_t span = StringSpan(w, at + 2);
      if (span < 0 || !w.Fits(at, 2 + span)) return -1;
      if ((op == 22 || op == 36) && (w.Bytes()[at + 2] == 5 || w.Bytes()[at + 2] == 7) && w.Bytes()[at + 3] == 2) {
        if (!w.Fits(at + 4, 4)) return -1;
        w.Shorts(at + 4, at + 8);
      }
      return 2 + span;
    }
    case 23:
    case 27: {
      const int64_t span = StringSpan(w, at + 4);
      if (span < 0 || !w.Fits(at, 4 + span)) return -1;
      return 4 + span;
    }
    case 4: case 5: case 6: case 7: case 8: case 12: case 14: case 15: case 16: case 17: case 18: case 19:
    case 20: case 21: case 24: case 25: case 28: case 29: case 30: case 31: case 32: case 33: case 34:
      return w.Fits(at, 2) ? 2 : -1;
    default:
      return -1;
  }
}

}  // namespace

bool SwapTokenizedCode(uint8_t direction, int32_t byteCount, void* code) {
  SwapWalker w(direction, code, byteCount);
  int64_t at = 0;
  while (at < w.Size()) {
    const int64_t length = Instruction(w, at);
    if (length <= 0) {
      SwapOverrunFlag = true;
      return true;
    }
    at += length;
  }
  return false;
}
