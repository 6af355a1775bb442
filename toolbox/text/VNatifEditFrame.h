// VNatifEditFrame: the one-line editor that an edit box hosts while it holds the focus: the porting
// layer's edit field (typing, caret, selection, clipboard) shown through the frame's painter, with
// the box's input filter deciding what may be typed.
#pragma once

#include "platform/porting/TbEditField.h"
#include "toolbox/views/VEditFrame.h"

class VInputFilter;

class VNatifEditFrame : public VEditFrame {
 public:
  VNatifEditFrame(VFrame* parent, const VShape* shape);
  ~VNatifEditFrame() override;

  void SetText(const VString& text) override;
  void GetText(VString& text) const override;
  void SetModified(bool modified) override;
  bool IsModified() const override { return fModified || fField.IsChanged(); }
  void SetInputFilter(VObject* filter, bool owned) override;
  void SelectAll() override;

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  void MarkChanged() override { fModified = true; }
  void TakeFocus() override;
  void LoseFocus(VFrame* newFocus) override;
  void Idle(bool mouseDown) override;
  bool AcceptsScrapKind(TbTypeCode kind) override;

  const TbEditField& GetField() const { return fField; }

 private:
  static bool Filter(void* data, const std::u16string& text, int32_t position, char16_t character);
  // The character offset nearest to a local x, measured with the painter's font.
  int32_t OffsetAtX(VPainter& painter, int32_t x) const;
  int32_t XOfOffset(VPainter& painter, int32_t offset) const;

  TbEditField fField;
  VInputFilter* fFilter = nullptr;
  bool fOwnsFilter = false;
  bool fModified = false;
};

// The editor of an edit box, in the box's rectangle.
VEditFrame* NewNatifEditFrame(VFrame* parent, const VRect& rect);
