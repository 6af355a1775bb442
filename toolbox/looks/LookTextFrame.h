// LookTextFrame: the frame in which a look lays out a title over several lines: its text, place,
// font and colour, and the option bits of a text frame (1 lines wrapped in the frame's width, 256
// right-to-left, aligned on the right; 0x80000 kept for the text editors). It measures and draws
// through the text drawer (LookTextServices).
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

class VString;

enum : uint32_t {
  kTextFrameWraps = 0x1,
  kTextFrameRightToLeft = 0x100,
  kTextFrameGrows = 0x80000,
};

class LookTextFrame {
 public:
  LookTextFrame() = default;
  virtual ~LookTextFrame() = default;
  LookTextFrame(const LookTextFrame&) = delete;
  LookTextFrame& operator=(const LookTextFrame&) = delete;

  void SetText(const VString& text);
  void SetText(const unsigned char* macText);  // length-prefixed, Macintosh characters
  void SetPosition(int16_t left, int16_t top);
  void SetSize(int16_t width, int16_t height);
  // The font number, size and style bits (1 bold, 2 italic, 4 underline, 8 outline).
  void SetFont(int16_t font, int16_t size, uint8_t style);
  void SetTextColor(const TbRGBColor& color);
  void SetOption(uint32_t option, bool on);
  bool HasOption(uint32_t option) const { return (fOptions & option) != 0; }

  void Measure(int32_t* width, int32_t* height) const;
  // Into the current port, in the frame's font and colour; the port's own are put back.
  void Draw(bool printing) const;

  const TbRect& GetRect() const { return fRect; }

 private:
  std::u16string fText;
  TbRect fRect{};
  int16_t fFont = 0;
  int16_t fSize = 12;
  uint8_t fStyle = 0;
  TbRGBColor fColor{0, 0, 0};
  uint32_t fOptions = 0;
};
