// VPlugIn: a plug-in panel, the dock view that puts toolbox frames into a plug-in area of a form. It
// gives the frames inside it what a window would (a focus manager, commands and shortcuts, a painter,
// the frame under the mouse), turns each area event the form hands it into the toolbox's operations
// and answers in the event record. Invalidations from its frames are collected and reach the native
// window once, at the first idle event after a quiet spell. The dialog that owns a panel is reached
// through PlugInDialogServices, the dialogs being built over the views.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VRegion.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommandMgr.h"
#include "toolbox/views/VDockView.h"
#include "toolbox/views/VKeySwitch.h"

class VFocusMgr;
class VPlugIn;
class VWindow;

// What the area call-back passes with every area event.
struct AreaCallData {
  TbEventRecord* event = nullptr;
  int16_t* rectangle = nullptr;  // top, left, bottom, right in the form window
  const unsigned char* name = nullptr;
  VPlugIn** panelSlot = nullptr;
  // The record a form editor's event points to (an area's properties, its data block), whole: the
  // event's 32-bit fields cannot hold an address.
  void* record = nullptr;
};

// The area events a panel handles, and its answers in the record's message field.
enum : int16_t {
  kAreaIdle = 0,
  kAreaMouseDownEvent = 1,
  kAreaMouseUpEvent = 2,
  kAreaKeyDownEvent = 3,
  kAreaKeyUpEvent = 4,
  kAreaAutoKeyEvent = 5,
  kAreaUpdateEvent = 6,
  kAreaInitEvent = 16,
  kAreaCloseEvent = 17,
  kAreaMouseMovedEvent = 18,
  kAreaActiveQuery = 20,
  kAreaFocusIn = 21,
  kAreaFocusOut = 22,
  kAreaMovedOrResized = 25,
  kAreaUndo = 30,
  kAreaEditFirst = 31,  // edit commands 3 to 7
  kAreaEditLast = 35,
  kAreaSetFocus = 38,
  kAreaWheel = 39,
  kAreaUpdateEditMenu = 43,
  kAreaMarkChanged = 44,
  kAreaPageShown = 71,
  kAreaQuery = 72,
  kAreaDragOver = 80,
  kAreaDragNothing = 81,
  kAreaDrop = 82,
  kAreaDragFeedback = 83,
};
enum : uint32_t {
  kAreaAnswerActive = 101,
  kAreaAnswerKeepFocus = 103,
  kAreaAnswerTabNext = 110,
  kAreaAnswerTabPrevious = 111,
  kAreaAnswerNotHandled = 112,
  kAreaAnswerRefuseClose = 122,
  kAreaAnswerForcedClose = 130,
  kAreaAnswerTaken = 301,
};

class VPlugIn : public VDockView {
 public:
  // Without call data the panel has no window: 200 by 200 at (0, 0). With it, the panel joins the
  // toolbox window of the current port (made when there is none) over the area's rectangle.
  VPlugIn(VObject* dialog, const unsigned char* name, AreaCallData* data);
  ~VPlugIn() override;

  void SetPosition(int32_t x, int32_t y, int16_t mode) override;
  bool ContainsPoint(const VPoint& point) const override;
  TbTypeCode GetFrameKind() const override { return kFrameKind; }
  void Draw(VPainter& painter) override;
  void InvalidateShape(const VShape& shape) override;
  void InvalidateChildFrame(VFrame* frame) override;
  bool IsInActiveWindow() const override;
  void LoseFocus(VFrame* newFocus) override;
  void TakeFocus() override;
  bool CanLoseFocus() override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  VFrame* FindClickTarget(const VPoint& point, bool needClickable) override;
  VFrame* GetWindowFrame() const override;
  VFocusMgr* GetFocusMgr() override { return fFocusMgr; }
  void SetEnabled(bool enabled) override { StoreEnabled(enabled); }
  bool HandleClick(VClic& clic) override;
  void RouteWheel(VClic& clic) override;
  VShortcut* GetShortcut(int32_t command) override;
  VCommand* GetCommand(int32_t number) override { return fCommands.GetCommand(number); }
  void GetVisibleRegion(VRegion& region) const override;
  VPainter* GetPainter() override;
  void ReleasePainter() override;

