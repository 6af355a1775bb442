// IconSelection: a piece of the edited picture lifted off the reference bitmap and floating above it.
// It can be moved, cleared, filled, stamped (copies left behind), put on the clipboard and pasted
// back; it is drawn into the edit bitmap with a moving dashed outline. The kinds differ in the shape
// of the selected area: a region (the marquee and lasso tools), a rectangle, an oval, a polygon, and
// a text box. Coordinates are the picture's (the current cell's in a matrix).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VPoint.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VObject.h"

class VOffscreenPainter;
class VPainter;
class VPolygon;
class VRegion;
class VStream;

// What the editor's undo takes back of a selection.
enum : int16_t {
  kSelectionLifted = 0,
  kSelectionPasted = 1,
  kSelectionMoved = 2,
  kSelectionFilled = 3,
  kSelectionCleared = 4,
  kSelectionStamped = 5,
};

// Hit-test answers: outside, inside, and the four handles of a text box.
enum : int16_t {
  kSelectionOutside = 0,
  kSelectionInside = 1,
  kHandleTopLeft = 6,
  kHandleTopRight = 7,
  kHandleBottomRight = 8,
  kHandleBottomLeft = 9,
};

constexpr uint32_t kSelectionKindText = 0x54455854;  // 'TEXT'
constexpr uint32_t kShapeRegion = 0x52474E5F;        // 'RGN_'
constexpr uint32_t kShapeRect = 0x52454354;          // 'RECT'
constexpr uint32_t kShapeOval = 0x4F56414C;          // 'OVAL'
constexpr uint32_t kShapePolygon = 0x504F4C59;       // 'POLY'
constexpr uint32_t kScrapShapeInfo = 0x73696E66;     // 'sinf'
constexpr uint32_t kScrapPict = 0x50494354;          // 'PICT'

// One copy left behind by a stamp.
class VIconSelectionCloneRect : public VObject {
 public:
  VIconSelectionCloneRect(const VRect& rect, bool cleared) : fRect(rect), fCleared(cleared) {}
  VRect fRect;
  bool fCleared;
};

// The text of a text box and how it is drawn.
class SingleStyleText : public VObject {
 public:
  std::string fText;  // the program's character set
  int32_t fJustification = 0;
  std::string fFontName = "System";
  int16_t fFontSize = 12;
  uint32_t fTextColor = 0;  // 0xRRGGBB
  uint8_t fStyles[7] = {0, 0, 0, 0, 0, 0, 0};
};

class VIconSelection {
 public:
  virtual ~VIconSelection();
  VIconSelection(const VIconSelection&) = delete;
  VIconSelection& operator=(const VIconSelection&) = delete;

  // In slot order.
  virtual void Draw(VPainter& painter);
  virtual void DrawContent(VPainter& painter);
  virtual void DrawOutline(VPainter& painter) { (void)painter; }
  virtual void DrawCleared(VPainter& painter);
  virtual void DrawMasked(VPainter& painter);
  virtual bool Contains(const VPoint& point) const;
  virtual void Fill(uint32_t fillColor, uint32_t secondColor, const uint8_t pattern[8]);
  // -1: the lifted pixels went back and the selection must go; 0 nothing undone; 1 undone.
  virtual int16_t Undo(VPainter& painter);
  // The 'sinf' data of the shape: its clipboard kind, then what the kind needs.
  virtual void PutShapeInfo(std::vector<uint8_t>& info) const;
  virtual void CopyToClipboard();
  virtual uint32_t GetClipboardKind() const { return kShapeRect; }

  int16_t HitTest(const VPoint& point) const;
  void DrawHandles(VPainter& painter);
  void DrawOutlineStep(VPainter& painter);
  void Stamp();
  void StampCopies(VPainter& painter, bool deleteList);
  // The arrow keys and the dragger: the rectangle saved as the previous one, then moved.
  void MoveTo(int32_t left, int32_t top);
  void Clear();

  const VRect& GetRect() const { return fRect; }
  void SetRect(const VRect& rect) { fRect = rect; }
  uint32_t GetKind() const { return fKind; }
  bool IsVisible() const { return fVisible; }
  void SetVisible(bool visible) { fVisible = visible; }
  bool HandlesShown() const { return fHandlesShown; }
  void SetHandlesShown(bool shown) { fHandlesShown = shown; }
  bool IsCleared() const { return fCleared; }
  bool IsFilled() const { return fFilled; }
  uint32_t GetFillColor() const { return fFillColor; }
  int16_t GetLastAction() const { return fLastAction; }
  void SetLastAction(int16_t action) { fLastAction = action; }
  void SavePreviousRect() { fPreviousRect = fRect; }
  const VRect& GetPreviousRect() const { return fPreviousRect; }
  size_t GetStampCount() const { return fStamped ? fStamped->size() : 0; }
  bool HasStampedCopies() const { return GetStampCount() > 0; }
  VOffscreenPainter* GetImage() const { return fImage.get(); }
  int16_t GetPhase() const { return fPhase; }

