// PlainLayoutView: for the scope of a test, new layout editors show the form at their window's
// top-left corner without the form area, the rulers or the page limits that the editor's preferences
// give them by default, so that a form point is the window point; the preferences are put back after.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

#include "design/formeditor/FormEditorSettings.h"

class PlainLayoutView {
 public:
  // The preferences' numbers: 1 the form area, 2 the rulers, 3 the page limits.
  enum : int16_t { kFormArea = 1, kRulers = 2, kPageLimits = 3 };
  explicit PlainLayoutView(std::initializer_list<int16_t> off = {kFormArea, kRulers, kPageLimits}) {
    for (int16_t option = 1; option <= kDisplayOptionCount; ++option)
      fKept[size_t(option - 1)] = GetDefaultDisplayOption(option);
    for (int16_t option : off) SetDefaultDisplayOption(option, false);
  }
  ~PlainLayoutView() {
    for (int16_t option = 1; option <= kDisplayOptionCount; ++option)
      SetDefaultDisplayOption(option, fKept[size_t(option - 1)]);
  }
  PlainLayoutView(const PlainLayoutView&) = delete;
  PlainLayoutView& operator=(const PlainLayoutView&) = delete;

 private:
  std::array<bool, kDisplayOptionCount> fKept{};
};
