// Layout and drawing of the editor view. Widths are cached in the line records and measured only for the
// lines whose width is unknown; a drawing pass walks the records to the first visible line that reaches
// the clip and stops below it, and draws each run between two style changes with one call, so a long
// method costs no more per keystroke than a short one. The caret and the selection are drawn by the pass.
#include "design/methods/ME_EditorView.h"

#include <algorithm>
#include <cstdio>

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorSettings.h"
#include "design/methods/MethodEditorState.h"
#include "platform/host/HostGdiTypes.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int32_t kGutterMarks = 14;
// Distance from the line numbers to the text of an unindented line. The gutter takes the first 14
// pixels, so with block display 17 are left, where the fold marker sits at 16 to 24.
constexpr int32_t kBlockColumn = 31;
constexpr int32_t kNoBlockColumn = 14;
// Stands for "after the line's text" in the x that RectFromPosition answers. Callers must test for
// it before they calculate with x.
constexpr int32_t kPastLine = 32767;
constexpr int16_t kPlainPattern = 6;  // the fill and line pattern of the colour alone
// Past this many units a line's width is estimated from its count, so that a pasted megabyte line
// is never shaped whole.
constexpr int32_t kMeasuredUnits = 4096;

const ME_Appearance& Appearance() { return TheMethodEditorState().appearance; }

// The style a run's payload names (1 to 14 are the classes 0 to 13 plus one).
void ApplyStyle(VPainter& painter, char16_t payload) {
  // The payload comes from the text itself, so it is clamped before it indexes the styles: 0 gives
  // class 0, and 20 gives class 13.
  const ME_Style& style = Appearance().styles[size_t(std::clamp<int>(payload - 1, 0, 13))];
  painter.SetBold((style.face & 1) != 0);
  painter.SetItalic((style.face & 2) != 0);
  painter.SetUnderline((style.face & 4) != 0);
  painter.SetTextRGB(RGB(style.red, style.green, style.blue));
}

void PlainStyle(VPainter& painter) {
  painter.SetBold(false);
  painter.SetItalic(false);
  painter.SetUnderline(false);
  painter.SetTextRGB(RGB(0, 0, 0));
}

}  // namespace

// Registers the view with the document, which is how Relayout reaches it; the destructor takes it
// out again. The document is held by reference and must outlive the view.
ME_EditorView::ME_EditorView(VFrame* parent, const VShape* shape, ME_Document& document)
    : VScrolledView(parent, shape), fDocument(document) {
  SetEnabled(true);
  SetCursorId(1);
  LoadEditorSettings();
  fDocument.AddView(this);
  UpdateFontMetrics();
}

ME_EditorView::~ME_EditorView() { fDocument.RemoveView(this); }

VFrame* ME_EditorView::Clone(VFrame* newParent, int32_t value) {
  // The new view shares the document, so an edit shows in both. It is built without a shape, and
  // CopyGeometry then gives it its place.
  auto* view = new ME_EditorView(newParent, nullptr, fDocument);
  view->CopyGeometry(newParent, *this, value);
  return view;
}

void ME_EditorView::SetEditorFont(VPainter& painter) const {
  std::string fontName;
  double size = 0;
  GetEditorFont(&fontName, &size);
  VText name;
  name.FromChars(fontName.data(), 0, int32_t(fontName.size()), kCharSetMac);
  painter.SetFontName(name);
  painter.SetFontSize(size, false);
  PlainStyle(painter);
}

void ME_EditorView::UpdateFontMetrics() {
  VPainter* painter = GetPainter();
  // Without a painter the metrics keep their earlier values, at first the defaults in the class.
  if (!painter) return;
  SetEditorFont(*painter);
  fAscent = painter->GetFontAscent();
  // At least 8, so that the loops that add a line height per visible line move on, and the
  // breakpoint dot, 8 pixels high, fits in its line.
  fLineHeight = std::max<int32_t>(painter->GetFontHeight(), 8);
  const char16_t nine = u'9', wide = u'W';
  fDigitWidth = int32_t(painter->MeasureText(&nine, 1, kCharSetUnicode, 1.0) + 0.5);
  fWideWidth = int32_t(painter->MeasureText(&wide, 1, kCharSetUnicode, 1.0) + 0.5);
  ReleasePainter();
}

