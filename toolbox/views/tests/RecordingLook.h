// RecordingLook: a look for the tests that keeps every element drawn (element, state, top, text),
// paints list items one colour a state so that pixels tell the states, gives the window background
// (colour 27) a colour of its own and a drop button 16 pixels wide. RemakeLooks puts it (or any
// look) in place of the program's looks.
#pragma once

#include <string>
#include <vector>

#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/LookElements.h"
#include "toolbox/graphics/LookServices.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/tests/ControlScreen.h"

constexpr COLORREF kRecordedBackground = RGB(9, 99, 199);

inline COLORREF RecordedStateColor(int32_t state) {
  return state == kElementPushed ? RGB(200, 10, 10) : RGB(10, 200, 10);
}

struct DrawnElement {
  int32_t element, state, top;
  std::string text;
};
inline std::vector<DrawnElement> gDrawnElements;

class RecordingLook : public VLookHandler {
 public:
  bool DrawElement(VPainter& painter, int32_t element, int32_t state, int32_t left, int32_t top, int32_t width,
                   int32_t height, const VString* text, const void*) override {
    gDrawnElements.push_back({element, state, top, text ? Utf8Of(*text) : std::string()});
    if (element != kElementListItem) return false;
    painter.SetFillRGB(RecordedStateColor(state));
    painter.FillRectCoords(left, top, width, height);
    return true;
  }
  COLORREF GetColorRef(int32_t index) const override {
    COLORREF color = kNoLookColor;
    if (index == 27) return kRecordedBackground;
    SharedLookColor(index, &color);
    return color;
  }
  bool GetFont(HDC, int32_t, VString&, int16_t*, uint8_t*, uint8_t*) const override { return false; }
  int32_t GetMetric(int32_t number) const override { return number == 8 ? 16 : 0; }
};

inline VLookHandler* MakeRecordingLook(int32_t) { return new RecordingLook; }

inline void RemakeLooks(VLookHandler* (*make)(int32_t)) {
  InstallHook<LookServices>(LookServices{.makeLookHandler = make});
  ShutDownGraphics();
  StartUpGraphics();
}
