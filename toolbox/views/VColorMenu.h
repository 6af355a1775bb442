// VColorMenu: a grid of the 256 colours of the toolbox's palette, the current colour's swatch
// beside the one under the mouse, and optionally named rows below (the command's list of named
// entries). The choice stores a colour in the command as its RGB value, or a named row k as
// 0xFF000000 + k.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/host/HostGdiTypes.h"
#include "toolbox/views/VCustomMenu.h"

class VArrayValue;

constexpr int32_t kColorMenuCells = 256;
constexpr int32_t kColorMenuNamedBase = 256;  // named row k is cell 256 + k
constexpr uint32_t kColorMenuNamedValue = 0xFF000000u;

class VColorMenu : public VCustomMenu {
 public:
  using VCustomMenu::VCustomMenu;
  ~VColorMenu() override;

  void LoadResources() override;
  void ReleaseResources() override;
  void Measure(VPainter* painter, int32_t* width, int32_t* height) override;
  void DrawAll(VPainter* painter, int32_t width, int32_t height) override;
  int32_t TrackMouse(VPainter* painter, int32_t width, int32_t height, int32_t x, int32_t y, int32_t current,
                     int32_t spare) override;
  void ChooseItem(int32_t cell) override;

  // The value a cell stores: a grid cell's RGB value (0 without the palette), a named row's mark.
  uint32_t CellValue(int32_t cell) const;
  bool HasPalette() const { return !fColors.empty(); }

 private:
  int32_t Cell() const;
  int32_t Gap() const;
  int32_t SwatchHeight() const;
  int32_t GridSize() const { return 17 * Gap() + 16 * Cell(); }
  void DrawNamedRow(VPainter* painter, int32_t row, int32_t state);

  std::vector<COLORREF> fColors;  // of the palette while it is held, entry n at n - 1
  VArrayValue* fNames = nullptr;  // the command's
  int32_t fRowHeight = 0;
  int32_t fNamedRows = 0;
  int32_t fWidth = 0;
};
