// EditorScreen: the tokeniser's fixture with a window on the headless screen that shows a method document
// in an editor view inside a scroller, and the input a user gives it: keys (as key codes of the keyboard)
// and clicks, injected on the screen and delivered by the task's event loop as the program's would be.
#pragma once

#include <memory>
#include <string>

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/tests/TokeniserFixture.h"
#include "platform/display/DisplayPixels.h"
#include "platform/host/HostDrawing.h"
#include "platform/host/HostGdi.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/graphics/VScreenPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/system/tests/PlainTask.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/TaskWindowEvents.h"
#include "toolbox/views/VViewScroller.h"
#include "toolbox/views/VWindow.h"

class EditorScreen : public TokeniserFixture {
 protected:
  // Key codes of the keyboard.
  enum : uint8_t {
    kReturn = 36, kBackspace = 51, kForwardDelete = 117, kLeft = 123, kRight = 124, kDown = 125, kUp = 126,
    kHome = 115, kEnd = 119, kLetterKey = 0, kDigitOne = 18,
  };
  static constexpr int32_t kLeftEdge = 40, kTopEdge = 60, kWidth = 600, kHeight = 400;

  void SetUp() override {
    TokeniserFixture::SetUp();
    SetAlertsAllowed(false);
    DisplayClearInput();
    gVSystem = &fSystem;
    TbFlushEvents(kTbEveryEvent, 0);
    TbForgetWindowEvents();
  }
  void TearDown() override {
    delete fWindow;
    fWindow = nullptr;
    fDocument.reset();
    while (TbWindowPtr w = TbGetWindowList()) TbDisposeWindow(w);
    TbFlushEvents(kTbEveryEvent, 0);
    TbForgetWindowEvents();
    gVSystem = nullptr;
    DisplayClearInput();
    TokeniserFixture::TearDown();
  }

  // The method opened in a shown window, its view holding the focus.
  ME_EditorView& Open(int16_t number) {
    fDocument = std::make_unique<ME_Document>(nullptr, nullptr, false);
    EXPECT_TRUE(fDocument->Load(number));
    fWindow = new VWindow(&fTask, kWindowDocument, true, true, true);
    fWindow->SetPosition(kLeftEdge, kTopEdge, kRedrawLater);
    fWindow->SetSize(kWidth, kHeight, kRedrawLater);
    fWindow->SetVisible(true);
    auto* scroller = new VViewScroller(fWindow, true, true, false);
    scroller->SetSize(kWidth, kHeight, kRedrawNone);
    const VRect whole(0, 0, kWidth - 16, kHeight - 16);
    fView = new ME_EditorView(scroller, &whole, *fDocument);
    scroller->SetScrolledView(fView, true);
    fDocument->Relayout(true, true);
    fView->RequestFocus();
    Deliver();
    return *fView;
  }

  void Deliver() {
    TbEventRecord event{};
    for (int guard = 0; guard < 10000 && TbGetNextEvent(kTbEveryEvent, &event); ++guard) DeliverTaskEvent(&fTask, event);
  }
  void Key(uint8_t character, uint8_t keyCode, uint16_t modifiers = 0) {
    DisplayInjectKeyDown(character, keyCode, modifiers);
    DisplayInjectKeyUp(character, keyCode, modifiers);
    Deliver();
  }
  // Each character typed as a key; "\n" is Return.
  void Type(const std::string& text) {
    for (char c : text) {
      if (c == '\n') Key(13, kReturn);
      else Key(uint8_t(c), kLetterKey);
    }
  }
  // A click at a point of the view's content (scrolled to the top left).
  void Click(int32_t x, int32_t y, uint16_t modifiers = 0) {
    int32_t sx = 0, sy = 0;
    fView->GetScreenPosition(&sx, &sy);
    const DisplayPoint at{.v = int16_t(sy + y), .h = int16_t(sx + x)};
    DisplayInjectMouseDown(at, modifiers);
    DisplayInjectMouseUp(at, modifiers);
    Deliver();
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (int32_t i = 0; i < fDocument->LineCount(); ++i) out.push_back(Shown(ME_PlainText(fDocument->GetLineText(i, false))));
    return out;
  }
  // The plain text of the caret's line before the caret.
  std::string BeforeCaret() const {
    const int32_t line = fDocument->LineOfOffset(fDocument->Selection().start, false);
    const int32_t start = fDocument->Lines()[size_t(line)].start;
    return Shown(ME_PlainText(fDocument->Text().substr(size_t(start), size_t(fDocument->Selection().start - start))));
  }
  // The view's drawing pass into a buffer of its own size (scrolled to the top left).
  void Paint() {
    fCanvas = std::make_unique<VOffscreenPainter>(fView->GetWidth(), fView->GetHeight(), 32);
    fCanvas->EraseRectCoords(0, 0, fView->GetWidth(), fView->GetHeight());
    fView->Draw(*fCanvas);
    fCanvas->FlushAll(false);
  }
  // A pixel of the view as the last Paint drew it.
  COLORREF Pixel(int32_t x, int32_t y) const {
    GdiFlush();
    const int32_t stride = fView->GetWidth() * 4;
    const auto* row = static_cast<const uint8_t*>(fCanvas->GetBits()) + size_t(y) * size_t(stride);
    const uint8_t* pixel = row + size_t(x) * 4;
    return RGB(pixel[2], pixel[1], pixel[0]);
  }

  VSystem fSystem;
  PlainTask fTask;
  std::unique_ptr<ME_Document> fDocument;
  std::unique_ptr<VOffscreenPainter> fCanvas;
  VWindow* fWindow = nullptr;
  ME_EditorView* fView = nullptr;
};
