// IconEditorView: the picture editor's view. It shows the picture of a VIconEditorPictData enlarged
// by a whole zoom (1 to 40), centred when smaller than the view, lets the user draw into it with the
// tools (pencil, line, shapes, text box, eraser, colour pickers, paint bucket, marquees, lasso, zoom),
// moves and edits a floating selection with the keys and the mouse, and keeps the editor's commands
// (tools, colours, pen size, zoom, status texts) up to date through the commands its panel holds.
// It asks its window, by frame message, whether editing may begin. The draggers follow the mouse for
// one drag each: VToolDragger draws, VSelectionDragger moves a selection or resizes a text box.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolbox/graphics/VPoint.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/views/VDragger.h"
#include "toolbox/views/VScrolledView.h"

class VIconEditorPictData;
class VIconSelection;
class VOffscreenPainter;

// The tools; command 900 + n selects tool n.
constexpr int16_t kToolPencil = 1, kToolLine = 2, kToolRect = 3, kToolFilledRect = 4, kToolOval = 5,
                  kToolFilledOval = 6, kToolTextBox = 7, kToolEraser = 8, kToolForePicker = 9, kToolBucket = 10,
                  kToolRectMarquee = 11, kToolOvalMarquee = 12, kToolLasso = 13, kToolZoom = 14,
                  kToolBackPicker = 50;

// The editor's commands and the messages the view sends up the frame chain.
constexpr int32_t
  kEditorUndo = 1,
  kEditorCut = 3,
  kEditorCopy = 4,
  kEditorPaste = 5,
  kEditorClear = 6,
  kEditorSelectAll = 7,
  kEditorToolValue = 100,
  kEditorZoomIn = 200,
  kEditorZoomOut = 201,
  kEditorGrid = 202,
  kEditorForeColor = 301,
  kEditorBackColor = 302,
  kEditorPattern = 305,
  kEditorFillSelection = 306,
  kEditorZoomMenu = 310,
  kEditorPositionText = 320,
  kEditorSizeText = 321,
  kEditorReadOnly = 322,
  kEditorFileSizeText = 323,  // the picture page's size of the stored picture
  kEditorPictureSizeText = 324,
  kEditorPenSize = 330,
  kEditorPenSizeMenu = 350,
  kEditorContextMenu = 360,
  kEditorTools = 900,
  kMsgEditorMouseAction = 311,
  kMsgEditorEditText = 328,
  kMsgEditorMayEdit = 920,
  kMsgEditorEditing = 923,
  kMsgEditorFocus = 924,
  kMsgEditorDeclined = 925;

class VIconEditorView;
using VIconEditorViewList = std::vector<VIconEditorView*>;

