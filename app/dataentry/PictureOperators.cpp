/*
 * Works out the answer of a picture operator into a result the caller supplies, leaving the
 * operands as they are. Both entry points settle empty operands first and then choose by the
 * operator's code. A move duplicates the picture's handle and edits only the trailer of the copy;
 * scaling and combining end in an error report and an empty picture. The return value does not
 * tell success from failure: a copy that ran out of memory also answers kOperatorDone.
 */
#include "app/dataentry/PictureOperators.h"

#include <cmath>

#include "forms/runtime/PictureTrailers.h"
#include "language/core/BinaryOperators.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kPictureMemoryMessage = 54;
constexpr int16_t kNoMemory = -108;

enum : uint8_t {
  kMoveRight = 0,
  kMoveLeft = 1,
  kMoveDown = 2,
  kScale = 3,
  kExclusiveOr = 8,
  kOr = 9,
  kScaleWidth = 14,
  kScaleHeight = 15,
};

bool IsEmpty(const LangValue& picture) {
  return !picture.sized.handle || picture.sized.size <= 0 || !*picture.sized.handle ||
         TbGetHandleSize(picture.sized.handle) == 0;
}

void Empty(LangValue& result) {
  result.tag = kLangPicture;
  result.sized = LangSizedPayload{0, nullptr};
}

// The result is emptied first, so a failed duplication leaves a valid empty picture beside the
// error report.
bool CopyOf(const LangValue& picture, LangValue& result) {
  Empty(result);
  if (IsEmpty(picture)) return true;
  TbHandle copy = nullptr;
  DuplicateMemHandle(picture.sized.handle, &copy);
  if (!copy) {
    ReportError(kPictureMemoryMessage, LastMemError ? LastMemError : kNoMemory);
    return false;
  }
  result.sized = LangSizedPayload{TbGetHandleSize(copy), copy};
  return true;
}

// Under the default rounding mode halves go to the even neighbour (2.5 gives 2, 3.5 gives 4);
// 40000 is held at 32767 before the narrowing.
int16_t RoundedOffset(double number) {
  double r = std::nearbyint(number);
  return int16_t(r > 32767 ? 32767 : r < -32768 ? -32768 : r);
}

// A new picture recorded by drawing: not available until the porting layer records pictures.
int16_t RecordingFailed(LangValue& result) {
  Empty(result);
  ReportError(kPictureMemoryMessage, kNoMemory);
  return kOperatorDone;
}

}  // namespace

int16_t ApplyPictureNumberOperator(const LangValue& picture, double number, uint8_t op, LangValue& result) {
  if (IsEmpty(picture)) {
    Empty(result);
    return kOperatorDone;
  }
  switch (op) {
    case kMoveRight:
    case kMoveLeft:
    case kMoveDown: {
      if (!CopyOf(picture, result)) return kOperatorDone;
      PictureTrailer trailer;
      bool had = ReadPictureTrailer(result.sized.handle, &trailer);
      int16_t by = RoundedOffset(number);
      if (op == kMoveRight) trailer.horizontal = int16_t(trailer.horizontal + by);
      if (op == kMoveLeft) trailer.horizontal = int16_t(trailer.horizontal - by);
      if (op == kMoveDown) trailer.vertical = int16_t(trailer.vertical + by);
      if (had) WritePictureTrailer(result.sized.handle, trailer);
      else AppendPictureTrailer(result.sized.handle, trailer);
      // Appending a trailer lengthens the block, so the size kept beside the handle has to be read
      // again.
      result.sized.size = TbGetHandleSize(result.sized.handle);
      return kOperatorDone;
    }
    case kScale:
    case kScaleWidth:
    case kScaleHeight: return RecordingFailed(result);
    default: return kOperatorDone;
  }
}

int16_t ApplyPicturePictureOperator(const LangValue& left, const LangValue& right, uint8_t op, LangValue& result) {
  // This comes before the operator is looked at, so an empty operand answers kOperatorDone
  // whatever the operator. With both empty, the right one is copied and the result is empty.
  if (IsEmpty(left) || IsEmpty(right)) {
    CopyOf(IsEmpty(left) ? right : left, result);
    return kOperatorDone;
  }
  switch (op) {
    case kMoveRight:
    case kMoveDown:
    case kExclusiveOr:
    case kOr: return RecordingFailed(result);
    default: return kOperatorNotForPictures;
  }
}
