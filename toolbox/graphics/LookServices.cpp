#include "toolbox/graphics/LookServices.h"

#include "toolbox/graphics/VLookHandler.h"

namespace {

// Without the platform looks every kind has the colours that all looks share, no fonts (the
// painter takes its default one), no metrics, and draws no elements (the painter draws its box).
class SharedColoursLook : public VLookHandler {
 public:
  COLORREF GetColorRef(int32_t index) const override {
    COLORREF color = kNoLookColor;
    SharedLookColor(index, &color);
    return color;
  }
  bool GetFont(HDC, int32_t, VString&, int16_t*, uint8_t*, uint8_t*) const override { return false; }
  int32_t GetMetric(int32_t) const override { return 0; }
};

VLookHandler* NewSharedColoursLook(int32_t) { return new SharedColoursLook; }

}  // namespace

template <>
const LookServices ServiceHook<LookServices>::kStandard = {.makeLookHandler = NewSharedColoursLook};

VLookHandler* MakeLookHandler(int32_t lookKind) { return Installed<LookServices>().makeLookHandler(lookKind); }