// Room for the digits of the highest line number, plus 4 pixels. With 250 lines and a digit width
// of 7 it is 3 * 7 + 4 = 25. The text's left edge depends on it, so the text moves right when the
// count reaches 10, 100 and so on.
int32_t ME_EditorView::GetLineNumberWidth() const {
  if (!Appearance().lineNumbers) return 0;
  const int32_t n = fDocument.LineCount();
  if (n <= 9) return fDigitWidth + 4;
  const int32_t digits = n < 100 ? 2 : n < 1000 ? 3 : n <= 9999 ? 4 : n < 100000 ? 5 : 6;
  return fDigitWidth * digits + 4;
}

int32_t ME_EditorView::GetLineLeft(int32_t line) const {
  const int32_t indent = line >= 0 && line < fDocument.LineCount() ? fDocument.Lines()[size_t(line)].indent : 0;
  return GetLineNumberWidth() + indent * Appearance().indentation +
         (Appearance().blockDisplay ? kBlockColumn : kNoBlockColumn);
}

// The top in content coordinates, before scrolling. Hidden lines take no height, so the visible
// lines before this one are counted, which costs more the further down the line is.
int32_t ME_EditorView::LineTop(int32_t line) const {
  const auto& lines = fDocument.Lines();
  if (line < 0 || line >= int32_t(lines.size()) || !lines[size_t(line)].visible) return -1;
  int32_t visible = 0;
  for (int32_t i = 0; i < line; ++i) visible += lines[size_t(i)].visible;
  return visible * fLineHeight;
}

// Here `to` is an offset in the whole text, not a count, and is cut to the line's end; INT32_MAX
// therefore measures the whole line. Style marks, tabs and the line end split the line into pieces
// that are measured one by one.
int32_t ME_EditorView::MeasureSpan(VPainter& painter, int32_t line, int32_t to) {
  int32_t s = 0, e = 0;
  fDocument.GetLineRange(line, &s, &e);
  const std::u16string& text = fDocument.Text();
  to = std::min(to, e);
  // The estimate counts style marks as units too: 5000 units at a widest letter of 11 give 55000
  // pixels.
  if (to - s > kMeasuredUnits) return (to - s) * fWideWidth;
  PlainStyle(painter);
  double width = 0;
  int32_t runStart = s;
  const auto flush = [&](int32_t at) {
    if (at > runStart) width += painter.MeasureText(text.data() + runStart, at - runStart, kCharSetUnicode, 1.0);
  };
  for (int32_t at = s; at < to;) {
    const char16_t c = text[size_t(at)];
    if (ME_IsRunStart(text, size_t(at))) {
      // The units before the mark are measured first, while their own style is still set. After
      // ApplyStyle they would get the width of the next run's face.
      flush(at);
      ApplyStyle(painter, text[size_t(at) + 1]);
      at += kRunLength;
      runStart = at;
      continue;
    }
    // A tab is measured as one space, as ME_DrawStyledRuns draws it, and a line end adds nothing.
    // The two functions must agree, or the caret and the selection would stand beside the text.
    if (c == 9 || c == kLineEnd) {
      flush(at);
      if (c == 9) {
        const char16_t space = u' ';
        width += painter.MeasureText(&space, 1, kCharSetUnicode, 1.0);
      }
      runStart = at + 1;
    }
    ++at;
  }
  flush(to);
  return int32_t(width + 0.5);
}

// Fills in the widths still unknown (below 0) and finds the widest line. Widths are kept in the
// document, so one view's measuring serves the others.
void ME_EditorView::MeasureLines() {
  VPainter* painter = GetPainter();
  if (!painter) return;
  SetEditorFont(*painter);
  auto& lines = fDocument.MutableLines();
  int32_t widest = 0;
  for (int32_t i = int32_t(lines.size()) - 1; i >= 0; --i) {
    ME_Line& l = lines[size_t(i)];
    if (l.width < 0) {
      const int32_t w = MeasureSpan(*painter, i, INT32_MAX) + l.indent * Appearance().indentation;
      // The width is stored as a 16-bit number, so wider lines are held at 32767 instead of
      // wrapping to a negative value, which would mean unknown.
      l.width = int16_t(std::min(w, int32_t(INT16_MAX)));
    }
    widest = std::max<int32_t>(widest, l.width);
  }
  fDocument.SetWidestLine(widest + 50);
  ReleasePainter();
}

