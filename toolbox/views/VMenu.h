// VMenu: a menu of the views: the command it reports to, the one owner it has (the frame that
// shows it, a parent menu, a menu bar or a dialog), and the native menu it builds for itself. The
// owner chain finds commands, shortcuts and the painter, and hears the choice. A menu shows as a
// native pop-up whose owner-drawn items the menu measures and draws itself.
#pragma once

#include <cstdint>

#include "platform/porting/TbNativeMenuTracking.h"
#include "platform/porting/TbNativeMenus.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class VCommand;
class VControl;
class VFrame;
class VMenuBar;
class VMenuItem;
class VPainter;
class VShortcut;

// A dialog as the owner of a menu (reached through MenuDialogServices).
struct MenuDialogOwner {
  VObject* dialog;
};

class VMenu : public VObject {
 public:
  VMenu(VFrame* ownerControl, int32_t commandNumber);
  VMenu(VMenu* parentMenu, int32_t commandNumber);
  VMenu(VMenuBar* ownerMenuBar, int32_t commandNumber);
  VMenu(MenuDialogOwner ownerDialog, int32_t commandNumber);
  ~VMenu() override;
  VMenu(const VMenu&) = delete;
  VMenu& operator=(const VMenu&) = delete;

  virtual void BuildNativeMenu(VPainter* painter, bool popUp, bool asSubmenu) = 0;
  virtual void DisposeNativeMenu(bool flag);
  virtual VCommand* GetCommand() const { return fCommand; }
  virtual void CommandChanged(VCommand*) {}
  virtual VCommand* FindCommand(int32_t number) const;
  virtual void ChooseItem(int32_t item);
  virtual void SetSmallFont(bool flag) { fSmallFont = flag; }
  virtual void Measure(VPainter*, int32_t*, int32_t*) {}
  virtual void DrawAll(VPainter*, int32_t, int32_t) {}
  virtual void DrawFrame(VPainter* painter, int32_t width, int32_t height);
  virtual int32_t TrackMouse(VPainter*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
  virtual void GetItemRect(int32_t, int32_t*, int32_t*, int32_t*, int32_t*) {}
  virtual void SetLookKind(int16_t lookKind) { fLookKind = int8_t(lookKind); }
  virtual bool IsTextMenu() const { return false; }
  virtual int32_t CountItems() const { return 0; }
  virtual VMenuItem* GetItem(int32_t) const { return nullptr; }
  virtual int32_t GetContentWidth() const { return 0; }
  virtual void DrawItem(VPainter*, VMenuItem*, int32_t, bool) {}
  virtual bool IsCustom() const { return false; }

  void DestroyNativeHandle();
  // The first control up the parent menus hears the command number and the parameter.
  bool SendChoice(VMenu* sender, int32_t commandNumber, intptr_t parameter);
  VShortcut* FindShortcut(int32_t commandNumber) const;
  VPainter* GetOwnerPainter();
  void ReleaseOwnerPainter();
  // Shows the menu with its top-left corner at the screen point (its right edge near x with
  // rightAlign) and carries out the choice.
  void PopUp(int32_t x, int32_t y, bool rightAlign);
  void PopUpWithArrow(int32_t x, int32_t y, bool rightAlign);
  // Shown from a bar of menu buttons: the loop also watches the bar and ends with its switch code
  // (TbNativeMenuTracking.h) when the mouse goes to another of its buttons; 0 after a choice or a
  // dismissal.
  int32_t PopUpInBar(int32_t x, int32_t y, const TbMenuBarTracking& bar);

  int32_t GetCommandNumber() const;
  void SetCommandByNumber(int32_t number);
  // The command goes away before the menu.
  virtual void ForgetCommand(VCommand* command) {
    if (fCommand == command) fCommand = nullptr;
  }
  bool IsSmallFont() const { return fSmallFont; }
  TbNativeMenu GetNativeMenu() const { return fNativeMenu; }
  VControl* GetOwnerControl() const;
  VFrame* GetOwnerFrame() const { return fOwnerControl; }
  VMenu* GetParentMenu() const { return fParentMenu; }
  VMenuBar* GetOwnerMenuBar() const { return fOwnerMenuBar; }
  VObject* GetOwnerDialog() const { return fOwnerDialog; }
  int16_t GetLookKind() const { return fLookKind; }
  void GetTitle(VString& title) const { title.AssignString(fTitle); }
  void SetTitle(const VString& title) { fTitle.AssignString(title); }

 protected:
  int32_t Track(int32_t x, int32_t y, bool rightAlign, const TbMenuBarTracking* bar);
  void SetNativeMenu(TbNativeMenu menu) { fNativeMenu = menu; }

 private:
  VFrame* fOwnerControl = nullptr;
  VMenu* fParentMenu = nullptr;
  VMenuBar* fOwnerMenuBar = nullptr;
  VObject* fOwnerDialog = nullptr;
  VCommand* fCommand = nullptr;
  VStr<255> fTitle;
  TbNativeMenu fNativeMenu = nullptr;
  int8_t fLookKind = -1;
  bool fSmallFont = false;
};
