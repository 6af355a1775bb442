// VToolBar: a strip of small controls and separators built from an 'XBAR' resource, docked against one
// side of its dock view. It measures itself for the side it sits on, wraps its items into rows or
// columns, shows a grip to drag it by and writes its side, place and shown state back into its resource.
// VSpace: the separator between items.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/views/VView.h"

class VCommand;
class VDockView;
class VPainter;
class VResourceFile;
class VToolBarWindow;

constexpr TbTypeCode kToolBarResourceType = TbFourCC("XBAR");
constexpr TbTypeCode kSpaceKind = TbFourCC("XSPC");
constexpr TbTypeCode kMenuToolBarResourceType = TbFourCC("XMBA");

enum : uint8_t {
  kDockFloating = 0,
  kDockLeft = 1,
  kDockTop = 2,
  kDockRight = 3,
  kDockBottom = 4,
};

enum : int32_t {
  kToolbarMenuCommand = 30,  // the context menus' own command
  kMsgHideToolBar = 31,
  kMsgDockToolBar = 32,
  kMsgToolbarsDialog = 33,
  kMsgToolBarsChanged = -970,
};

constexpr int16_t kFloatingToolBarMenu = 9000;
constexpr int16_t kDockedToolBarMenu = 9001;

class VSpace : public VFrame {
 public:
  VSpace(VFrame* parent, bool separatorLine);

  TbTypeCode GetFrameKind() const override { return kSpaceKind; }
  void Draw(VPainter& painter) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  bool HasSeparatorLine() const { return fSeparatorLine; }

 private:
  bool fSeparatorLine = false;
};

class VToolBar : public VView {
 public:
  // Builds the toolbar of 'XBAR' number inside the dock and docks it there (without a layout).
  VToolBar(VDockView* dock, VPainter* painter, VResourceFile* file, int16_t number);
  // The copy shown by a floating window: not movable, the items cloned.
  VToolBar(VFrame* newParent, VPainter* painter, const VToolBar& source, int16_t ownerProcess);
  ~VToolBar() override;

  void SetPosition(int32_t x, int32_t y, int16_t mode) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  void SetVisible(bool visible) override;
  bool IsVisible() const override;
  void Idle(bool mouseDown) override;
  void PrepareToClose() override;
  bool RightMouseDown(VClic& clic) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  bool WantsMouseStillDown() const override { return fMovable; }
  void MouseStillDown(const VPoint&) override {}
  void IdleAll(bool mouseDown) override;
  bool HandleClick(VClic& clic) override;
  void RouteWheel(VClic&) override {}
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  // While its context menu shows, the menu's commands (30 to 33) are the toolbar's own, always enabled:
  // no window or task above it knows them, and their choice comes back to it as a message.
  VCommand* GetCommand(int32_t number) override;
  void AddChild(VFrame* child) override;

  // After those of VView.
  virtual bool IsMenuToolBar() const { return false; }
  virtual void SetDockSide(uint8_t side);
  virtual void SaveState(VResourceFile* file);
  virtual int16_t GetResourceNumber() const { return fResourceNumber; }
  virtual void ArrangeItems();

  void AddItems(VPainter* painter, VResourceFile* file, const uint8_t* items, int32_t count);
  void PlaceGrip(VPainter* painter);

  int32_t GetRowWidth() const;
  int32_t GetRowHeight() const;
  int32_t GetColumnHeight() const;
  int32_t GetColumnWidth() const;
  int32_t GetHeightForWidth(int32_t width);
  int32_t GetWidthForHeight(int32_t height);
  void MeasureWrap(int32_t limit, int32_t* width, int32_t* height);
  void GetFloatingSize(int32_t* width, int32_t* height);

  // Floats the docked toolbar in a window of its own at the screen point; the docked one stays hidden.
  void Float(int32_t x, int32_t y);
  void CloseFloatingWindow();
  VToolBarWindow* GetFloatingWindow() const { return fFloatingWindow; }
  // Hide (31), dock (32) or close (-994) asked by the floating window: done at the next idle pass.
  void RequestRedock(int32_t code) { fPendingRedock = code; }
  void GetSavedPosition(int32_t* x, int32_t* y) const {
    *x = fSavedX;
    *y = fSavedY;
  }

  uint8_t GetDockSide() const { return fDockSide; }
  uint8_t GetPreviousSide() const { return fPreviousSide; }
  bool IsMovable() const { return fMovable; }
  void SetMovable(bool movable) { fMovable = movable; }
  bool IsFullWidth() const { return fFullWidth; }
  bool IsUserListed() const { return fUserListed; }
  void SetUserListed(bool listed) { fUserListed = listed; }
  void SetDrawMode(uint8_t mode);
  VFrame* GetGrip() const { return IsGripMade() ? fGrip : nullptr; }
  int16_t GetOwnerProcess() const { return fOwnerProcess; }

 protected:
  // Reads the bar of that resource type and number and makes its items; FinishFromResource ends
  // the construction.
  VToolBar(VDockView* dock, VPainter* painter, VResourceFile* file, int16_t number, TbTypeCode type);
  // Arranges the items read, takes the resource's visibility and docks at its side and place.
  void FinishFromResource();
  // A frame the measures leave out (a menu toolbar's overflow button).
  virtual bool IsLeftOutOfMeasures(const VFrame*) const { return false; }
  TbTypeCode GetResourceType() const { return fResourceType; }

 private:
  bool IsGripMade() const { return fGrip != nullptr && fGrip != GripMarker(); }
  static VFrame* GripMarker() { return reinterpret_cast<VFrame*>(intptr_t(-1)); }
  VDockView* GetDock() const;
  bool IsGrip(const VFrame* frame) const { return IsGripMade() && frame == fGrip; }

  std::array<std::unique_ptr<VCommand>, 4> fMenuCommands;
  bool fMenuShowing = false;
  VToolBarWindow* fFloatingWindow = nullptr;
  int32_t fPendingRedock = 0;
  VFrame* fGrip = nullptr;  // the first child; the marker while a copy is made
  int16_t fOwnerProcess = 0;
  bool fMovable = false;
  bool fFlag6 = false;
  bool fFullWidth = false;
  bool fUserListed = true;
  uint8_t fDockSide = kDockFloating;
  uint8_t fPreviousSide = kDockFloating;
  int32_t fSavedX = 0;
  int32_t fSavedY = 0;
  uint8_t fLayoutSuspended = 0;
  int16_t fResourceNumber = 0;
  TbTypeCode fResourceType = kToolBarResourceType;
  // What the resource asked, until FinishFromResource.
  bool fRead = false;
  uint8_t fReadFlags = 0;
  int32_t fReadX = 0;
  int32_t fReadY = 0;
};
