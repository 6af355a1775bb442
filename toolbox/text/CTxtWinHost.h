// CTxtWinHost: the host of the windowless text services for one native text edit: its client
// rectangle, view inset, default character and paragraph formats, colours, property bits, the
// clipboard and the notifications it passes on to its owner. The services come from the rich-edit
// library that the toolbox start-up loads; without it no host can be made.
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

  ITextServices* Services() const { return fServices; }
  intptr_t Send(uint32_t message, TxParam wParam = 0, TxParam lParam = 0);

  void SetClientRect(const RECT& rect);
  void SetMultiLine(bool on) { SetBit(TXTBIT_MULTILINE, on); }
  void SetPassword(bool on) { SetBit(TXTBIT_USEPASSWORD, on); }
  void SetReadOnly(bool on) { SetBit(TXTBIT_READONLY, on); }
  void SetRichText(bool on) { SetBit(TXTBIT_RICHTEXT, on); }
  void SetWordWrap(bool on) { SetBit(TXTBIT_WORDWRAP, on); }
  void SetHideSelection(bool on) { SetBit(TXTBIT_HIDESELECTION, on); }
  bool GetBit(uint32_t bit) const { return (fBits & bit) != 0; }
  void SetTransparent(bool on);
  void SetBorder(bool on);
  void SetModifiers(bool shift, bool control) { fShift = shift, fControl = control; }
  void SetInvalidated(bool invalid) { fInvalid = invalid; }
  bool IsInvalidated() const { return fInvalid; }

  // ITextHost
  void TxInvalidateRect(const RECT*) override { fInvalid = true; }
  void TxViewChange() override { fInvalid = true; }
  void TxSetCapture(bool) override {}
  void TxGetClientRect(RECT* rect) override { *rect = fClient; }
  void TxGetViewInset(RECT* inset) override { *inset = fInset; }
  const CHARFORMAT2W* TxGetCharFormat() override { return &fCharFormat; }
  const PARAFORMAT* TxGetParaFormat() override { return &fParaFormat; }
  COLORREF TxGetSysColor(int index) override;
  bool TxGetBackStyleTransparent() override { return fTransparent; }
  int32_t TxGetMaxLength() override { return fMaxLength; }
  char16_t TxGetPasswordChar() override { return kPasswordBullet; }
  uint32_t TxGetPropertyBits(uint32_t mask) override { return fBits & mask; }
  intptr_t TxNotify(uint32_t code, void* data) override;
  bool TxIsKeyDown(uint32_t key) override { return key == VK_SHIFT ? fShift : key == VK_CONTROL && fControl; }
  size_t TxGetClipboardText(char16_t* buffer, size_t capacity) override;
  void TxSetClipboardText(const char16_t* text, size_t length) override;

 private:
  CTxtWinHost() = default;
  void SetBit(uint32_t bit, bool on);

  ITextServices* fServices = nullptr;
  NotifyProc fNotify = nullptr;
  void* fOwner = nullptr;
  RECT fClient{};
  RECT fInset{};
  uint32_t fBits = TXTBIT_RICHTEXT | TXTBIT_HIDESELECTION;
  bool fTransparent = false;
  bool fShift = false, fControl = false;
  bool fInvalid = false;
  int32_t fMaxLength = 0x7FFF;
  CHARFORMAT2W fCharFormat{};
  PARAFORMAT fParaFormat{};
};
