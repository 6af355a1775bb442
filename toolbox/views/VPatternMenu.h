// VPatternMenu: a grid of 36 cells, "none" and the 35 patterns of the toolbox's pattern list; the
// choice stores the cell number in the command (1 for "none", cell n showing pattern n - 1).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "toolbox/views/PatternList.h"
#include "toolbox/views/VCustomMenu.h"

class VIcon;

constexpr int32_t kPatternMenuCells = 36;

class VPatternMenu : public VCustomMenu {
 public:
  using VCustomMenu::VCustomMenu;
  ~VPatternMenu() override;

  void LoadResources() override;
  void ReleaseResources() override;
  void Measure(VPainter* painter, int32_t* width, int32_t* height) override;
  void DrawAll(VPainter* painter, int32_t width, int32_t height) override;
  int32_t TrackMouse(VPainter* painter, int32_t width, int32_t height, int32_t x, int32_t y, int32_t current,
                     int32_t spare) override;
  void ChooseItem(int32_t cell) override;

  bool HasPatterns() const { return !fPatterns.empty(); }

 private:
  int32_t CellWidth() const { return IsSmallFont() ? 16 : 24; }
  int32_t CellHeight() const { return IsSmallFont() ? 12 : 16; }
  int32_t Gap() const { return IsSmallFont() ? 1 : 2; }
  void DrawCell(VPainter* painter, int32_t cell, int32_t current, int32_t lastFrameColor);

  std::vector<FillPattern> fPatterns;  // of the list while it is held
  VIcon* fNoneIcon = nullptr;
};