 protected:
  explicit VIconSelection(const VRect& rect);
  // An image of the selection's size copied from the source's rectangle.
  void CopyImageFrom(VPainter& source);
  // An image of the selection's size from a picture in the clipboard's form; false when it cannot be drawn.
  bool ImageFromPicture(TbHandle picture);
  // A mask of the selection's size, black inside the shape; the image made white outside it.
  void MakeMask(const VRegion& shape);
  void DrawOne(VPainter& painter, bool cleared);
  void DrawStampedCopies(VPainter& painter);  // each stamped copy at its place, the selection unchanged

  VRect fRect;
  VRect fSourceRect;
  std::unique_ptr<VOffscreenPainter> fImage;
  std::unique_ptr<VOffscreenPainter> fMask;
  std::unique_ptr<VOffscreenPainter> fColorMask;
  uint32_t fKind = 0;
  uint8_t fPatterns[64];
  int16_t fPhase = 0;
  bool fVisible = true;
  bool fHandlesShown = false;
  bool fCleared = false;
  bool fFilled = false;
  uint32_t fFillColor = 0;
  uint32_t fSecondColor = 0;
  uint8_t fFillPattern[8];
  int16_t fLastAction = kSelectionLifted;
  VRect fPreviousRect;
  bool fPreviousFilled = false;
  uint32_t fPreviousFillColor = 0;
  bool fPreviousCleared = false;
  std::unique_ptr<std::vector<VIconSelectionCloneRect>> fStamped;  // the most recent first
};

class VIconRegionSelection : public VIconSelection {
 public:
  // The region is in picture coordinates; the selection takes it.
  VIconRegionSelection(VPainter& source, const VRect& rect, VRegion* region);
  // Pasted: the picture and the region data that followed the kind in 'sinf'.
  VIconRegionSelection(TbHandle picture, const uint8_t* info, int32_t length);
  ~VIconRegionSelection() override;
  void DrawContent(VPainter& painter) override;
  void DrawOutline(VPainter& painter) override;
  void DrawCleared(VPainter& painter) override;
  bool Contains(const VPoint& point) const override;
  void PutShapeInfo(std::vector<uint8_t>& info) const override;
  uint32_t GetClipboardKind() const override { return kShapeRegion; }
  bool IsValid() const { return fRegion != nullptr; }

 private:
  VRegion Placed() const;
  std::unique_ptr<VRegion> fRegion;  // at (0, 0)
};

class VIconRectSelection : public VIconSelection {
 public:
  VIconRectSelection(VPainter& source, const VRect& rect);
  explicit VIconRectSelection(TbHandle picture);
  void DrawContent(VPainter& painter) override;
  void DrawOutline(VPainter& painter) override;
  void DrawCleared(VPainter& painter) override;
  bool Contains(const VPoint& point) const override;
};

class VIconOvalSelection : public VIconSelection {
 public:
  VIconOvalSelection(VPainter& source, const VRect& rect);
  explicit VIconOvalSelection(TbHandle picture);
  void DrawContent(VPainter& painter) override { DrawMasked(painter); }
  void DrawOutline(VPainter& painter) override;
  bool Contains(const VPoint& point) const override;
  uint32_t GetClipboardKind() const override { return kShapeOval; }
};

class VIconLassoSelection : public VIconSelection {
 public:
  // The points are in picture coordinates; the selection keeps its polygon placed at (0, 0).
  VIconLassoSelection(VPainter& source, const VRect& rect, const std::vector<VPoint>& points);
  VIconLassoSelection(TbHandle picture, const uint8_t* info, int32_t length);
  ~VIconLassoSelection() override;
  void DrawContent(VPainter& painter) override { DrawMasked(painter); }
  void DrawOutline(VPainter& painter) override;
  bool Contains(const VPoint& point) const override;
  void PutShapeInfo(std::vector<uint8_t>& info) const override;
  uint32_t GetClipboardKind() const override { return kShapePolygon; }

 private:
  std::unique_ptr<VPolygon> fPolygon;
};

class VIconTexteSelection : public VIconSelection {
 public:
  VIconTexteSelection(VPainter& source, const VRect& rect);
  void DrawContent(VPainter& painter) override;
  void DrawOutline(VPainter& painter) override;
  void DrawCleared(VPainter&) override {}
  bool Contains(const VPoint& point) const override;
  void CopyToClipboard() override;
  SingleStyleText& GetText() { return fText; }

 private:
  SingleStyleText fText;
};

// The selection the clipboard holds ('PICT' with 'sinf', or 'PICT' alone as a rectangle), and the
// tool that goes with its shape; null when the clipboard holds no picture or an unknown shape.
std::unique_ptr<VIconSelection> SelectionFromClipboard(int16_t* tool);

// The editor's colours are 0xRRGGBB; the painter's are COLORREF.
inline uint32_t EditorColorRef(uint32_t rgb) {
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
inline uint32_t EditorColorFromRef(uint32_t ref) { return EditorColorRef(ref & 0xFFFFFF); }
