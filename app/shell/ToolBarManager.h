// ToolBarManager: the one toolbar strip under the frame's menu bar, in the form the front window asks
// for: the design toolbar (mode 0) while a window of the design process is in front, else the icon
// toolbar of an application's own menu bars (mode 2). This program has no user environment beside the
// design one, so the design toolbar's user page (mode 1) is never asked for. The structure settings
// 'TBa2' (modes 0 and 1, default on) and 'TBar' (mode 2, default off) say whether a mode shows.
// Only one process (the first) builds, draws and tracks the strip.
#pragma once

#include <cstdint>
#include <memory>

#include "app/shell/DesignToolBar.h"
#include "app/shell/IconToolBar.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/values/VObject.h"

constexpr TbTypeCode kShowToolbarInDesign = TbFourCC("TBa2");
constexpr TbTypeCode kShowToolbarInApplication = TbFourCC("TBar");
constexpr int16_t kToolbarSettingNumber = -128;
constexpr int16_t kDesignToolbarHeight = 55;
constexpr int16_t kDesignMode = 0;

class ToolBarQ9 : public VObject {
 public:
  ToolBarQ9();
  ~ToolBarQ9() override;

  void ReadSettings();
  void SetShowInDesign(bool on, bool save);
  void SetShowInApplication(bool on, bool save);
  bool IsModeShown(int16_t mode) const;
  // The mode the front window asks for, switched to.
  void ChooseMode();
  void SetMode(int16_t mode);
  void ShowToolBar();
  void CloseToolBar();
  void Refresh(bool force);
  void Idle();
  // 'CHTB': 0 choose the mode, 1 refresh, 2 close.
  void HandleMessage(uint32_t message, uint16_t value);
  // An event of the strip's window; true when it was taken.
  bool HandleEvent(const TbEventRecord& event);

  // Dragged off the top by its empty part, the strip floats in a small window of its own at the
  // drop; that window dragged back into the band under the menu bar docks it again. A place off the
  // screen is brought inside it. The user's profile keeps where it floats ([Q9_Station] "ToolBar").
  void Float(int16_t left, int16_t top);
  void Dock();
  bool IsFloating() const { return fFloating; }

  int16_t GetMode() const { return fMode; }
  TbWindowPtr GetWindow() const { return fWindow; }
  OldQ9ToolBar& Icons() { return fIcons; }
  DialQ9ToolBar* Design() const { return fDesign.get(); }
  int16_t GetShiftedHeight() const { return fShifted; }
  void SetEnabled(bool enabled) { fEnabled = enabled; }
  // The process that builds, draws and tracks the strip (the first, or user mode's main process).
  void SetOwnerProcess(int16_t process) { fProcess = process; }

 private:
  bool InOwnProcess() const;
  bool MakeWindow();
  void DragStrip(TbPoint press);
  void DragFloating(TbPoint press);
  void DockWhenInBand();
  void DisposeWindow();
  void SetHeight(int16_t mode);
  void ShiftDocumentArea(int16_t delta);
  bool ShowDesignToolbar();
  void CloseDesignToolbar();
  int16_t FrontWindowMode() const;
  bool RouteDesignEvent(const TbEventRecord& event);

  int16_t fMode = -1;
  TbWindowPtr fWindow = nullptr;
  OldQ9ToolBar fIcons;
  std::unique_ptr<DialQ9ToolBar> fDesign;
  int16_t fFrontOwner = -1;  // the process of the front window when the mode was last chosen
  bool fShowInDesign = true;
  bool fShowInApplication = false;
  bool fSettingsChanged = false;
  int16_t fShifted = 0;
  uint32_t fLastRefresh = 0;
  bool fEnabled = true;
  int16_t fProcess = 1;
  bool fFloating = false;
};

constexpr int16_t kFloatingToolbarProc = 720;
constexpr int16_t kToolbarDockBand = 30;  // below the menu bar: a drop there docks

// The program's toolbar manager, made at the first call; GetToolBarWindow the strip's window (null
// without one), DesignToolbarWindow the same while it shows; SetToolbarActive and SetToolbarInactive
// set and clear the manager's active mark (while clear, the mode is not changed).
ToolBarQ9& ToolBar();
TbWindowPtr GetToolBarWindow();
TbWindowPtr DesignToolbarWindow();
void SetToolbarActive();
void SetToolbarInactive();
// The runtime menu bars' registration of a menu's toolbar pictures, and its removal.
void SetMenuIcons(int16_t menu, TbHandle list);
void RemoveMenuIcons(int16_t menu);
