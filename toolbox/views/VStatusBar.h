// VStatusBar: the strip along the bottom of a dock view, with a left and a right group of small controls
// read from an 'XBAR' resource ('XTAB' starts the right group), kept centred and clear of the grow box.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/views/VView.h"

class VDockView;
class VPainter;
class VProgressIndicator;
class VResourceFile;

class VStatusBar : public VView {
 public:
  // Builds the bar of 'XBAR' number and gives it to the dock.
  VStatusBar(VDockView* dock, VPainter* painter, VResourceFile* file, int16_t number);
  ~VStatusBar() override;

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  bool HandleClick(VClic& clic) override;
  void RemoveChild(VFrame* child) override;

  // After those of VView.
  virtual void SaveState(VResourceFile* file);

  void ArrangeItems();
  // The gauge in front of the left group, which is hidden meanwhile; its title is string index of the
  // list of the file.
  void BeginProgress(VResourceFile* file, int16_t list, int16_t index, int32_t maximum);
  void UpdateProgress(int32_t amount);
  void EndProgress();
  VProgressIndicator* GetProgressIndicator() const { return fProgress; }
  void SetDrawMode(uint8_t mode);
  uint8_t GetDrawMode() const { return fDrawMode; }
  const std::vector<VFrame*>& LeftItems() const { return fLeft; }
  const std::vector<VFrame*>& RightItems() const { return fRight; }

 private:
  std::vector<VFrame*> fLeft;
  std::vector<VFrame*> fRight;
  uint8_t fDrawMode = 0;
  VProgressIndicator* fProgress = nullptr;  // a child while a progress runs
};
