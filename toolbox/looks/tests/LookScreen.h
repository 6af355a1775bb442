// LookScreen: a window on the headless screen, erased white and made the current port, in which the
// looks' tests draw interface objects; it reads back what they drew and saves the window as a PNG
// in the look-sheets folder beside the test program, for a person to compare the looks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostGdi.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler.h"
#include "toolbox/looks/VI_Manager.h"

class LookScreen : public ::testing::Test {
 protected:
  LookScreen(int16_t width = 320, int16_t height = 200) : fWidth(width), fHeight(height) {}

  void SetUp() override {
    DisplayClearInput();
    TbFlushEvents(kTbEveryEvent, 0);
    TbRect r{30, 10, int16_t(30 + fHeight), int16_t(10 + fWidth)};
    fPrevious = TbGetPort();
    window = TbNewCWindow(nullptr, &r, reinterpret_cast<const unsigned char*>("\x04Look"), true, 0,
                          kTbInFrontOfAll, false, 0);
    ASSERT_NE(window, nullptr);
    TbSetPort(&window->port);
    Erase();
  }
  void TearDown() override {
    TbSetPort(fPrevious);
    TbDisposeWindow(window);
    TbForgetWindowEvents();
    DisplayClearInput();
  }

  void Erase(COLORREF ground = RGB(255, 255, 255)) {
    const TbRGBColor back{uint16_t(GetRValue(ground) * 257), uint16_t(GetGValue(ground) * 257),
                          uint16_t(GetBValue(ground) * 257)};
    TbRGBBackColor(&back);
    TbForeColor(kTbBlackColor);
    TbRect all = window->port.portRect;
    TbEraseRect(&all);
    TbBackColor(kTbWhiteColor);
  }

  // The pixel of the window at (x, y), as a COLORREF.
  COLORREF At(int32_t x, int32_t y) const { return GetPixel(TbGetPortHDCOf(&window->port), x, y); }
  int32_t Count(COLORREF color, const TbRect& r) const {
    int32_t n = 0;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x) n += At(x, y) == color;
    return n;
  }
  // The box of the pixels in r that are not white (all 0 when none).
  TbRect Inked(const TbRect& r) const {
    int32_t l = r.right, t = r.bottom, rr = r.left, b = r.top;
    for (int32_t y = r.top; y < r.bottom; ++y)
      for (int32_t x = r.left; x < r.right; ++x)
        if (At(x, y) != RGB(255, 255, 255)) l = std::min(l, x), t = std::min(t, y), rr = std::max(rr, x + 1), b = std::max(b, y + 1);
    if (rr <= l) return TbRect{0, 0, 0, 0};
    return TbRect{int16_t(t), int16_t(l), int16_t(b), int16_t(rr)};
  }
  // The colours of a row from x to x + count - 1, one letter each from the legend (a colour and
  // its letter, in pairs), '?' for any other.
  std::string Row(int32_t x, int32_t y, int32_t count, std::initializer_list<std::pair<COLORREF, char>> legend) const {
    std::string s;
    for (int32_t i = 0; i < count; ++i) {
      char letter = '?';
      for (const auto& [color, c] : legend)
        if (At(x + i, y) == color) {
          letter = c;
          break;
        }
      s += letter;
    }
    return s;
  }
  std::string Column(int32_t x, int32_t y, int32_t count,
                     std::initializer_list<std::pair<COLORREF, char>> legend) const {
    std::string s;
    for (int32_t i = 0; i < count; ++i) s += Row(x, y + i, 1, legend);
    return s;
  }

  // Writes the window as <name>.png in the look-sheets folder; false when it could not.
  bool Save(const std::string& name) const {
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "look-sheets";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return DisplaySaveWindowPng(TbGetWindowHWND(window), (folder / (name + ".png")).c_str());
  }

  static void Label(int16_t h, int16_t v, const char* text) {
    unsigned char p[256];
    p[0] = uint8_t(std::strlen(text));
    std::memcpy(p + 1, text, p[0]);
    TbForeColor(kTbBlackColor);
    TbTextMode(kTbSrcOr);  // over the sheet's ground, whatever back colour the last object left
    TbMoveTo(h, v);
    TbDrawString(p);
  }

  static VI_Handler* Look(int16_t number) { return gLookManager->GetHandler(number); }

  TbWindowPtr window = nullptr;

 private:
  int16_t fWidth, fHeight;
  TbPort* fPrevious = nullptr;
};

// An interface object of that look kind in r, enabled, in the look's own colours, titled with the
// C string (kept in the object's own buffer).
inline void MakeObject(VIObj& object, int16_t lookKind, uint8_t objectType, const TbRect& r, const char* title) {
  object.data.lookKind = lookKind;
  object.data.foreColor = -1;
  object.data.backColor = -2;
  object.data.objectType = objectType;
  object.data.flags = kIObjEnabled;
  object.SetBounds(r);
  if (title) {
    object.titleBuffer[0] = uint8_t(std::strlen(title));
    std::memcpy(object.titleBuffer + 1, title, object.titleBuffer[0]);
    object.data.title = object.titleBuffer;
  }
}
