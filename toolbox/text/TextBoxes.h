// TextBoxes: static styled text (labels, tips, printed text areas) measured, cut with "..." and
// drawn by the same text services that edit text, in one hidden text-edit frame kept for the whole
// program, so that a label wraps and measures exactly as the same text typed into a field. The
// frame is made at toolbox start-up and goes before the rich-edit library at shut-down; without
// it every request leaves its outputs as they were.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VFrameTextEdit;
class VPainter;
class VShape;
class VString;

struct TextBoxRequest {
  VPainter* style = nullptr;  // whose font gives the style; null: the current port's
  const VString* text = nullptr;
  int32_t justification = 0;  // 0 left, 1 centre, 2 right
  const VShape* box = nullptr;
  uint8_t cut = 0;  // cut with "..." when wider than the box
  int32_t* width = nullptr;
  int32_t* height = nullptr;
  uint8_t singleLine = 0;
  uint8_t sizeIsEngineSize = 0;  // otherwise a point size converted to pixels
};

struct TextBoxDrawRequest {
  VPainter* painter = nullptr;  // style source and target; null: the current port
  const VString* text = nullptr;
  int32_t justification = 0;
  int32_t verticalAlignment = 0;  // 1 centre, 2 bottom, other top
  const VShape* box = nullptr;
  uint8_t cut = 0;
  uint8_t printing = 0;
  uint8_t singleLine = 0;
  uint8_t sizeIsEngineSize = 0;
};

struct TextBoxStyle {
  int16_t fontNumber = 0;
  int32_t size = 12;
  TbRGBColor color{0, 0, 0};
  bool bold = false, italic = false, underline = false, strikeout = false;
  bool multiLine = true;  // and word wrap
};

void CreateSharedTextEditFrame();
void DeleteSharedTextEditFrame();
VFrameTextEdit* GetSharedTextEditFrame();

void MeasureTextBox(const TextBoxRequest& request);
void DrawTextBox(const TextBoxDrawRequest& request);
// Any text-edit frame's content into a painter's device context, else the current port's.
void DrawFrameInto(VFrameTextEdit* frame, VPainter* painter, const VShape& box, bool printing);
void GetTextStyle(VPainter* style, int32_t boxHeight, bool singleLine, bool sizeIsEngineSize, TextBoxStyle* out);
// The longest beginning of the text that fits the width with "..." after it, measured in the shared frame.
void FitWithEllipsis(VString& text, int32_t width);
