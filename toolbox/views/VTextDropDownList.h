// VTextDropDownList: the rows of an open text drop-down's choices, one element of the command's
// value array a row, in the scroller of the drop window. The mouse and the arrows move the
// current element; a release closes the list. Typed characters search the elements by their
// beginning, a pause of more than 14 ticks starting a new search.
#pragma once

#include <cstdint>

#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VScrolledView.h"

class VArrayValue;
class VViewScroller;

class VTextDropDownList : public VScrolledView {
 public:
  // The array stays the command's.
  VTextDropDownList(VViewScroller* scroller, VArrayValue* choices, bool fontList);

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  void MouseMovedInside(VClic& clic) override;
  bool MouseUp(VClic& clic) override;
  int32_t GetVerticalLineStep(bool) const override { return fItemHeight; }
  int32_t AdjustVerticalScroll(int32_t dy) override;

  // After those of VScrolledView.
  virtual void UpdateList(bool selectCurrent);

  // The element becomes current and its row is scrolled into view.
  void SelectItem(int32_t index);
  const VString& GetTypedText() const { return fTyped; }

 private:
  void DrawRow(VPainter& painter, int32_t index);
  bool TypeAhead(const VKeySwitch& key);
  int32_t Search(int32_t comparison) const;
  VViewScroller* GetScroller() const;

  VArrayValue* fChoices;
  int32_t fItemHeight;
  VStr<255> fTyped;
  uint32_t fLastKeyTime = 0;
  bool fFontList;
};
