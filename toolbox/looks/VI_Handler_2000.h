// VI_Handler_2000: the Windows 2000 look of form objects: flat button-face surfaces with one- and
// two-pixel 3D edges in the system's colours, check boxes and radio buttons from colour icons,
// scroll bars through the system's frame controls, gradient group headers through the blending
// library's GradientFill (bound by name; without it the headers keep their edges alone). The
// Windows XP look derives from it and draws like it while the application is not themed.
#pragma once

#include <cstdint>

#include "platform/host/HostGradients.h"
#include "platform/host/HostLibraries.h"
#include "toolbox/looks/VI_Handler.h"

class VI_Handler_2000 : public VI_Handler {
 public:
  VI_Handler_2000();
  ~VI_Handler_2000() override;

  void Initialize() override;
  void Terminate() override;
  void GetTextRect(VIObj& object, TbRect& out) override;
  void PrepareObject(VIObj& object) override;
  bool IsTransparent(VIObj& object) override;
  bool HasBevelMenu(VIObj& object) override;
  void DrawPlaceholder(VIObj& object) override;
  void DrawPushButton(VIObj& object) override;
  void DrawCheckBox(VIObj& object) override;
  void DrawPlainObject(VIObj& object) override;
  void DrawRectangle(VIObj& object) override;
  void DrawRoundRect(VIObj& object) override;
  void DrawThermometer(VIObj& object) override;
  void DrawRuler(VIObj& object) override;
  void DrawButtonGrid(VIObj& object) override;
  void DrawPopupMenu(VIObj& object) override;
  void DrawGroupBox(VIObj& object) override;
  void DrawPressedEdge(VIObj& object) override;
  void DrawDial(VIObj& object) override;
  void DrawLine(VIObj& object) override;
  void DrawOval(VIObj& object) override;
  void DrawSplitter(VIObj& object) override;
  void DrawScrollBar(VIObj& object) override;
  bool GetLookColor(int32_t code, TbRGBColor& out) override;
  int16_t GetObjectLook(VIObj& object) override;
  TbRect& GetBevelContentRect(TbRect& out, VIObj& object, VI_BevelInfoBlock& block) override;
  void DrawBevelArrow(VIObj& object, const TbRect& rect, int16_t state, bool enabled, int16_t style) override;
  void DrawBevelFrame(VIObj& object, const TbRect& rect, int16_t state, bool enabled, int16_t style,
                      int16_t arrowKind) override;
  bool SetBevelTextColor(VIObj& object, int16_t state, bool enabled, int16_t style) override;

  // The text frame of multi-line titles, made at the first need.
  void EnsureTextFrame();
  // The frame takes the text, the rectangle, the port's fore colour and font, and wraps.
  void SetTitleText(const unsigned char* text, const TbRect& rect);
  void MeasureTitle(VIObj& object, int16_t* width, int16_t* height);
  void DrawTitleText(VIObj& object, const TbRect& rect, bool printing);

  bool HasGradientFill() const { return fGradientFill != nullptr; }

 protected:
  // Unfilled one-pixel frames and lines of the 2000 look's bevels, in the port's colours.
  void DrawCheckGlyph(VIObj& object, const TbRect& glyph, int16_t icon);
  void DrawGroupHeader(VIObj& object, const TbRect& rect, int16_t state);

 private:
  HMODULE fImageLibrary = nullptr;
  GradientFillProc fGradientFill = nullptr;
};

// Drawings the Windows 3.11 look shares with this one: button grids with their pressed cell,
// pressed edges, ovals shaded on their upper-left and lower-right halves (border styles 3 raised
// and 4 sunken), and lines with the port's pen, dotted or plain.
void DrawBevelledButtonGrid(VI_Handler& look, VIObj& object);
void DrawBevelledPressedEdge(VIObj& object);
void DrawShadedOval(VIObj& object, int16_t look);
void DrawPenLine(VIObj& object, bool dotted);
// A thermometer's value as blocks of 6 pixels every 9, 2 pixels in from the block's sides, in the
// black pattern of the port's fore colour.
void FillThermometerBlocks(const VI_ThermoRulerInfo& info);
// A colour icon of the framework: its size (0 x 0 when absent), and drawn with its top-left there.
void DialogIconSize(int16_t number, int16_t* width, int16_t* height);
void DrawDialogIconAt(int16_t number, int16_t left, int16_t top);

// Colour-icon numbers of the look's glyphs: check boxes 130 to 133 (off, on, pressed off, pressed
// on), radio buttons 134 to 137, and the thumbs of sliders.
enum : int16_t {
  kCheckGlyphIcons = 130,
  kRadioGlyphOffset = 4,
  kHorizontalThumbIcon = 819,
  kVerticalThumbIcon = 821,
};
