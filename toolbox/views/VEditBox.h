// VEditBox: a one-line entry field showing its command's text. It is drawn as a look element while
// it does not hold the focus; with the focus it hosts an editor (VEditFrame) inside its border,
// which does the typing, selection and clipboard. Return, Enter or a move of the focus commits the
// text: the command takes it and its number goes up the chain, and a handler answering false
// rejects it (the focus stays). An optional input filter, owned by the box, restricts the typing.
#pragma once

#include <cstdint>

#include "toolbox/views/VControl.h"

class VEditFrame;
class VPainter;
class VResourceFile;

class VEditBox : public VControl {
 public:
  // From an 'XEDT' template.
  VEditBox(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);
  ~VEditBox() override;

  void SetInputFilter(VObject* filter);
  VObject* GetInputFilter() const { return fFilter; }
  VEditFrame* GetEditor() const { return fEditor; }
  bool Commit();

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  void SetVisible(bool visible) override;
  bool MouseDown(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  void MarkChanged() override;
  void LoseFocus(VFrame* newFocus) override;
  void TakeFocus() override;
  bool CanLoseFocus() override { return Commit(); }
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void Activate(bool active) override;
  void SetEnabled(bool enabled) override;
  void PrepareToClose() override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  bool AcceptsScrapKind(TbTypeCode kind) override;
  int32_t GetEditState() override;
  bool HandlesUndo() override;
  void EnsureCommandValue() override;

  // After those of VControl.
  virtual VEditFrame* CreateEditor();

 private:
  explicit VEditBox(VFrame* parent);
  void DeleteEditor(VFrame* newFocus);

  VEditFrame* fEditor = nullptr;
  VObject* fFilter = nullptr;
};
