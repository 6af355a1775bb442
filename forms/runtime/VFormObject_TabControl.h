// VFormObject_TabControl: tab controls (active kind 16). The tabs are the elements of the bound
// array (reals, integers, long integers, dates, texts or strings); the chosen tab is its current
// element. A Boolean array named like the tab array with "_" appended disables tab n where its
// element n is false (a missing array, another type or a short one leaves tabs enabled). The look
// draws the tabs and finds the one under a click; choosing an enabled tab stores it, raises the
// click event and, with the go-to-page action, shows the page of that number. When the tabs do not
// fit, the look shows two scroll arrows: a click on one moves the first visible tab only, and the
// layout keeps the chosen tab in view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/runtime/VFormObject.h"

struct FormObjectTabs;

class VFormObject_TabControl : public VFormObject {
 public:
  using VFormObject::VFormObject;

  void Draw(VPainter& painter) override { DrawTabControlObject(painter); }
  void DrawTabControlObject(VPainter& painter);
  bool IsInteractive() const override { return !IsDisabled(); }
  void HandleMouseDown(int32_t clickCount, int16_t v, int16_t h) override;
  void Open() override;
  void LoadValue(bool) override;
  // The row is laid out again at a new place, and when its variable changed.
  void Moved(const ObjectRect&, const ObjectRect&) override { ComputeTabLayout(); }
  bool RefreshValue(bool force) override;

  // The bound variable when it is an array of one of the choice types.
  bool ReadTabArray(LangValue& array) const;
  // The Boolean array named after the variable with "_" appended; false when there is none.
  bool ReadTabEnabledArray(LangValue& flags) const;
  // A press at (v, h) of the window: the enabled tab under it chosen; a scroll arrow moves the
  // first visible tab. False when no tab was chosen.
  bool TrackTabControl(int16_t v, int16_t h, int32_t clickCount);
  // The layout state of the tab row from the labels' widths in the object's font: whether the tabs
  // need the scroll arrows, the row's height and the first visible tab, moved to keep the chosen
  // tab in view.
  void ComputeTabLayout();
  int16_t FirstVisibleTab() const { return fFirstVisible; }
  uint16_t TabLayoutFlags() const { return fLayoutFlags; }
  int16_t TabRowHeight() const { return fRowHeight; }
  // The tabs as the look draws them; false when the variable is not such an array.
  bool ReadTabs(FormObjectTabs* tabs) const;
  // The tab (from 1) under (v, h) of the window, 0 for none.
  int32_t TabAt(int16_t v, int16_t h);
  bool IsTabEnabled(int32_t tab) const;
  // The tabs' labels; none when the variable is not such an array.
  std::vector<std::string> TabLabels() const;
  // Chooses the tab as a click on it does; false when it is not an enabled tab.
  bool ChooseTab(int32_t tab, int32_t clickCount);

 private:
  int16_t fFirstVisible = 1;
  uint16_t fLayoutFlags = 0;
  int16_t fRowHeight = 0;
};

// The layout flags of a tab control.
enum : uint16_t { kTabLayoutScrolls = 1, kTabLayoutIconsOnly = 2, kTabLayoutComputed = 4 };

// The width a tab's label takes: its text, the extra room asked and the tab's own padding.
int16_t TabWidth(const unsigned char* text, int16_t length, int16_t extra);
