// TbTextEdit: the layer's text-edit records: a text of at most 32,767 Macintosh-set characters,
// kept in a handle of the record's own, the rectangle it is laid out in and the one it shows
// through, and a selection. A plain record (TbTENew) has one text style for the whole text; a
// styled record (TbTEStyleNew) keeps style runs (font, face, size, colour) and the style the next
// typed character takes. A new record takes the current port's text settings (font 0, 12 points,
// plain without a port) and an empty selection at 0.
//
// Lines are laid out with Pango: each line ends where a word no longer fits the destination's width
// or after a return (13). The line starts, the line heights and the selection's rectangle are those
// of the last layout (TbTECalText, or any change of text or style). Points and rectangles are in the
// local coordinates of the record's port; the destination rectangle's top-left is where the first
// line starts, so moving it scrolls the text.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTypes.h"

struct TbTERecord;
using TbTEHandle = TbTERecord*;

constexpr int32_t kTbTEMaxText = 32767;

struct TbTextStyle {
  int16_t font = 0;
  int16_t size = 12;
  uint8_t face = 0;
  TbRGBColor color{0, 0, 0};
};

// What TbTESetStyle changes and what TbTEContinuousStyle asks.
enum : int16_t {
  kTbTEFont = 1,
  kTbTEFace = 2,
  kTbTESize = 4,
  kTbTEColor = 8,
  kTbTEAllStyle = 15,
  kTbTEToggleFace = 32,  // with kTbTEFace: a face bit every selected character has goes, else it comes
};

// Alignments.
enum : int16_t {
  kTbTEFlushDefault = 0,
  kTbTECenter = 1,
  kTbTEFlushRight = -1,
  kTbTEFlushLeft = -2,
  kTbTEJustified = 3,
};

struct TbTELayout;

// Called while a click's button is held, after each move of the mouse; false ends the click.
using TbTEClickLoopProc = bool (*)(TbTEHandle te, void* data);

struct TbTERecord {
  TbRect destRect{};
  TbRect viewRect{};
  TbRect selRect{};        // the caret's or the selection's first line, in the port
  int32_t selStart = 0;
  int32_t selEnd = 0;
  int32_t teLength = 0;
  int32_t nLines = 0;
  std::vector<int32_t> lineStarts;  // nLines + 1 entries, the last the text length
  TbPort* inPort = nullptr;         // where TbTEUpdate draws and clicks are read
  int16_t just = kTbTEFlushDefault;
  bool active = false;
  bool caretShown = false;
  bool autoView = false;
  TbTEClickLoopProc clickLoop = nullptr;
  void* clickLoopData = nullptr;
  uint32_t caretTicks = 0;
  // Internal.
  bool styled = false;
  TbHandle text = nullptr;
  struct Run {
    int32_t start;
    TbTextStyle style;
  };
  std::vector<Run> runs;  // never empty; the first starts at 0
  TbTextStyle nullStyle;  // what the next typed character takes
  bool nullStyleSet = false;
  int32_t anchor = 0;     // the fixed edge of a click's selection
  int32_t clickOffset = -1;  // where and when the last press was, for a second one on a word
  uint32_t clickTicks = 0;
  std::unique_ptr<TbTELayout> layout;
  bool layoutStale = true;
  TbTERecord();
  ~TbTERecord();
};

// Null when memory is short.
TbTEHandle TbTENew(const TbRect* destination, const TbRect* view);
TbTEHandle TbTEStyleNew(const TbRect* destination, const TbRect* view);
void TbTEDispose(TbTEHandle te);

// The selection is replaced by the text; what does not fit below the limit is left out, and the
// caret stands after what was inserted. A styled record gives it the style of the replaced text's
// first character (or the style set at the caret).
void TbTEInsert(const void* text, int32_t length, TbTEHandle te);
// The same with a style scrap for the inserted characters (positions from the text's start).
void TbTEStyleInsert(const void* text, int32_t length, TbHandle styles, TbTEHandle te);
// The whole text replaced, the caret at its end.
void TbTESetText(const void* text, int32_t length, TbTEHandle te);
// Positions are clipped to the text.
void TbTESetSelect(int32_t start, int32_t end, TbTEHandle te);
void TbTEGetSelect(TbTEHandle te, int32_t* start, int32_t* end);
void TbTEDelete(TbTEHandle te);  // the selected characters