void ME_Document::Relayout(bool measure, bool redrawCurrent) {
  // Measured through the active view alone. The loop below then gives each view its content size
  // from the shared widest line and its own left edge and line height.
  if (measure && fActiveView) fActiveView->MeasureLines();
  for (auto it = fViews.rbegin(); it != fViews.rend(); ++it) {
    ME_EditorView* view = *it;
    const int32_t width = std::max(fWidestLine, 0) + 100 + view->GetLineLeft(0);
    const int32_t height = CountVisibleLines() * view->LineHeight();
    view->SetContentSize(width, height, true, kRedrawLater);
    // With redrawCurrent false the active view is not invalidated, so a caller can redraw just the
    // band that changed; the other views are redrawn whole.
    if (redrawCurrent || view != fActiveView) view->Invalidate(kRedrawLater);
  }
}

void ME_EditorView::InvalidateLine(int32_t line) { InvalidateBand(line, GetWidth()); }

void ME_EditorView::InvalidateBand(int32_t line, int32_t width) {
  const int32_t top = LineTop(line);
  if (top < 0) return;
  int32_t x = 0, y = 0;
  GetScrollOrigin(&x, &y);
  // The band starts at the horizontal scroll origin because the rectangle is in content
  // coordinates.
  InvalidateRect(x, top, width, fLineHeight, kRedrawLater);
}

double ME_DrawStyledRuns(VPainter& painter, const std::u16string& text, int32_t start, int32_t end, double x,
                         double baseline, double right) {
  int32_t runStart = start;
  const auto flush = [&](int32_t at) {
    if (at <= runStart) return;
    // A single run draws at most 4096 units, which bounds the work for a very long line.
    const int32_t count = std::min(at - runStart, kMeasuredUnits);
    painter.MovePenTo(x, baseline, true);
    painter.DrawTextRun(text.data() + runStart, count, kCharSetUnicode, 0);
    double px = 0, py = 0;
    painter.GetPenPosition(&px, &py);
    // The next run starts where the painter's pen stopped, so nothing has to be measured while
    // drawing.
    x = px;
  };
  painter.MovePenTo(x, baseline, true);
  // The right edge is tested between runs, so a run that begins before it is drawn in full and the
  // clip cuts it.
  for (int32_t at = start; at < end && x < right;) {
    const char16_t c = text[size_t(at)];
    if (ME_IsRunStart(text, size_t(at))) {
      flush(at);
      ApplyStyle(painter, text[size_t(at) + 1]);
      at += kRunLength;
      runStart = at;
      continue;
    }
    if (c == 9 || c == kLineEnd) {
      flush(at);
      if (c == 9) {
        const char16_t space = u' ';
        painter.MovePenTo(x, baseline, true);
        painter.DrawTextRun(&space, 1, kCharSetUnicode, 0);
        double px = 0, py = 0;
        painter.GetPenPosition(&px, &py);
        x = px;
      }
      runStart = at + 1;
    }
    ++at;
  }
  if (x < right) flush(end);
  return x;
}

void ME_EditorView::DrawLine(VPainter& painter, int32_t line, int32_t top, int32_t baseX, bool printMode) {
  const auto& lines = fDocument.Lines();
  if (line < 0 || line >= int32_t(lines.size())) return;
  int32_t s = 0, e = 0;
  fDocument.GetLineRange(line, &s, &e);
  const std::u16string& text = fDocument.Text();
  const int32_t startX = baseX + lines[size_t(line)].indent * Appearance().indentation;
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // A printed line is not bounded by the window's scroll position or width.
  const int32_t right = printMode ? INT32_MAX : ox + GetWidth();
  // Text before the line's first style mark is drawn plain. The second reset keeps the line's last
  // style from reaching whatever is drawn next.
  PlainStyle(painter);
  ME_DrawStyledRuns(painter, text, s, e, startX, top + fAscent, right);
  PlainStyle(painter);
  if (Appearance().blockDisplay) DrawBlockFurniture(painter, line, top, baseX, printMode);
}

