// VNatifEditFrame: the one-line editor that edit boxes and editable drop-downs host while they hold
// the focus. Its text lives in a text-edit frame over the same rectangle, which does the typing,
// caret, selection, scrolling and clipboard; this frame sends keys and clicks through the box's
// input filter, answers the Edit menu's commands and tells which of them are possible. The text
// holder is a child of this frame only for painting and coordinates: its focus messages stop here,
// so the focus manager only ever sees the box.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/views/VEditFrame.h"

class VFrameTextEdit;
class VInputFilter;

class VNatifEditFrame : public VEditFrame {
 public:
  VNatifEditFrame(VFrame* parent, const VShape* shape);
  ~VNatifEditFrame() override;

  void SetText(const VString& text) override;
  void GetText(VString& text) const override;
  void SetModified(bool modified) override { fChanged = modified; }
  bool IsModified() const override { return fChanged; }
  void SetInputFilter(VObject* filter, bool owned) override;
  void SelectAll() override;

  void SetPosition(int32_t x, int32_t y, int16_t mode) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  void MarkChanged() override { fChanged = true; }
  void TakeFocus() override;
  void LoseFocus(VFrame* newFocus) override;
  void Activate(bool active) override;
  void Idle(bool mouseDown) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  int32_t GetEditState() override;
  bool AcceptsScrapKind(TbTypeCode kind) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;

  // When set, Return is typed into the text, which then takes several lines.
  void SetAcceptsReturn(bool accepts);
  // 0 left, 1 centre, 2 right.
  void SetJustification(int16_t kind);

  // What the input filters work through; selection and clicks need a shown, focused frame.
  int16_t OwnHandleKey(VKeySwitch& key);
  void OwnHandleClick(VClic& clic);
  int32_t GetSelectionStart();
  void GetSelection(int32_t* start, int32_t* end);
  void SetSelection(int32_t start, int32_t end);
  // The whole text, unfiltered.
  void SetHolderText(const VString& text);
  void GetHolderText(VString& text) const;

  VFrameTextEdit* GetTextHolder() const { return fHolder.get(); }

 private:
  bool IsLive() const { return !IsHidden() && IsVisible() && IsFocused(); }
  void UndoToCommittedValue();

  std::unique_ptr<VFrameTextEdit> fHolder;
  bool fChanged = false;
  bool fAcceptsReturn = false;
  bool fOwnsFilter = false;
  VInputFilter* fFilter = nullptr;
};

// The editor of an edit box, in the box's rectangle.
VEditFrame* NewNatifEditFrame(VFrame* parent, const VRect& rect);
