// CQR_BuilderView: what the two surfaces of a quick report's editor share, the list's grid
// (CQR_BuilderListView) and the cross table's nine cells (CQR_BuilderXView): the area that owns the
// report, the ruler above the grid, the place a dragged field would go (the drop target while it
// moves, the mark drawn there, the place of the last drop until it is read), and the operations the
// area and the dialogs ask of whichever surface the report's kind shows. Indexes of drops and
// columns are the surface's own.
#pragma once

#include <cstdint>

#include "services/quickreport/CRulerView.h"

class CQR_BuilderPlugin;
class CQR_Document;
class VPainter;

class CQR_BuilderView {
 public:
  explicit CQR_BuilderView(CQR_BuilderPlugin* area) : fArea(area) {}
  virtual ~CQR_BuilderView() = default;
  CQR_BuilderView(const CQR_BuilderView&) = delete;
  CQR_BuilderView& operator=(const CQR_BuilderView&) = delete;

  CQR_Document& Report() const;
  CRulerView& Ruler() { return fRuler; }

  // A drag over the view: the place under the point is the drop target; an accepted drop keeps its
  // place until GetDropIndex reads it.
  void DragOver(int32_t x, int32_t y) { fDropTarget = DropIndexAt(x, y); }
  void DragLeft() { fDropTarget = 0; }
  void AcceptDrop(int32_t x, int32_t y) { fPendingDrop = DropIndexAt(x, y); }
  int32_t GetDropIndex();
  void SetDropMark(int32_t mark) { fDropMark = mark; }
  int32_t DropMark() const { return fDropMark; }

  // The drop index at a point of the surface, 0 where nothing is taken.
  virtual int32_t DropIndexAt(int32_t x, int32_t y) = 0;
  // The field at a drop index put there; false when the index takes none.
  virtual bool DropField(int16_t field, int32_t index) = 0;
  // The editor's commands on the selection; false when not handled.
  virtual bool DoCommand(int32_t command) = 0;
  virtual bool IsCommandEnabled(int32_t command) = 0;
  virtual bool IsCommandChecked(int32_t command) = 0;
  virtual int32_t GetColumnWidth(int32_t index) = 0;
  virtual void SetColumnWidth(int32_t index, int32_t width) = 0;
  // Whether the selection spans several columns and several rows, for the border dialog's inner lines.
  virtual void GetInnerBorderChoices(bool* vertical, bool* horizontal) = 0;
  virtual bool IsListView() const = 0;
  virtual void Draw(VPainter& painter, int32_t width, int32_t height) = 0;
  // A primary click at a point of the surface; true when the selection changed.
  virtual bool Click(int32_t x, int32_t y) = 0;

 protected:
  CQR_BuilderPlugin* fArea;
  CRulerView fRuler;
  int32_t fDropMark = 0;
  int32_t fDropTarget = 0;
  int32_t fPendingDrop = 0;
};
