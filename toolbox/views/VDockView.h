// VDockView: a view that frames one content frame with toolbars docked against its four edges and an
// optional status bar at the bottom, built from a dock resource ('XDOK'). Each side keeps its toolbars
// ordered by position; the layout keeps them from overlapping and places the content in what is left.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/views/VView.h"

class VPainter;
class VResourceFile;
class VStatusBar;
class VMenuToolBar;
class VToolBar;

constexpr TbTypeCode kDockResourceType = TbFourCC("XDOK");

class VDockView : public VView {
 public:
  explicit VDockView(VFrame* parent = nullptr, const VShape* shape = nullptr);
  ~VDockView() override = default;

  // After those of VView: an item code the toolbars do not know; null here.
  virtual VFrame* CreateCustomItem(VToolBar* toolbar, VPainter* painter, VResourceFile* file, TbTypeCode code,
                                   int16_t number);

  // Builds the status bar and the toolbars of 'XDOK' number and lays out.
  void LoadDockResource(VPainter* painter, VResourceFile* file, int16_t number);
  void DockToolBar(VToolBar* toolbar, uint8_t side, int32_t x, int32_t y, bool relayoutNow);
  void UndockToolBar(VToolBar* toolbar, bool relayoutNow);
  VToolBar* FindToolBar(int16_t number) const;
  bool IsToolBarMovable(int16_t number) const;
  // Drags the toolbar by its grip (parameter: the press) to another side.
  void DragToolBar(VToolBar* toolbar, intptr_t press);
  // Message 33: the user chooses which of the listed toolbars show.
  void RunToolbarsDialog();
  // Closes and deletes the previous status bar, keeps the new one and lays out.
  void SetStatusBar(VStatusBar* bar);
  VStatusBar* GetStatusBar() const { return fStatusBar; }
  VMenuToolBar* GetMenuToolBar() const { return fMenuToolBar; }
  const std::vector<VToolBar*>& SideList(uint8_t side) const { return fSides[side <= 4 ? side : 0]; }
  int32_t GetTopHeight() const { return fTopHeight; }
  int32_t GetBottomHeight() const { return fBottomHeight; }
  int32_t GetLeftWidth() const { return fLeftWidth; }
  int32_t GetRightWidth() const { return fRightWidth; }

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  void SetVisible(bool visible) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void IdleAll(bool mouseDown) override;
  void RemoveChild(VFrame* child) override;

  // Lays the bars out and places the content; while the dock is invisible it waits until shown.
  void Layout();
  void PlaceContent();
  // Closes and deletes the previous content, keeps the frame (made as a child of the dock) and places it.
  void SetContent(VFrame* frame);
  // The frame becomes the content; the old content stays a child of the dock, for the caller to hide
  // or show again.
  void ExchangeContent(VFrame* frame);
  VFrame* GetContent() const { return fContent; }
  // The toolbars of the five side lists plus the status bar.
  int32_t CountBars() const;
  // While not 0 the dock draws nothing; the bars are told too.
  void SetDrawMode(uint8_t mode);
  uint8_t GetDrawMode() const { return fDrawMode; }
  bool IsLayoutDeferred() const { return fLayoutDeferred != 0; }

 protected:
  // The content's rectangle inside the side areas.
  void ContentRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height) const;

 private:
  int32_t fStatusBarHeight = 0;
  int32_t fTopHeight = 0;
  int32_t fBottomHeight = 0;
  int32_t fLeftWidth = 0;
  int32_t fRightWidth = 0;
  std::vector<VToolBar*> fSides[5];  // floating, left, top, right, bottom: referenced, not owned
  VStatusBar* fStatusBar = nullptr;
  VMenuToolBar* fMenuToolBar = nullptr;  // a child, also in its side's list
  VFrame* fContent = nullptr;
  uint8_t fDrawMode = 0;
  uint8_t fLayoutPending = 0;
  uint8_t fLayoutDeferred = 0;
};