void ME_EditorView::DrawBlockFurniture(VPainter& painter, int32_t line, int32_t top, int32_t baseX, bool printMode) {
  const auto& lines = fDocument.Lines();
  const ME_Line& l = lines[size_t(line)];
  const int32_t w = Appearance().indentation;
  const int32_t textX = baseX + l.indent * w;
  const int32_t mid = top + fLineHeight / 2;
  painter.SetLineSize(1);
  // One guide for each enclosing level, 9 pixels left of where that block's opening line has its
  // text. With baseX 50 and an indentation of 20, a line at level 2 gets guides at 61 and 41.
  for (int32_t k = l.indent; k >= 1; --k) {
    painter.SetLineRGB(k % 2 ? RGB(190, 190, 220) : RGB(200, 220, 200));
    const int32_t gx = baseX + (k - 1) * w - 9;
    painter.DrawLineCoords(gx, top, gx, top + fLineHeight);
  }
  painter.SetLineRGB(RGB(90, 90, 90));
  if (l.opensBlock) {
    if (printMode) {
      painter.DrawLineCoords(textX - 9, mid, textX - 9, top + fLineHeight);
      painter.DrawLineCoords(textX - 9, mid, textX - 6, mid);
      return;
    }
    // The marker: a small box with a minus (shown) or a plus (collapsed).
    const int32_t bx = textX - 15, by = mid - 4;
    painter.SetFillRGB(RGB(255, 255, 255));
    painter.FillRectCoords(bx, by, 9, 9);
    painter.FrameRectCoords(bx, by, 9, 9);
    painter.DrawLineCoords(bx + 2, mid, bx + 6, mid);
    if (!l.expanded) painter.DrawLineCoords(bx + 4, by + 2, bx + 4, by + 6);
    return;
  }
  // The line after a deeper one closes the block with a corner. The record just before is read
  // even when it is hidden, so a collapsed block keeps its corner.
  if (line > 0 && lines[size_t(line - 1)].indent > l.indent) {
    painter.DrawLineCoords(textX - 9, top, textX - 9, mid);
    painter.DrawLineCoords(textX - 9, mid, textX - 6, mid);
  }
}

void ME_EditorView::DrawGutter(VPainter& painter, int32_t top, int32_t bottom) {
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  const int32_t width = GetTextLeft();
  painter.SetFillRGB(RGB(236, 236, 236));
  painter.FillRectCoords(ox, oy, width, GetHeight());
  painter.SetLineRGB(RGB(125, 125, 125));
  painter.DrawLineCoords(ox + width - 2, oy, ox + width - 2, oy + GetHeight());
  const auto& lines = fDocument.Lines();
  auto& marks = fDocument.BreakMarks();
  const int32_t numbers = GetLineNumberWidth();
  int32_t y = 0;
  PlainStyle(painter);
  for (int32_t i = 0; i < int32_t(lines.size()) && y < bottom; ++i) {
    // Hidden lines are skipped but still numbered, so a collapsed block shows as a gap in the
    // numbers.
    if (!lines[size_t(i)].visible) continue;
    if (y + fLineHeight > top) {
      if (numbers > 0) {
        char digits[12];
        const int n = std::snprintf(digits, sizeof digits, "%i", i + 1);
        std::u16string shown(digits, digits + n);
        const double w = painter.MeasureText(shown.data(), n, kCharSetUnicode, 1.0);
        painter.SetTextRGB(RGB(110, 110, 110));
        painter.MovePenTo(ox + numbers - 2 - w, y + fAscent, true);
        painter.DrawTextRun(shown.data(), n, kCharSetUnicode, 0);
      }
      // The marks may be fewer than the lines; a line beyond them has no breakpoint.
      if (size_t(i) < marks.size() && marks[size_t(i)] != 0) {
        painter.SetFillRGB(RGB(200, 0, 0));
        painter.FillOvalCoords(ox + width - 12, y + (fLineHeight - 8) / 2, 8, 8);
      }
    }
    y += fLineHeight;
  }
  PlainStyle(painter);
}

