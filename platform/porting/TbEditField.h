// TbEditField: the porting layer's native one-line edit field, drawn into a window's port on the
// virtual screen: UTF-16 text, a selection (the caret when it is empty), the caret blinking at the
// system's caret time while the field is active, the keys of a one-line field (characters,
// Backspace, Delete, the arrows, Home and End, with Shift extending the selection; the command key
// with A, C, X and V for select all, copy, cut and paste through the scrap), clicks and drags that
// place the caret and select. A filter may refuse a typed character at its position.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

struct TbPort;

// Whether the character may stand at the position (from 0) of the text.
using TbEditFilterProc = bool (*)(void* data, const std::u16string& text, int32_t position, char16_t character);

class TbEditField {
 public:
  TbEditField(TbPort* port, const TbRect& rect);  // the rectangle in the port's coordinates

  void SetRect(const TbRect& rect);
  const TbRect& GetRect() const { return fRect; }
  void SetText(const std::u16string& text);  // the caret at the end, not changed
  const std::u16string& GetText() const { return fText; }
  void SetSelection(int32_t start, int32_t end);  // clamped to the text
  void SelectAll() { SetSelection(0, int32_t(fText.size())); }
  int32_t GetSelectionStart() const { return fStart; }
  int32_t GetSelectionEnd() const { return fEnd; }
  // Changed by the user since it was last cleared.
  bool IsChanged() const { return fChanged; }
  void SetChanged(bool changed) { fChanged = changed; }
  void SetFilter(TbEditFilterProc filter, void* data) {
    fFilter = filter;
    fFilterData = data;
  }
  void Activate(bool active);
  bool IsActive() const { return fActive; }

  // A key of the keyboard (the event's character, key code and modifiers); false when the field
  // does not use it (Return, Enter, Tab, Escape, a refused character).
  bool Key(char16_t character, uint8_t keyCode, uint16_t modifiers);
  // A press at a point of the port: the caret there, or with Shift the selection to it; Drag
  // extends the selection from where the press was.
  void Click(TbPoint where, bool shift);
  void Drag(TbPoint where);
  // The same by character offset, for owners that measure the text themselves.
  void ClickAtOffset(int32_t offset, bool shift);
  void DragToOffset(int32_t offset) { MoveCaret(offset, true); }
  void Copy() const;
  void Cut();
  void Paste();
  void Clear();  // the selection removed

  void Draw();
  // Blinks the caret: answers true when it was drawn again.
  bool Idle();
  // The caret's blink without the drawing: true when it turned on or off.
  bool BlinkCaret();
  bool IsCaretShown() const { return fActive && fCaretShown && fStart == fEnd; }
  // The offset of the character boundary nearest to a point of the port.
  int32_t OffsetAt(TbPoint where) const;
  // The horizontal place of an offset in the port.
  int16_t XOfOffset(int32_t offset) const;

 private:
  void Replace(const std::u16string& text);  // the selection replaced, filtered
  void MoveCaret(int32_t to, bool extend);
  void DrawCaret();

  TbPort* fPort;
  TbRect fRect;
  std::u16string fText;
  int32_t fStart = 0;
  int32_t fEnd = 0;
  int32_t fAnchor = 0;   // the end of the selection that a drag or Shift keeps
  int16_t fScroll = 0;   // pixels of the text hidden at the left
  bool fChanged = false;
  bool fActive = false;
  bool fCaretShown = false;
  uint32_t fCaretTicks = 0;
  TbEditFilterProc fFilter = nullptr;
  void* fFilterData = nullptr;
};
