// FormDrawing: the runtime's drawing routines of a form's objects over a painter: static objects
// from their record (shapes with pen and colours, lines, texts, group boxes, matrices, picture
// frames), and the look elements that controls are drawn with (push buttons, check boxes, radio
// buttons, entry areas) in the look the painter is set to. Colour numbers 0 to 7 are the basic
// colours; 1000 (foreground) and 1001 (background) mean none.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/RuntimeObjectRecord.h"
#include "platform/host/HostGdiTypes.h"

class VPainter;

constexpr int16_t kNoForeColor = 1000;
constexpr int16_t kNoBackColor = 1001;
// The size of an object's font when its record gives none.
constexpr int16_t kDefaultFontSize = 12;

// The 24-bit colour of a colour number; false for none.
bool ColorNumberToRGB(int16_t number, COLORREF* color);
// The record's foreground or background colour: the one a method gave, else its colour number's.
bool RecordForeRGB(const RuntimeObjectRecord& record, COLORREF* color);
bool RecordBackRGB(const RuntimeObjectRecord& record, COLORREF* color);
// The painter set to the record's font (the painter's own when it names none), size (12 when it
// has none) and style.
void SetRecordFont(VPainter& painter, const RuntimeObjectRecord& record);
// A font number of 0 or less keeps the painter's font, a size of 0 or less is the default size.
void SetTextFont(VPainter& painter, int16_t font, int16_t size, uint8_t style);
// The height of a line of the painter's font: ascent, descent and leading, at least 1.
int16_t FontLineHeight(VPainter& painter);
void DrawStaticObject(VPainter& painter, const RuntimeObjectRecord& record, const ObjectRect& windowRect);
// The horizontal placing of a text (0 left, 1 centre, 2 right) that an alignment code gives: 9
// right, 11 centre, every other code (0 default, 8 left) left.
int16_t HorizontalOf(int16_t alignment);
// A text in the rectangle with the record's font, size, style, colour and alignment; a disabled
// object's text takes the look's colour of disabled text instead. On one line, cut to the width,
// unless wrapping is asked for.
void DrawRecordText(VPainter& painter, const RuntimeObjectRecord& record, const std::string& text,
                    const ObjectRect& rect, int16_t horizontal, bool disabled = false, bool wrap = false);
// The same in the colour given.
void DrawRecordTextIn(VPainter& painter, const RuntimeObjectRecord& record, const std::string& text,
                      const ObjectRect& rect, int16_t horizontal, COLORREF color, bool wrap = false);
void DrawLookElementIn(VPainter& painter, int32_t element, int32_t state, const std::string& title,
                       const ObjectRect& rect);
void DrawFocusFrame(VPainter& painter, const ObjectRect& rect);
// The states of a Boolean field; a list's line may also be undetermined.
constexpr int32_t kBooleanUndetermined = 0, kBooleanTrue = 1, kBooleanFalse = 2;
// A Boolean field as a check box in the state, titled by its display format; mixed when undetermined.
void DrawBooleanFieldState(VPainter& painter, const RuntimeObjectRecord& record, int32_t state, bool disabled,
                           const ObjectRect& rect);
// A group box's frame with a gap at its top left for its title, which sits across the top line; in
// the record's colour (grey without one), font, size and style.
void DrawTitledFrame(VPainter& painter, const RuntimeObjectRecord& record, const std::string& title,
                     const ObjectRect& rect);
