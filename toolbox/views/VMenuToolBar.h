// VMenuToolBar: the menu bar of a dock view drawn as a toolbar ('XMBA'): a row of menu buttons, each
// popping up its menu, with an optional overflow button at its right end. It docks, floats and saves
// itself like any toolbar but spans the whole width of a top or bottom side, and it tracks its menus
// as a menu bar does: while one menu is open, the mouse going over another button of the bar opens
// that one instead. It can also give its menus to a native menu bar and take them back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VToolBar.h"

class VMenu;
class VMenuBar;
class VMenuButton;
class VPushButton;

constexpr int16_t kOverflowButtonTemplate = 9054;
constexpr int32_t kOverflowCommand = 20;

class VMenuToolBar : public VToolBar {
 public:
  VMenuToolBar(VDockView* dock, VPainter* painter, VResourceFile* file, int16_t number);
  // The copy shown by a floating window.
  VMenuToolBar(VFrame* newParent, VPainter* painter, const VMenuToolBar& source, int16_t ownerProcess);
  ~VMenuToolBar() override;

  TbTypeCode GetFrameKind() const override { return kMenuToolBarResourceType; }
  bool HandleClick(VClic& clic) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  bool IsMenuToolBar() const override { return true; }
  void SetDockSide(uint8_t side) override;
  void ArrangeItems() override;

  void SetOverflowButton(bool wanted);
  VPushButton* GetOverflowButton() const { return fOverflowButton; }
  bool HasOverflowFlag() const { return fOverflowFlag; }
  // The bar's menus in a native menu bar shown on the frame window: the buttons hide (all of the bar
  // when it holds nothing else). DropMenuBar gives the menus back and shows the buttons again.
  VMenuBar* MakeMenuBar();
  void DropMenuBar();
  VMenuBar* GetMenuBar() const { return fMenuBar.get(); }
  void GetNames(VString& first, VString& second) const {
    first.AssignString(fFirstName);
    second.AssignString(fSecondName);
  }

 protected:
  bool IsLeftOutOfMeasures(const VFrame* frame) const override;

 private:
  void MakeOverflowButton(VPainter* painter);
  // The visible menu buttons in child order.
  std::vector<VMenuButton*> MenuButtons() const;
  // Pops up the buttons' menus from the one pressed until one closes without a switch to another.
  void TrackMenus(VMenuButton* pressed);

  bool fOverflowFlag = false;
  VPushButton* fOverflowButton = nullptr;  // the last child
  VStr<80> fFirstName;
  VStr<80> fSecondName;
  std::unique_ptr<VMenuBar> fMenuBar;
  // The buttons hidden while the native bar stands in for them; null when the whole bar hides.
  std::unique_ptr<std::vector<VMenuButton*>> fHiddenButtons;
  // The menus the native bar shows, each with the button it came from.
  std::vector<std::pair<VMenuButton*, std::shared_ptr<VMenu>>> fLentMenus;
};