void ME_EditorView::DrawSelection(VPainter& painter, int32_t firstLine, int32_t lastLine) {
  const ME_Selection& sel = fDocument.Selection();
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  const bool focused = IsFocused();
  if (sel.start == sel.end) {
    // Without the focus the caret is drawn only while it is marked active.
    if (!fCaret.on || (!focused && !fCaret.active)) return;
    PlaceCaret();
    if (fCaret.Y() >= 0) fCaret.Draw(painter);
    return;
  }
  const int32_t first = std::max(firstLine, fDocument.LineOfOffset(sel.start, false));
  // The end is looked up with the previous line preferred, so a selection that ends at the start
  // of a line does not reach into that line.
  const int32_t last = std::min(lastLine, fDocument.LineOfOffset(sel.end, true));
  for (int32_t line = first; line <= last; ++line) {
    const int32_t top = LineTop(line);
    if (top < 0) continue;
    int32_t s = 0, e = 0;
    fDocument.GetLineRange(line, &s, &e);
    int32_t x0 = GetLineLeft(line), x1 = ox + GetWidth();
    int32_t y = 0;
    if (sel.start > s) RectFromPosition(sel.start, false, &x0, &y);
    if (sel.end < e) RectFromPosition(sel.end, true, &x1, &y);
    // An end after the line's text extends to the view's right edge; a start there leaves nothing
    // to mark on this line.
    if (x1 == kPastLine) x1 = ox + GetWidth();
    if (x0 == kPastLine) continue;
    if (focused) {
      // Inverting works on pixels already drawn, so the text must come first and each line be
      // inverted once: a second time would restore it. The width is at least 1, so a narrow piece
      // stays visible.
      painter.InvertRectCoords(x0, top, std::max(x1 - x0, 1), fLineHeight);
    } else {
      painter.FrameRectXor(x0, top, std::max(x1 - x0, 1), fLineHeight + 1);
    }
  }
}

void ME_EditorView::Draw(VPainter& painter) {
  // Done before the scroll origin is read, because the new content size may move it.
  if (fDocument.WidestLine() == -1) fDocument.Relayout(true, false);
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  SetEditorFont(painter);
  painter.SetFillPattern(kPlainPattern);
  painter.SetLinePattern(kPlainPattern);
  painter.SetFillRGB(RGB(255, 255, 255));
  painter.FillRectCoords(ox, oy, GetWidth(), GetHeight());
  const int32_t top = oy, bottom = oy + GetHeight();
  DrawGutter(painter, top, bottom);
  painter.PushClip(false);
  // The gutter is already drawn and lies outside this clip, so text scrolled to the left cannot
  // run over it.
  painter.ClipRect(VRect(ox + GetTextLeft(), oy, std::max(GetWidth() - GetTextLeft(), 0), GetHeight()), true);
  const int32_t baseX = GetLineNumberWidth() + (Appearance().blockDisplay ? kBlockColumn : kNoBlockColumn);
  const auto& lines = fDocument.Lines();
  int32_t y = 0, first = -1, last = -1;
  for (int32_t i = 0; i < int32_t(lines.size()) && y < bottom; ++i) {
    if (!lines[size_t(i)].visible) continue;
    // Lines above the view only add their height. With a line height of 16 and the view at 40, the
    // line at 32 is the first drawn, since 48 is past 40.
    if (y + fLineHeight > top) {
      DrawLine(painter, i, y, baseX, false);
      if (first < 0) first = i;
      last = i;
    }
    y += fLineHeight;
  }
  if (fSelectionShown && first >= 0) DrawSelection(painter, first, last);
  painter.PopClip();
}

// ---- positions ----

int32_t ME_EditorView::PositionFromPoint(int32_t x, int32_t y) {
  const auto& lines = fDocument.Lines();
  if (y < 0) return 0;
  int32_t line = -1, top = 0;
  for (int32_t i = 0; i < int32_t(lines.size()); ++i) {
    if (!lines[size_t(i)].visible) continue;
    if (y < top + fLineHeight) {
      line = i;
      break;
    }
    top += fLineHeight;
  }
  if (line < 0) return int32_t(fDocument.Text().size());
  int32_t s = 0, e = 0;
  fDocument.GetLineRange(line, &s, &e);
  const std::u16string& text = fDocument.Text();
  // Places are kept before the line end mark, so a click right of the text stays on its line.
  const int32_t lineEnd = (e > s && text[size_t(e - 1)] == kLineEnd) ? e - 1 : e;
  const int32_t dx = x - GetLineLeft(line);
  // Left of the text the answer is the first offset after the leading style marks, so the caret
  // does not land inside one.
  if (dx <= 0) {
    int32_t at = s;
    while (at < lineEnd && ME_IsRunStart(text, size_t(at))) at += kRunLength;
    return at;
  }
  int32_t result = lineEnd;
  if (lineEnd - s > kMeasuredUnits) {
    // As wide as its measure estimates it: a unit of the widest letter each.
    result = std::min(lineEnd, s + (dx + fWideWidth / 2) / std::max(fWideWidth, int32_t(1)));
    while (result < lineEnd && ME_IsRunStart(text, size_t(result))) result += kRunLength;
    return result;
  }
  VPainter* painter = GetPainter();
  if (!painter) return lineEnd;
  SetEditorFont(*painter);
  PlainStyle(*painter);
  // Each character's width added to the ones before: one measure per character.
  double previous = 0;
  for (int32_t at = s; at < lineEnd;) {
    if (ME_IsRunStart(text, size_t(at))) {
      ApplyStyle(*painter, text[size_t(at) + 1]);
      at += kRunLength;
      continue;
    }
    const char16_t c = text[size_t(at)] == 9 ? u' ' : text[size_t(at)];
    const double width = previous + painter->MeasureText(&c, 1, kCharSetUnicode, 1.0);
    if (width >= dx) {
      // The nearer side of the character is chosen. If it spans 20 to 28 the middle is 24: dx 25
      // gives the place after it, dx 24 the place before.
      result = dx > int32_t(previous + width) / 2 ? at + 1 : at;
      break;
    }
    previous = width;
    ++at;
  }
  ReleasePainter();
  // After a character, past the runs behind it.
  while (result < lineEnd && ME_IsRunStart(text, size_t(result))) result += kRunLength;
  return result;
}

