// PropertyList: the two-column grid of the form editor's properties panel: one row per property of
// the objects selected in the editor (or of the form when nothing is selected), grouped under
// collapsible theme rows; the names on the left, the values on the right through the rows'
// displayers, whose controls are the in-place editors. The list neither reads nor writes values:
// its owner fills the rows' commands and takes the commands the rows send up (SendMessage).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/formobjects/PropertyDisplayers.h"
#include "toolbox/grids/VCellView.h"

class PropertyEditingContext;

// The display modes of a theme list: which rows not applicable to the selection still show.
enum : int16_t { kDisplayApplicable = 0, kDisplayGreyed = 1, kDisplayAll = 2, kDisplaySynonyms = 3 };

class PropertyList : public VCellView {
 public:
  explicit PropertyList(VFrame* parent, const VShape* shape = nullptr);
  ~PropertyList() override;

  // The shown themes, in the order of the theme numbers given; an empty list shows none.
  void SetThemeList(const std::vector<int16_t>& themes, int16_t displayMode);
  // All themes of the index, in the display mode.
  void ShowAllThemes(int16_t displayMode);
  void Update(PropertyEditingContext* context, bool recompute, bool deferred);
  PropertyDisplayer* RowAt(int16_t row) const;
  TruePropertyDisplayer* RowOfProperty(int32_t property) const;
  void SelectRow(int16_t row, bool scroll, int16_t direction);
  PropertyDisplayer* CurrentRow() const { return fCurrent; }
  int16_t RowCount() const { return int16_t(GetRowCount()); }
  PropertyEditingContext* EditingContext() const { return fContext; }
  const std::vector<ThemePropertyDisplayer*>& ShownThemes() const { return fShownThemes; }
  const std::vector<TruePropertyDisplayer*>& AllRows() const { return fAllRows; }
  int32_t LargestPropertyNumber() const { return fLargestProperty; }
  // The properties window's themes box, kept here for the list (which draws its themes either way).
  void SetThemesShown(bool shown) { fThemesShown = shown; }
  bool ThemesShown() const { return fThemesShown; }
  // The block with the expanded flags of the shown themes, one byte each, behind its twelve bytes of
  // options (kept as they were).
  std::vector<uint8_t> StateBlock(const std::vector<uint8_t>& previous) const;
  void ApplyStateBlock(const std::vector<uint8_t>& block);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  int16_t HandleKey(VKeySwitch& key) override;
  void LoseFocus(VFrame* newFocus) override;
  void TakeFocus() override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void Idle(bool mouseDown) override;
  void PrepareToClose() override;
  void BeginCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer) override;
  void EndCellLayer(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int16_t layer) override;
  void DrawCell(VPainter& painter, const VRegion* region, VCellScrolledView* pane, int32_t column, int32_t row,
                int32_t x, int32_t y, int32_t width, int32_t height, int16_t layer) override;
  void CellClicked(VCellScrolledView* pane, int32_t column, int32_t row, VClic& clic) override;
  void DrawSelectionHighlight(VCellScrolledView*, const VCellRangeList&, VPainter&, const VRegion&) override {}
  void DrawCurrentCellFrame(VPainter&, int32_t, int32_t, const VShape&) override {}

 private:
  int32_t LoadThemes();
  void Recompute();
  void SetColumnWidths();
  int16_t StepToEnabled(int16_t row, int16_t direction) const;
  int16_t TypeAhead(char16_t character, uint32_t tick);
  void DrawTheme(VPainter& painter, ThemePropertyDisplayer& theme, int32_t column, int32_t x, int32_t y,
                 int32_t width, int32_t height);
  void DrawName(VPainter& painter, TruePropertyDisplayer& row, int32_t x, int32_t y, int32_t width, int32_t height);

  std::vector<ThemePropertyDisplayer*> fShownThemes;
  std::vector<std::unique_ptr<ThemePropertyDisplayer>> fAllThemes;
  std::vector<TruePropertyDisplayer*> fAllRows;  // in ascending name order; the themes own them
  bool fUpdatePending = false;
  bool fPendingRecompute = false;
  int32_t fLargestProperty = 0;
  PropertyDisplayer* fCurrent = nullptr;
  PropertyDisplayer* fPreviousCurrent = nullptr;
  PropertyEditingContext* fContext = nullptr;
  std::string fTyped;
  uint32_t fLastKeyTick = 0;
  int16_t fSelectionGuard = 0;
  int32_t fWidestName = 0;
  int16_t fDisplayMode = kDisplayApplicable;
  bool fThemesShown = true;
  bool fPassingClick = false;
};
