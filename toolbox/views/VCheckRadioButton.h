// VCheckRadioButton: the base of check boxes and radio buttons, a box or a radio button with a
// text whose command holds 0 off, 1 on or 2 mixed. A tri-state box goes off, on, mixed, off. That
// only one radio button of a set is on is their commands' business: the control sets its own.
#pragma once

#include <cstdint>

#include "toolbox/views/VControl.h"

class VPainter;
class VResourceFile;

class VCheckRadioButton : public VControl {
 public:
  explicit VCheckRadioButton(VFrame* parent);
  // From an 'XCHK' template.
  VCheckRadioButton(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);

  bool IsTriState() const { return fTriState; }
  void SetTriState(bool triState) { fTriState = triState; }
  int32_t GetElement() const { return fElement; }

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  void CopyGeometry(VFrame* parent, const VFrame& source, int32_t value) override;
  void EnsureCommandValue() override;

  // After those of VControl.
  virtual bool IsRadio() const = 0;

 protected:
  void SetElement(int32_t element) { fElement = element; }

 private:
  bool fTriState = false;
  int32_t fElement = 0;
  // While the mouse is held the box alone is drawn in the tracked state, straight over what the
  // control shows, so that its label stays as it was drawn.
  void DrawTracked(int32_t state);

  bool fTracking = false;     // while the mouse is held down a repaint shows the tracked state
  int32_t fTrackedState = 0;
};

class VCheckBox : public VCheckRadioButton {
 public:
  explicit VCheckBox(VFrame* parent);
  VCheckBox(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);
  bool IsRadio() const override { return false; }
  VFrame* Clone(VFrame* newParent, int32_t value) override;
};

class VRadioButton : public VCheckRadioButton {
 public:
  explicit VRadioButton(VFrame* parent);
  VRadioButton(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);
  bool IsRadio() const override { return true; }
  VFrame* Clone(VFrame* newParent, int32_t value) override;
};