void ME_EditorView::RectFromPosition(int32_t position, bool preferPreviousLine, int32_t* x, int32_t* top) {
  const int32_t line = fDocument.LineOfOffset(position, preferPreviousLine);
  *top = LineTop(line);
  int32_t s = 0, e = 0;
  fDocument.GetLineRange(line, &s, &e);
  const std::u16string& text = fDocument.Text();
  const int32_t lineEnd = (e > s && text[size_t(e - 1)] == kLineEnd) ? e - 1 : e;
  if (position > lineEnd) {
    *x = kPastLine;
    return;
  }
  VPainter* painter = GetPainter();
  if (!painter) {
    *x = GetLineLeft(line);
    return;
  }
  SetEditorFont(*painter);
  *x = GetLineLeft(line) + MeasureSpan(*painter, line, position);
  ReleasePainter();
}

void ME_EditorView::ScrollTo(int32_t x, int32_t y) {
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // Content smaller than the view gives an upper limit of 0, so it stays at the origin.
  x = std::clamp(x, 0, std::max(0, GetContentWidth() - GetWidth()));
  y = std::clamp(y, 0, std::max(0, GetContentHeight() - GetHeight()));
  if (x == ox && y == oy) return;
  SetOrigin(x, y, true, kRedrawLater);
  Invalidate(kRedrawLater);
}

void ME_EditorView::ShowSelection(int16_t mode) {
  const ME_Selection& sel = fDocument.Selection();
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  int32_t sx = 0, sy = 0, ex = 0, ey = 0;
  RectFromPosition(sel.start, false, &sx, &sy);
  RectFromPosition(sel.end, true, &ex, &ey);
  if (sx == kPastLine) sx = ox;
  if (ex == kPastLine) ex = ox;
  const auto inside = [&](int32_t x, int32_t y) {
    return y >= oy && y + fLineHeight <= oy + GetHeight() && x >= ox + GetTextLeft() && x <= ox + GetWidth();
  };
  const bool startShown = sy >= 0 && inside(sx, sy), endShown = ey >= 0 && inside(ex, ey);
  int32_t tx = sx, ty = sy;
  // Mode 0 is content when either end of the selection shows, mode 1 needs the start, and mode 2
  // needs the end and scrolls to it.
  if (mode == 0 && (startShown || endShown)) return;
  if (mode == 1 && startShown) return;
  if (mode == 2) {
    if (endShown) return;
    tx = ex, ty = ey;
  }
  // The place is on a hidden line, which has no top to scroll to.
  if (ty < 0) return;
  // Horizontally only as far as needed; vertically the caret's line comes to the middle.
  int32_t nx = ox;
  if (tx < ox + GetTextLeft() || tx > ox + GetWidth()) nx = tx - GetWidth() / 2;
  // A line at 800, 16 high in a view of 300, gives (1600 + 16 - 300) / 2 = 658, which puts its
  // middle, 808, at half the view. ScrollTo limits the result near both ends of the text.
  ScrollTo(nx, (2 * ty + fLineHeight - GetHeight()) / 2);
}

void ME_EditorView::HideSelection() {
  // Draw then leaves out both the selection and the caret; the document's selection itself is
  // unchanged.
  fSelectionShown = false;
  Invalidate(kRedrawLater);
}

void ME_EditorView::ShowSelectionAgain(bool) {
  fSelectionShown = true;
  RestartCaret();
  Invalidate(kRedrawLater);
}