  // After those of VDockView.
  virtual void InitArea(int32_t, int32_t) {}
  virtual void CloseArea() {}
  virtual bool CanCloseArea(bool /*mayRefuse*/) { return true; }
  virtual void SuspendFocus() {}
  virtual void PrepareDrop(void* /*description*/) {}
  virtual bool HandleCommand(VFrame* sender, int32_t code, intptr_t parameter);
  virtual void HandleAreaEvent(AreaCallData& data);
  virtual bool HandleAreaQuery(uint32_t /*time*/, uint32_t /*message*/) { return false; }
  virtual bool PassDisabledShortcut(int32_t /*command*/) { return false; }
  virtual void UpdateEditMenu(int16_t mode);

  VCommand* MakeCommand(int32_t number, const VString& text) { return fCommands.MakeCommand(number, text); }
  void DeleteCommand(int32_t number) { fCommands.DeleteCommand(number); }
  void LoadCommands(VResourceFile& file, int16_t number) { fCommands.Load(file, number); }
  void LoadShortcuts(VResourceFile& file, int16_t number);
  VShortcut* FindShortcut(const VKeySwitch& key) const;

  const VStr<40>& GetName() const { return fName; }
  VWindow* GetHostWindow() const { return fHostWindow; }
  bool OwnsHostWindow() const { return fOwnsHostWindow != 0; }
  VObject* GetDialog() const { return fDialog; }
  VCommandMgr& GetCommands() { return fCommands; }
  int16_t GetAreaRef() const { return fAreaRef; }
  int16_t GetAreaPage() const { return fAreaPage; }
  VFrame* GetMouseFrame() const { return fMouseFrame; }
  uint32_t GetRefreshTime() const { return fRefreshTime; }
  const VRegion& GetPendingRegion() const { return fPendingRegion; }
  // The panel fills a window of its own: no area number, no dialog and not drawn into the form's port.
  bool IsWindowMode() const { return fAreaRef <= 0 && !fDialog && !fInFormPort; }
  void SetResultModes(int32_t mode, int32_t next) {
    fResultMode = mode;
    fNextResultMode = next;
  }

  static constexpr TbTypeCode kFrameKind = 0x504C5547;  // 'PLUG'

 protected:
  uint8_t fInFormPort;
  uint8_t fWindowLevel = 0;

 private:
  void RefreshLater();
  // The click of the event for the host window, in window coordinates (the port set and the point made global).
  bool BuildClick(const TbEventRecord& event, VClic* clic) const;
  void MoveIntoPanel(VClic& clic) const;
  void HandleIdle();
  uint32_t HandleKeyEvent(const TbEventRecord& event);
  uint32_t HandleMouseMoved(const TbEventRecord& event);
  bool BoundsAreRight(const int16_t* rect) const;
  void FitBounds(const int16_t* rect);
  void DrawUpdate(const int16_t* rect);
  void HandleEditCommand(int32_t command);
  int32_t BoundsExtra() const;

  VStr<40> fName;
  VWindow* fHostWindow = nullptr;
  uint8_t fOwnsHostWindow = 0;
  VFocusMgr* fFocusMgr = nullptr;
  VCommandMgr fCommands;
  VObject* fDialog;
  VPainter* fPainter = nullptr;
  VArrayListPtrOf<VShortcut*> fShortcuts;
  VFrame* fMouseFrame = nullptr;
  int32_t fLastMouseX = 0;
  int32_t fLastMouseY = 0;
  uint32_t fRefreshTime = 0;
  int32_t fRefreshDelay = 2;
  VRect fClipBounds;
  int16_t fAreaPage = -1;
  int16_t fAreaRef = 0;
  VRegion fPendingRegion;
  VKeySwitch fKeySwitch;
  uint8_t fPainterLent = 0;
  uint8_t fKeyDown = 0;
  int32_t fResultMode = 0;
  int32_t fNextResultMode = 0;
};
