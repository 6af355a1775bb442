// TextServices: the windowless text services: a TextDocument laid out with Pango over Cairo (line
// breaking, styled runs, font fallback, hit testing, caret and selection geometry), edited by the
// rich-edit messages its host sends, drawn into the host's device contexts. The layout is made
// again only after a change of text, format or width.
#pragma once

#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "platform/host/HostLibraryServices.h"
#include "platform/host/HostTextServices.h"
#include "platform/libraries/riched20/TextDocument.h"

class TextServices final : public ITextServices {
 public:
  TextServices(ITextHost* host, const HostLibraryServices* services);
  ~TextServices();

  TxResult TxSendMessage(uint32_t message, TxParam wParam, TxParam lParam, intptr_t* result) override;
  TxResult TxDraw(HDC dc, const RECT* bounds, const RECT* update) override;
  TxResult TxGetNaturalSize(int32_t width, int32_t* outWidth, int32_t* outHeight) override;
  TxResult OnTxPropertyBitsChange(uint32_t mask, uint32_t bits) override;
  void Release() override { delete this; }

 private:
  // The messages themselves; TxSendMessage lets the caret follow after each.
  TxResult Dispatch(uint32_t message, TxParam wParam, TxParam lParam, intptr_t* result);

  // Layout.
  PangoLayout* Layout();
  void Invalidate(bool relayout);
  int32_t LayoutWidth() const;  // pixels; -1 when lines do not wrap
  RECT TextRect() const;        // the client rectangle less the view inset
  int32_t ByteOf(int32_t position) const;
  int32_t PositionOfByte(int32_t byte) const;
  int32_t PositionAt(int32_t x, int32_t y);  // client coordinates
  PangoRectangle CaretRect(int32_t position);
  int32_t LineOf(int32_t position);
  int32_t LineHeight();
  void ScrollToCaret();
  void ClampScroll();
  // The host's caret follows the selection: shown at an empty selection of a focused writable text.
  void UpdateCaret();

  // Editing.
  bool Writable() const { return !(fBits & TXTBIT_READONLY); }
  std::u16string Normalise(const char16_t* text, size_t length) const;
  void Replace(const std::u16string& text, bool keepUndo, bool typing);
  void Changed();
  void MoveCaret(int32_t active, bool extend);
  void OnKeyDown(uint32_t key);
  void OnChar(char16_t character);
  void OnMouse(uint32_t message, uint32_t keys, int32_t x, int32_t y);
  // While a selection is dragged, the host's timer extends it to where the mouse was last seen, so
  // that it goes on scrolling while the mouse is held still outside the text.
  void OnTimer(uint32_t id);
  void Copy();
  void Paste();
  int32_t WordStart(int32_t position) const;
  int32_t WordEnd(int32_t position) const;
  int32_t VerticalTarget(int32_t lines);

  // Messages with records.
  intptr_t SetCharFormat(uint32_t scope, const CHARFORMAT2W* format);
  intptr_t GetCharFormat(uint32_t scope, CHARFORMAT2W* format);
  intptr_t GetText(const GETTEXTEX* request, char16_t* buffer);
  intptr_t SetTextEx(const SETTEXTEX* request, const char16_t* text);
  intptr_t StreamIn(uint32_t format, EDITSTREAM* stream);
  intptr_t StreamOut(uint32_t format, EDITSTREAM* stream);
  void DefaultFromHost();

  ITextHost* fHost;
  const HostLibraryServices* fServices;
  TextDocument fDocument;
  uint32_t fBits = 0;
  uint32_t fOptions = 0;
  bool fFocused = false;
  bool fHideSelection = true;
  bool fTracking = false;
  int32_t fTrackX = 0, fTrackY = 0;  // the last point of the drag
  bool fCaretShown = false;
  int32_t fCaretX = 0, fCaretY = 0, fCaretHeight = 0;  // as the host was last told
  bool fRedraw = true;
  bool fScrollPending = false;
  int32_t fAlignment = PFA_LEFT;
  bool fRightToLeft = false;  // the paragraphs' direction; otherwise each takes its text's
  int32_t fScrollX = 0, fScrollY = 0;
  int32_t fLimit = 32767;
  bool fLimitSet = false;
  COLORREF fBackground = 0xFFFFFF;
  bool fBackgroundSet = false;
  int32_t fZoomNumerator = 0, fZoomDenominator = 0;
  int32_t fGoalX = -1;  // kept through vertical moves
  PangoContext* fContext = nullptr;
  PangoLayout* fLayout = nullptr;
  std::vector<int32_t> fBytes;  // byte offset of each character in the layout's UTF-8, and the end
  int32_t fLaidWidth = -2;
};
