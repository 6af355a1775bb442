// VDropDown: a field that shows the current value with a button at its right end. A click opens
// the list of choices in a pop-up window of its own (VDropWindow) and the control runs a modal loop
// until the user chooses, presses Esc or Tab, presses outside the list or the window's activation
// changes. While the loop runs it sees the input first: presses, releases, keys and the wheel go to
// the list or the control, and a press outside closes the list without reaching anything else. An
// editable drop-down hosts an editor in its text area while it holds the focus. Subclasses supply
// the list.
#pragma once

#include <cstdint>

#include "toolbox/views/VListControl.h"

class VDropWindow;
class VEditFrame;
class VRect;

class VDropDown : public VListControl {
 public:
  VDropDown(VFrame* parent, int32_t commandNumber);
  ~VDropDown() override;

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  void HandleWheel(VClic&) override {}
  void MarkChanged() override;
  void LoseFocus(VFrame* newFocus) override;
  void TakeFocus() override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void Activate(bool active) override;
  void PrepareToClose() override;
  bool AcceptsScrapKind(TbTypeCode kind) override;
  int32_t GetEditState() override;

  // After those of VControl.
  virtual bool HasList() { return false; }
  virtual bool IsEditable() { return fEditable; }
  virtual int32_t GetListHeight(int32_t) { return 70; }
  virtual int32_t GetListWidth(int32_t) { return GetWidth() - 4; }
  virtual void DrawValue(VPainter&, const VRect&) {}
  virtual void GetButtonRect(VRect& rect) const;
  virtual void GetTextRect(VRect& rect) const;
  virtual void DropList(VClic& clic);
  virtual void FillDropWindow(VDropWindow*) {}
  virtual void EmptyDropWindow() {}
  virtual void OpenList(VClic& clic) { DropList(clic); }
  virtual VEditFrame* CreateEditor() { return nullptr; }
  virtual void TakeCurrentChoice() {}

  // The drop-down whose list is open, or null: one at a time in the program.
  static VDropDown* GetOpenDropDown();
  bool IsOpen() const { return fOpen; }
  bool IsCancelled() const { return fCancelled; }
  bool IsCommitted() const { return fCommitted; }
  VDropWindow* GetDropWindow() const { return fDropWindow; }
  VEditFrame* GetEditor() const { return fEditor; }
  VPainter* GetListPainter() const { return fListPainter; }
  uint8_t GetNesting() const { return fNesting; }

 protected:
  void SetEditable(bool editable) { fEditable = editable; }
  void SetFramed(bool framed) { fFramed = framed; }
  void SetCommitted(bool committed) { fCommitted = committed; }
  void SetCancelled(bool cancelled) { fCancelled = cancelled; }
  // Closes the list: cancelled by Esc or a press outside, or by a choice.
  void CloseList(bool cancelled) {
    fOpen = false;
    fCancelled = cancelled;
  }
  // Repaints the control at once through the painter the open list holds (or one taken for it).
  void RepaintNow();

 private:
  class ListLoop;
  void DeleteEditor(VFrame* newFocus);
  void DrawButtonNow(int32_t state);
  void PlaceDropWindow();
  void TakeOpeningActivations();
  void PaintDropWindow();

  VPainter* fListPainter = nullptr;
  VDropWindow* fDropWindow = nullptr;
  VEditFrame* fEditor = nullptr;
  bool fEditable = false;
  bool fOpen = false;
  bool fCancelled = false;
  bool fCommitted = false;
  bool fFramed = true;
  uint8_t fNesting = 0;
  int32_t fButtonState = 0;  // element state of the button while a press on it is tracked
};
