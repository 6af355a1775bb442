// CTxtWinHost: the host of the windowless text services for one native text edit: its client
// rectangle, view inset, default character and paragraph formats, colours, property bits, the
// clipboard and the notifications it passes on to its owner. The services come from the rich-edit
// library that the toolbox start-up loads; without it no host can be made. Every message for the
// edit goes through ControlMessage, which answers what the host owns (size, limits, default
// formats, options, colours, the wheel, the keys of a dialog) and passes the rest to the services.
#pragma once

#include <cstdint>

#include "platform/host/HostTextServices.h"
#include "toolbox/text/VFrameTextEdit.h"

class CTxtWinHost final : public ITextHost {
 public:
  using NotifyProc = intptr_t (*)(uint32_t code, void* data, void* owner);
  // Null when the text services are not available.
  static CTxtWinHost* CreateHost(const RECT& client, uint32_t style, NotifyProc notify, void* owner);
  ~CTxtWinHost();

  ITextServices* Services() const { return textServices; }
  // A message straight to the services; 0 when they refuse it.
  intptr_t Send(uint32_t message, TxParam wParam = 0, TxParam lParam = 0);
  // The control interface's one operation: a message answered as a window procedure would.
  intptr_t ControlMessage(uint32_t message, TxParam wParam = 0, TxParam lParam = 0);
  // Draws the text into a device context at bounds, as the view of an active edit, with the caret
  // while it is shown and in the visible half of its blink.
  bool DrawInto(HDC dc, const RECT& bounds, const RECT* update);
  // The idle work of the edit: the caret's blink at the system's caret time and the services' timer;
  // true when the edit needs drawing again.
  bool Idle();
  // A caret made and not yet shown is shown; a caret put at the window's edge (x -1 or 1) has the
  // whole edit drawn again.
  void ShowPendingCaret();
  bool IsCaretVisible() const { return fCaret.made && fCaret.shown && fCaret.on; }
  bool IsTimerRunning() const { return fTimer.running; }
  int32_t TxGetSelectionBarWidth() const { return selectionBarWidth; }
  bool InDialog() const { return fInDialog; }

  void SetClientRect(const RECT& rect);
  void SetMultiLine(bool on) { SetBit(TXTBIT_MULTILINE, on); }
  void SetPassword(bool on) { SetBit(TXTBIT_USEPASSWORD, on); }
  // Read-only and hidden selection are also edit options: the options answered keep them in step.
  void SetReadOnly(bool on) {
    fOptions = on ? fOptions | ECO_READONLY : fOptions & ~uint32_t(ECO_READONLY);
    SetBit(TXTBIT_READONLY, on);
  }
  void SetRichText(bool on) { SetBit(TXTBIT_RICHTEXT, on); }
  void SetWordWrap(bool on) { SetBit(TXTBIT_WORDWRAP, on); }
  void SetHideSelection(bool on) {
    fOptions = on ? fOptions & ~uint32_t(ECO_NOHIDESEL) : fOptions | ECO_NOHIDESEL;
    SetBit(TXTBIT_HIDESELECTION, on);
  }
  bool GetBit(uint32_t bit) const { return (fBits & bit) != 0; }
  void SetTransparent(bool on);
  void SetSunkenBorder(bool on);
  // The window style bits the edit keeps for its owner, which draws its scroll bars: the vertical
  // and horizontal bars, the bar on the left, and right-to-left reading (which the services also
  // take as their paragraphs' direction).
  void SetVerticalScrollBar(bool on) { fStyle = on ? fStyle | WS_VSCROLL : fStyle & ~uint32_t(WS_VSCROLL); }
  void SetHorizontalScrollBar(bool on) { fStyle = on ? fStyle | WS_HSCROLL : fStyle & ~uint32_t(WS_HSCROLL); }
  void SetLeftScrollBar(bool on) {
    fExStyle = on ? fExStyle | WS_EX_LEFTSCROLLBAR : fExStyle & ~uint32_t(WS_EX_LEFTSCROLLBAR);
  }
  void SetRightToLeft(bool on);
  uint32_t GetStyle() const { return fStyle; }
  uint32_t GetExStyle() const { return fExStyle; }
  // Whether the services may drag text within the edit: their disable-drag property is the opposite.
  void SetDragDrop(bool on) { SetBit(TXTBIT_DISABLEDRAG, !on); }
  void SetModifiers(bool shift, bool control) { fShift = shift, fControl = control; }
  void SetInvalidated(bool invalid) { fInvalid = invalid; }
  bool IsInvalidated() const { return fInvalid; }

