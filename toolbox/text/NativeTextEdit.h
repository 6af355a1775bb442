// NativeTextEdit: the program's edit control: the windowless text services behind a host
// (CTxtWinHost), driven with the rich-edit messages. It has no window of its own: the text-edit
// frame that owns it hands it the keys and clicks the program passed on, so that menu shortcuts,
// input filters and form events always see a key before the text does, and draws it into the
// frame's device context. Options are numbered 1 to 23 as the text-edit frame's option bits.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/HostTextServices.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class CTxtWinHost;

class NativeTextEdit : public VObject {
 public:
  using DropProc = bool (*)(NativeTextEdit* edit, const uint8_t* data, int32_t length, int32_t kind, POINT point,
                            void* data2);
  // The creation flags: each option n at bit 1 << n (option 1 at 0x2 ... option 23 at 0x800000).
  NativeTextEdit(const RECT& rect, uint32_t flags, int32_t leftInset, int32_t rightInset);
  ~NativeTextEdit() override;

  bool HasHost() const { return fHost != nullptr; }

  // 0 done, 4 when the option needs option 1 and it is off, 1 for a number outside the table.
  int16_t SetOption(int16_t option, int32_t value);
  int32_t GetOption(int16_t option) const;

  int32_t GetTextLength(int16_t kind);
  void GetUniText(std::u16string& text, int32_t start, int32_t end);
  void SetUniText(const std::u16string& text, bool selectionOnly);
  void ClearText();

  void SelectAllText() { SetSelectionRange(0, -1); }
  void SetSelectionRange(int32_t start, int32_t end);
  void GetSelectionRange(int32_t* start, int32_t* end);
  void Cut();
  void Copy();
  void Paste();
  void Clear();
  void Undo();
  void Redo();
  bool CanUndo();
  bool CanRedo();
  int32_t CharFromPoint(int32_t x, int32_t y);
  int32_t FirstVisibleChar();
  int32_t FirstVisibleLine();
  int32_t GetLineCount();
  void ScrollLines(int32_t lines);
  void ScrollToSelection(bool atEnd);
  // The pixels the text is scrolled by, sideways and down; a new position is kept within the text.
  void GetScrollPosition(int32_t* h, int32_t* v);
  void SetScrollPosition(int32_t h, int32_t v);

  // Character formats; whole = the whole text, else the selection. Getters: 1 on, 0 off, 2 mixed.
  void SetEffect(uint32_t effect, bool on, bool whole);
  int16_t GetEffect(uint32_t effect, bool whole);
  void SetTextColor(COLORREF color, bool whole);
  void SetAutomaticColor(bool whole);
  void SetCharBackColor(COLORREF color, bool whole);
  // Face (or empty), size in points (or -1), character set (or -1), of the selection or the whole text.
  void SetSelectionFont(const std::u16string& face, int32_t size, int32_t charSet) { SetFont(face, size, charSet, false); }
  void SetTextFont(const std::u16string& face, int32_t size, int32_t charSet) { SetFont(face, size, charSet, true); }
  // True when an asked attribute differs within the range; a mixed attribute is left as it was.
  bool GetSelectionFont(std::u16string* face, int32_t* size, int32_t* charSet) { return GetFont(face, size, charSet, false); }
  bool GetTextFont(std::u16string* face, int32_t* size, int32_t* charSet) { return GetFont(face, size, charSet, true); }
  void SetParagraphAlignment(int16_t kind, bool selectionOnly);
  int16_t GetParagraphAlignment();
  // The format of a range of characters, the selection kept; a mixed attribute is absent from the mask.
  void GetRangeFormat(int32_t start, int32_t end, CHARFORMAT2W& format);
  void SetRangeFormat(int32_t start, int32_t end, const CHARFORMAT2W& format);

  void SetBackgroundColor(COLORREF color);
  void SetMaxLength(int32_t characters);
  int32_t GetMaxLength() const { return fMaxLength; }
  void GetTextExtent(int32_t* width, int32_t* height);
  void SetBounds(const RECT& rect);
  void ShowControl(bool visible) { fShown = visible; }
  bool IsShown() const { return fShown; }
  void SetActive(bool focused);
  // The caret's blink and the text services' timer; true when the edit needs drawing again.
  bool Idle();
  bool IsFocused() const { return fFocused; }
  // Keys: the toolbox's key types (Conventions of the view toolbox); answers whether the text
  // services took the key.
  bool HandleKey(char16_t character, int16_t keyType, bool shift, bool command);
  void HandleMouse(uint32_t message, int32_t x, int32_t y, bool shift, bool command);
  // A porting-layer mouse-down or mouse-up at its global point, the edit's client area at origin on the
  // screen: the press (or a double click's) or the release, with Shift and the command key; other kinds
  // are not the edit's. Answers whether the event was one of the two.
  bool HandleMouseEvent(const TbEventRecord& event, POINT origin, bool doubleClick);
  void HandleWheel(int32_t lines);
  // The characters that stand for keys (Home, End, Help, the page keys, Escape, the arrows, forward
  // delete) and the virtual key each is sent as (0: none, as for the function key).
  static bool IsSpecialKeyChar(char16_t character);
  static uint32_t VirtualKeyForChar(char16_t character);
  // The formatting rectangle narrowed by the point's horizontal value on the left and its vertical
  // value on the right.
  void SetHorizontalInsets(POINT insets);
  void DrawIntoRect(HDC dc, const RECT& rect, const RECT* update);
  // Answers and clears whether the text services asked to be drawn again.
  bool TakeInvalidation();

  DropProc SetDropHandler(DropProc handler, void* data);
  // A drop of data at a point: the owner's handler first; without it (or when it declines) the
  // text is inserted at the point. Answers whether something was done with it.
  bool Drop(const uint8_t* data, int32_t length, int32_t kind, POINT point);
  void SetLinksNeedControl(bool on) { fLinksNeedControl = on; }
  CTxtWinHost* Host() const { return fHost; }

 private:
  void SetFont(const std::u16string& face, int32_t size, int32_t charSet, bool whole);
  bool GetFont(std::u16string* face, int32_t* size, int32_t* charSet, bool whole);
  intptr_t Send(uint32_t message, TxParam wParam = 0, TxParam lParam = 0);
  static intptr_t HostNotify(uint32_t code, void* data, void* owner);
  void SetCharFormat(const CHARFORMAT2W& format, bool whole);
  void SetStartingFont();

  CTxtWinHost* fHost = nullptr;
  HFONT fFont = nullptr;  // the font the host's default character format was made from
  uint32_t fStored[24] = {};  // the value last set for each option
  int32_t fMaxLength = 32000;
  bool fShown = false;
  bool fFocused = false;
  bool fLinksNeedControl = false;
  DropProc fDropHandler = nullptr;
  void* fDropData = nullptr;
};