// The record's own handle of the characters (valid until the next change) and their count.
TbHandle TbTEGetText(TbTEHandle te);
int32_t TbTEGetTextLength(TbTEHandle te);

// A plain record's one style, or on a styled record the selection's (at a caret: the style the next
// typed character takes).
void TbTESetStyle(int16_t mode, const TbTextStyle* style, TbTEHandle te);
void TbTESetStyle(int16_t mode, const TbTextStyle* style, bool redraw, TbTEHandle te);
// The style of the selection's first character (of the character before a caret).
void TbTEGetStyle(TbTEHandle te, TbTextStyle* style);
// Which of the asked attributes are the same over the whole selection: the mode comes back with
// only those; the face answered holds the bits every selected character has. True when all are.
bool TbTEContinuousStyle(int16_t* mode, TbTextStyle* style, TbTEHandle te);
// The style scrap of the selection (a 16-bit run count, then 20 bytes a run, big-endian), positions
// from the selection's start; null when memory is short.
TbHandle TbTEGetStyleScrap(TbTEHandle te);
// Applies a style scrap to start..end (positions of the scrap from start); a scrap whose count
// exceeds its bytes is refused.
void TbTEUseStyleScrap(int32_t start, int32_t end, TbHandle scrap, bool redraw, TbTEHandle te);
void TbTESetAlignment(int16_t just, TbTEHandle te);
void TbTEGetRects(TbTEHandle te, TbRect* destination, TbRect* view);

// Layout, measuring and drawing.
void TbTECalText(TbTEHandle te);
// Pixels from the top of line first to the bottom of line last (lines count from 1).
int32_t TbTEGetHeight(int32_t last, int32_t first, TbTEHandle te);
// The character offset nearest a point of the port.
int32_t TbTEGetOffset(TbPoint point, TbTEHandle te);
// Where the character at offset starts: its left edge on the bottom of its line.
TbPoint TbTEGetPoint(int32_t offset, TbTEHandle te);
// The caret position before (forward false) or after offset.
int32_t TbTEGetCaretPosition(int32_t offset, bool forward, TbTEHandle te);
// Draws the lines crossing rect (of the port) into the current port, inside the view rectangle:
// the selection highlighted and the caret shown while the record is active.
void TbTEUpdate(const TbRect* rect, TbTEHandle te);
void TbTEActivate(TbTEHandle te);
void TbTEDeactivate(TbTEHandle te);
// Blinks the caret of an active record; true when it changed and wants drawing.
bool TbTEIdle(TbTEHandle te);

// Editing. Key characters: 8 deletes backwards, 28 to 31 move the caret (left, right, up, down),
// every other byte is typed.
void TbTEKey(uint8_t key, TbTEHandle te);
void TbTECut(TbTEHandle te);
void TbTECopy(TbTEHandle te);
void TbTEPaste(TbTEHandle te);       // the clipboard's text, in the style at the selection
void TbTEStylePaste(TbTEHandle te);  // with the clipboard's style scrap when it has one

// A press at point (of the port), extending the selection with extend; follows the mouse while the
// button is held, calling the click loop after each step; a second press soon at the same place
// selects a word.
void TbTEClick(TbPoint point, bool extend, TbTEHandle te);
void TbTESetClickLoop(TbTEClickLoopProc loop, void* data, TbTEHandle te);

// Scrolling: with automatic view on, TbTESelView brings the selection's active edge into the view
// rectangle by moving the destination rectangle; TbTEScroll moves it by dh, dv.
void TbTEAutoView(bool on, TbTEHandle te);
void TbTESelView(TbTEHandle te);
void TbTEScroll(int16_t dh, int16_t dv, TbTEHandle te);
