// VTextDropDown: the drop-down of texts, numbers, resource names or font names. Its command holds
// both halves of it: the choices, as the command's value array whose current element is the one
// chosen, and the value, the chosen element's text or what the user typed. An editable one hosts
// an editor in its text area while it holds the focus; the open list follows what is typed. The
// list is a VTextDropDownList in a scroller that fills the drop window.
#pragma once

#include <cstdint>

#include "toolbox/views/VDropDown.h"

class ControlTemplate;
class VArrayValue;
class VPainter;
class VResourceFile;
class VTextDropDownList;
class VViewScroller;

class VTextDropDown : public VDropDown {
 public:
  explicit VTextDropDown(VFrame* parent);
  // From an 'XDRP' template; a command number of 0 takes the template's.
  VTextDropDown(VFrame* parent, VPainter* painter, VResourceFile* file, int16_t templateId, int32_t commandNumber);
  ~VTextDropDown() override;

  void HandleWheel(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  void TakeFocus() override;
  bool CanLoseFocus() override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  int32_t GetCursorIdAt(const VPoint& point) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  bool HandlesUndo() override;
  void EnsureCommandValue() override;
  bool HasList() override;
  int32_t GetListHeight(int32_t space) override;
  void DrawValue(VPainter& painter, const VRect& textRect) override;
  void FillDropWindow(VDropWindow* window) override;
  void EmptyDropWindow() override;
  void OpenList(VClic& clic) override;
  VEditFrame* CreateEditor() override;
  void TakeCurrentChoice() override;

  // After those of VDropDown. The drop-down owns the filter and lends it to its editor.
  virtual void SetInputFilter(VObject* filter);

  // The command takes what was typed and its number goes up; false when its handler refused it.
  bool Commit();
  VObject* GetInputFilter() const { return fFilter; }
  VTextDropDownList* GetListView() const { return fListView; }
  VViewScroller* GetListScroller() const { return fListScroller; }
  int16_t GetVisibleRows() const { return fVisibleRows; }
  int16_t GetItemHeight() const { return fItemHeight; }
  bool IsFontList() const { return fFontList; }

 private:
  VArrayValue* GetChoices() const;
  void LoadChoices(VResourceFile* file, const ControlTemplate& data);

  VViewScroller* fListScroller = nullptr;
  VTextDropDownList* fListView = nullptr;
  VObject* fFilter = nullptr;
  int16_t fVisibleRows = 5;
  int16_t fItemHeight;
  bool fFontList = false;
  bool fChooseOnClose = false;
};

// The height of a row of the text lists: 4 pixels and a 10-point line at the screen's resolution.
int16_t TextListItemHeight();