class VIconEditorView : public VScrolledView {
 public:
  // Joins the views list given (a clone's) or makes one.
  VIconEditorView(VFrame* parent, std::shared_ptr<VIconEditorViewList> views = nullptr);
  ~VIconEditorView() override;

  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  bool RightMouseDown(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void Idle(bool mouseDown) override;
  void AdjustCursor(VClic& clic) override;
  void MouseMovedInside(VClic& clic) override;
  void MouseLeft() override;
  int32_t GetCursorIdAt(const VPoint& point) override;
  VFrame* Clone(VFrame* newParent, int32_t value) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  bool AcceptsScrapKind(TbTypeCode kind) override;
  int32_t GetEditState() override;
  bool HandlesUndo() override { return true; }
  bool IsActive() const override { return true; }
  void TakeFocus() override;

  void SetData(VIconEditorPictData* data);
  VIconEditorPictData* GetData() const { return fData; }
  VIconEditorView* CloneView(VFrame* parent);
  // 0 refused, 1 editing, 2 editing after the user accepted the conversion.
  int16_t RequestEdit();
  void SetTool(int16_t tool, bool updateCommands);
  int16_t GetTool() const { return fTool; }
  void SetZoom(int16_t zoom);
  void ZoomIn() { SetZoom(int16_t(fZoom + 1)); }
  void ZoomOut() { SetZoom(int16_t(fZoom - 1)); }
  int16_t GetZoom() const { return fZoom; }
  void SetGridShown(bool shown);
  bool IsGridShown() const { return fGridShown; }
  void SetPattern(int32_t item);
  void StartAnimation();
  void StopAnimation();
  bool IsAnimating() const { return fAnimating; }
  void Undo();
  bool Cut();
  void Copy();
  void Paste();
  void Clear();
  void SelectAll();
  // Picture pixels of a point in content coordinates (floor division, so left of the picture is negative).
  VPoint ViewToPixel(int32_t x, int32_t y) const;
  // The content point of a pixel's top-left corner.
  VPoint PixelToView(int32_t x, int32_t y) const;
  void RefreshPixels(const VRect& pixels);
  void RefreshAll(bool full);
  void ShowCoordinates(int32_t x, int32_t y, int32_t w, int32_t h, bool showPosition, bool showSize);
  void UpdateCommands();
  void UpdatePictureSize();
  int32_t GetCursorIdOf(const VPoint& point);
  // The content size and the centring from the zoom and the cell size.
  void ApplyContentSize();

  uint32_t GetForeColor() const { return fForeColor; }
  uint32_t GetBackColor() const { return fBackColor; }
  void SetForeColor(uint32_t rgb) { fForeColor = rgb & 0xFFFFFF; }
  void SetBackColor(uint32_t rgb) { fBackColor = rgb & 0xFFFFFF; }
  int16_t GetPenSize() const { return fPenSize; }
  void SetPenSize(int16_t size) { fPenSize = size < 1 ? 1 : size > 64 ? 64 : size; }
  const uint8_t* GetPatternBits() const { return fPattern; }
  bool IsModified() const { return fModified; }
  void SetModified(bool modified) { fModified = modified; }
  void SetActive(bool active) { fActive = active; }
  int16_t GetBeganEditing() const { return fBeganEditing; }
  int32_t GetMarginX() const { return fMarginX; }
  int32_t GetMarginY() const { return fMarginY; }
  int32_t GetContentWidth() const { return fContentWidth; }
  int32_t GetContentHeight() const { return fContentHeight; }
  void SetCommandLong(int32_t number, int32_t value);
  int32_t GetCommandLong(int32_t number);

 private:
  void InitEditorState();
  void SendUp(int32_t code, intptr_t parameter);
  void SetCommandEnabled(int32_t number, bool enabled);
  void SetCommandText(int32_t number, const char* text);
  void DrawGrid(VPainter& painter, const VRect& pixels);
  void CopyPixelsTo(VPainter& painter, const VRect& pixels, bool fromReference);
  void MakeSelectionFromDrag(int16_t tool, const VRect& rect, const std::vector<VPoint>& lasso);
  void PaintBucket(const VPoint& pixel);
  bool MoveSelectionBy(int32_t dx, int32_t dy);

  VIconEditorPictData* fData = nullptr;
  std::shared_ptr<VIconEditorViewList> fViews;
  int16_t fBeganEditing = 0;
  int16_t fZoom = 1;
  int16_t fTool = kToolPencil;
  int16_t fPreviousTool = kToolPencil;
  uint32_t fForeColor = 0x000000;
  uint32_t fBackColor = 0xFFFFFF;
  int16_t fPenSize = 1;
  uint8_t fPattern[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  bool fGridShown = false;
  bool fAnimating = false;
  bool fModified = false;
  bool fActive = true;
  bool fAltShown = false;
  int32_t fMarginX = 0;
  int32_t fMarginY = 0;
  int32_t fContentWidth = 0;
  int32_t fContentHeight = 0;
  int16_t fAnimationColumn = 0;
  int16_t fAnimationRow = 0;
  uint32_t fLastIdle = 0;

  friend class VToolDragger;
  friend class VSelectionDragger;
};

// A p x p square of the fill colour at every point of a Bresenham line.
void DrawBrushLine(VPainter& painter, int32_t penSize, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

class VToolDragger : public VDragger {
 public:
  VToolDragger(VIconEditorView* view, const VClic& clic, int16_t tool);
  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override;

  using VDragger::Track;
  void Start();
  void Track(int32_t dx, int32_t dy);
  void End();
  const VRect& GetRect() const { return fRect; }
  const std::vector<VPoint>& GetLasso() const { return fLasso; }

 private:
  VIconEditorView* fView;
  int16_t fTool;
  VPoint fClick;
  int32_t fMovedX = 0;
  int32_t fMovedY = 0;
  VPoint fStart;
  VPoint fPrevious;
  VRect fRect;
  std::vector<VPoint> fLasso;
  int16_t fAxisLock = 0;  // 1 vertical, 2 horizontal
};

class VSelectionDragger : public VDragger {
 public:
  VSelectionDragger(VIconEditorView* view, const VClic& clic);
  void BeginFeedback(VPainter& painter, int32_t* result) override;
  void TrackFeedback(VPainter& painter, VFrame* previous, VFrame* now, int32_t dx, int32_t dy,
                     int32_t* result) override;
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override;

  using VDragger::Track;
  void Start();
  void Track(int32_t dx, int32_t dy);
  void End();

 private:
  VIconEditorView* fView;
  VIconEditorPictData* fData;
  VIconSelection* fSelection;
  VPoint fClick;
  int32_t fMovedX = 0;
  int32_t fMovedY = 0;
  int16_t fPart = 0;
  VPoint fGrab;   // the grab offset of a move
  VPoint fFixed;  // the fixed corner of a resize
  VRect fPreviousRect;
};