  // ITextHost
  void TxInvalidateRect(const RECT*) override { fInvalid = true; }
  void TxViewChange() override { fInvalid = true; }
  void TxSetCapture(bool) override {}
  void TxGetClientRect(RECT* rect) override { *rect = clientRect; }
  void TxGetViewInset(RECT* inset) override { *inset = viewInset; }
  const CHARFORMAT2W* TxGetCharFormat() override { return &defaultCharFormat; }
  const PARAFORMAT* TxGetParaFormat() override { return &defaultParaFormat; }
  COLORREF TxGetSysColor(int index) override;
  TxBackStyle TxGetBackStyle() override { return fTransparent ? TXTBACK_TRANSPARENT : TXTBACK_OPAQUE; }
  int32_t TxGetMaxLength() override { return maxLength; }
  char16_t TxGetPasswordChar() override { return passwordChar; }
  uint32_t TxGetPropertyBits(uint32_t mask) override { return fBits & mask; }
  intptr_t TxNotify(uint32_t code, void* data) override;
  bool TxIsKeyDown(uint32_t key) override { return key == VK_SHIFT ? fShift : key == VK_CONTROL && fControl; }
  size_t TxGetClipboardText(char16_t* buffer, size_t capacity) override;
  void TxSetClipboardText(const char16_t* text, size_t length) override;
  bool TxCreateCaret(int32_t width, int32_t height) override;
  bool TxShowCaret(bool show) override;
  bool TxSetCaretPos(int32_t x, int32_t y) override;
  bool TxSetTimer(uint32_t id, uint32_t elapse) override;
  void TxKillTimer(uint32_t id) override;

 private:
  CTxtWinHost() = default;
  void DrawCaret(HDC dc, const RECT& bounds, const RECT* update);
  void RestartBlink();
  void SetBit(uint32_t bit, bool on);
  void OnSize(int32_t width, int32_t height);
  void OnShowWindow(bool shown);
  uint32_t OnGetDlgCode(uint32_t key, bool fromMessage);
  // Both answer whether the host took the key, so that the services never see it.
  bool OnSpecialKeyDown(uint32_t key);
  bool OnSpecialChar(char16_t character);
  uint32_t SetOptions(uint32_t operation, uint32_t options);
  uint32_t OptionsInForce() const;
  void SetViewInsetFrom(const RECT* rect);
  intptr_t SetTextLimit(int32_t limit);
  intptr_t SetBackgroundColour(bool system, COLORREF colour);
  intptr_t SetDefaultCharFormat(uint32_t flags, const CHARFORMAT2W* format, TxParam lParam);
  // The default character format made again from a font (the services told); 0 when it cannot be read.
  intptr_t SetDefaultFont(HFONT font);
  intptr_t SetDefaultParaFormat(const PARAFORMAT* format, TxParam lParam);
  void TellServices(uint32_t bit) { if (textServices) textServices->OnTxPropertyBitsChange(bit, fBits & bit); }

  ITextServices* textServices = nullptr;
  NotifyProc notifyCallback = nullptr;
  void* fOwner = nullptr;
  RECT clientRect{};
  RECT viewInset{};
  RECT fDefaultInset{};
  uint32_t fOptions = 0;  // the option bits of the edit's style
  uint32_t fStyle = 0;    // its scroll bars
  uint32_t fExStyle = 0;  // its bar on the left and its reading order
  uint32_t fEventMask = 0;
  bool fAutoWordSelection = false;
  bool fInDialog = false;
  bool fResizePending = false;
  bool fOwnerColour = false;
  COLORREF backgroundColour = 0xFFFFFF;
  int32_t selectionBarWidth = 0;
  uint32_t fBits = TXTBIT_RICHTEXT | TXTBIT_HIDESELECTION;
  bool fTransparent = false;
  bool fShift = false, fControl = false;
  bool fInvalid = false;
  int32_t maxLength = 0x7FFF;
  char16_t passwordChar = kPasswordBullet;
  CHARFORMAT2W defaultCharFormat{};
  PARAFORMAT defaultParaFormat{};
  // The caret the services asked for; `on` is the half of the blink it is in.
  struct Caret {
    bool made = false, shown = false, on = false;
    int32_t x = 0, y = 0, width = 0, height = 0;
    uint32_t toggled = 0;  // ticks
  } fCaret;
  bool caretPending = false;
  int32_t pendingCaretX = 0, pendingCaretY = 0;
  // The services' one timer, in ticks.
  struct Timer {
    bool running = false;
    uint32_t id = 0, period = 1, due = 0;
  } fTimer;
};
