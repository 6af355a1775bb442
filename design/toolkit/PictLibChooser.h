// PictLibChooser: the picture page's chooser of the library's pictures: one item per entry of the
// store's index, shown as thumbnails in cells with a label under each (the name, or the number when
// the page sorts by number; red for a protected picture) or as rows of number and name. Thumbnails
// are drawn the first time a cell shows and kept as bitmaps, so that scrolling only copies them; the
// page drops an item's thumbnail when its picture changes, and the idle pass redraws the chooser once
// for a burst of such changes.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/values/VChainListOf.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VChooser.h"

class VOffscreenPainter;
class VPicture;
class VResLib;
class VViewScroller;

class XPictLibChooserItem1 : public VObject {
 public:
  XPictLibChooserItem1(int16_t number, int16_t index, bool isProtected, const unsigned char* name);
  ~XPictLibChooserItem1() override;

  int16_t number;
  int16_t index;
  int16_t protectedMark;
  VStr<255> name;
  VPicture* thumbnail = nullptr;  // owned

  void SetThumbnail(VPicture* picture);  // adopts, deleting the older one
};

using PictLibChooserItems = VChainListPtrOf<XPictLibChooserItem1*>;

// The items sorted in place by passes that swap neighbours out of order, until a pass swaps none:
// by name (byNumber false) or by number.
void SortPictLibChooserItems(PictLibChooserItems& items, bool byNumber);

// The fitted place of a picture of pw x ph in the box at (left, top) of bw x bh: natural size when
// it fits, else scaled down along its longer side, centred.
void FitPictureInBox(int32_t pw, int32_t ph, int32_t left, int32_t top, int32_t bw, int32_t bh, int32_t* x,
                     int32_t* y, int32_t* width, int32_t* height);

class XPictLibChooser1 : public VChooser {
 public:
  static constexpr int32_t kRowHeight = 18;
  static constexpr int32_t kBoxHeight = 60;
  static constexpr int32_t kEditCopyBit = 8, kEditPasteBit = 16;  // edit commands 4 and 5

  XPictLibChooser1(VViewScroller* scroller, int32_t cellWidth, int32_t cellHeight, PictLibChooserItems* items,
                   VResLib* store, int32_t selectionCommand, int32_t openCommand);
  ~XPictLibChooser1() override;

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  bool MouseDown(VClic& clic) override;  // the click, then not handled
  bool IsActive() const override { return true; }
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void Idle(bool mouseDown) override;
  bool AcceptsScrapKind(TbTypeCode kind) override;
  // Copy and Paste stay enabled while the chooser has the focus: the page copies the selected picture
  // and makes a new one of the clipboard's (Paste only while the clipboard holds a picture).
  int32_t GetEditState() override { return kEditCopyBit | kEditPasteBit; }
  void DrawItem(VPainter& painter, int32_t item, bool selected, bool extra) override;

  void SetDisplayMode(int16_t mode);  // 0 thumbnails, 1 list
  int16_t GetDisplayMode() const { return fDisplayMode; }
  void SetLabelMode(int16_t mode) { fLabelMode = mode; }  // 0 names, 1 numbers
  int16_t GetLabelMode() const { return fLabelMode; }
  void SetReady(bool ready) { fReady = ready ? 1 : 0; }
  bool IsReady() const { return fReady != 0; }
  void SetRedrawPending() { fRedrawPending = 1; }
  bool IsRedrawPending() const { return fRedrawPending != 0; }
  void SetStore(VResLib* store) { fStore = store; }

  PictLibChooserItems* GetItems() const { return fItems; }
  XPictLibChooserItem1* GetSelected() const;
  int16_t GetSelectedIndex() const;   // the store's, -1 when none
  int16_t GetSelectedNumber() const;  // -1 when none
  void GetSelectedName(VString& name) const;
  // The item of the store's index selected (none when no item has it), without a command.
  void SelectIndex(int16_t index);
  int32_t GetBoxWidth() const { return fThumbWidth - 11; }

 private:
  void DrawThumbnailCell(VPainter& painter, XPictLibChooserItem1& item, bool selected);
  void DrawListRow(VPainter& painter, XPictLibChooserItem1& item, bool selected, bool extra);
  VPicture* MakeThumbnail(const XPictLibChooserItem1& item);

  int32_t fThumbWidth;
  int32_t fThumbHeight;
  PictLibChooserItems* fItems;
  VResLib* fStore;
  std::unique_ptr<VOffscreenPainter> fOffscreen;
  VStr<255> fLabel;
  uint8_t fReady = 0;
  uint8_t fRedrawPending = 0;
  uint32_t fLastRedraw = 0;
  int16_t fDisplayMode = 0;
  int16_t fLabelMode = 0;
};
