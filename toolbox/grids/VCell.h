// VCell: the holder of the frames shown in one cell (or one header or footer cell): at most one frame per
// pane view, since every pane of a split view shows the same cells. The frames belong to their pane views;
// the holder only lists them, so destroying it never touches a frame. Subclasses hang data of their own on
// header holders and hear when the holder is attached to a cell, detached or disposed of.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/values/VObject.h"

class VFrame;
class VCellScrolledView;

class VCell : public VObject {
 public:
  // The row argument of the hooks is -1 for a column header cell and -2 for a column footer cell; the column
  // argument -1 for a row header cell.
  static constexpr int32_t kHeaderLine = -1;
  static constexpr int32_t kFooterLine = -2;

  // In slot order after those of VObject.
  virtual bool HasNoFrames() const { return fFrames.empty(); }
  virtual void CellAttached(VCellScrolledView*, int32_t, int32_t) {}
  virtual void CellDetached(VCellScrolledView*, int32_t, int32_t) {}
  virtual void CellDisposing(VCellScrolledView*, int32_t, int32_t) {}

  void AddFrame(VFrame* frame);
  bool ContainsFrame(const VFrame* frame) const;
  // The frame whose parent is the pane view.
  VFrame* FindFrameIn(const VFrame* paneView) const;
  // False when the frame was not listed.
  bool ForgetFrame(const VFrame* frame);
  // Each frame leaves the list, releases its contents and is deleted.
  void DeleteFrames();
  void ForgetFrames() { fFrames.clear(); }
  void DisposeHolder(VCellScrolledView* pane, int32_t column, int32_t row);
  const std::vector<VFrame*>& GetFrames() const { return fFrames; }

 private:
  std::vector<VFrame*> fFrames;
};
