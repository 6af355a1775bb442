// VTextMenu: the general menu of the views: items read from an 'XMNU' resource (texts, commands'
// names, separators, and submenus of texts, fonts, colours and patterns), shown as a native menu
// whose string items carry their command's shortcut after a tab and whose checks follow the
// commands' values, and whose items with an icon are drawn by the menu. The menu owns its items.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/views/VMenu.h"

class VResourceFile;
struct TbNativeMenuItem;

constexpr int32_t kTextMenuShortcutGap = 13;  // between the texts and the shortcuts

class VTextMenu : public VMenu {
 public:
  // With a resource number of 0 or no file the menu stays empty, for its owner to fill.
  VTextMenu(VMenu* parentMenu, VPainter* painter, int32_t commandNumber, VResourceFile* file, int16_t number);
  VTextMenu(MenuDialogOwner ownerDialog, VPainter* painter, int32_t commandNumber, VResourceFile* file,
            int16_t number);
  VTextMenu(VMenuBar* ownerMenuBar, VPainter* painter, int32_t commandNumber, VResourceFile* file, int16_t number);
  VTextMenu(VFrame* ownerControl, VPainter* painter, int32_t commandNumber, VResourceFile* file, int16_t number);
  ~VTextMenu() override;

  void ReadMenuResource(VPainter* painter, VResourceFile* file, int16_t number);
  // With the flag the items are deleted, else only taken out of the menu.
  void DeleteItems(bool deleteThem);
  // The submenu of the first submenu item whose command has that number.
  VMenu* FindSubmenu(int32_t commandNumber) const;
  // Called by an item as it is made and as it goes: at the place (from 1) when above 0, else last.
  void InsertItem(VMenuItem* item, int32_t place);
  void RemoveItem(VMenuItem* item);
  // The item checked with the system's mark whatever its command says; 0 for none.
  void SetMarkedItem(int32_t item) { fMarkedItem = item; }

  void BuildNativeMenu(VPainter* painter, bool popUp, bool asSubmenu) override;
  void DisposeNativeMenu(bool flag) override;
  void CommandChanged(VCommand* command) override;
  void ForgetCommand(VCommand* command) override;
  void ChooseItem(int32_t item) override;
  void SetSmallFont(bool flag) override;
  void SetLookKind(int16_t lookKind) override;
  void Measure(VPainter* painter, int32_t* width, int32_t* height) override;
  bool IsTextMenu() const override { return true; }
  int32_t CountItems() const override { return int32_t(fItems.size()); }
  VMenuItem* GetItem(int32_t n) const override;
  int32_t GetContentWidth() const override {
    return fCheckColumn + fTextColumn + fModifierColumn + fKeyColumn + kTextMenuShortcutGap;
  }
  void DrawItem(VPainter* painter, VMenuItem* item, int32_t width, bool selected) override;

  int16_t GetTotalHeight() const { return fTotalHeight; }
  int16_t GetLineHeight() const { return fLineHeight; }
  int16_t GetItemsThatFit() const { return fItemsThatFit; }

 private:
  // The native item of the menu's item, new or refreshed.
  void FillNativeItem(VMenuItem* item, int32_t number, TbNativeMenuItem* native) const;
  bool ItemEnabled(const VMenuItem* item) const;
  void RefreshNativeMenu();
  // Whether a submenu item may read that resource under this menu: not one of the menus it sits in,
  // and not deeper than kMaxSubmenuDepth.
  bool MayReadSubmenu(const VResourceFile* file, int16_t number) const;

  std::vector<VMenuItem*> fItems;
  const VResourceFile* fResourceFile = nullptr;  // what the menu was read from, to refuse a cycle
  int16_t fResourceNumber = 0;
  int16_t fTotalHeight = 0;
  int16_t fLineHeight = 0;
  int16_t fFirstShown = 0;
  int16_t fItemsThatFit = 0;
  int16_t fScrollState = 0;
  int16_t fCheckColumn = 0;
  int16_t fTextColumn = 0;
  int16_t fModifierColumn = 0;
  int16_t fKeyColumn = 0;
  int16_t fOwnerDrawnShortcut = 0;
  int32_t fMarkedItem = 0;
  // Set while the items are first built: a submenu may change a command then (a font menu's first
  // name), and the build already reads the commands as they are; building again inside would recurse.
  bool fBuilding = false;
};
