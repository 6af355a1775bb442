// IE_PlugIn: the docked pane of an import or export dialog, the toolbox panel the dialog makes when
// its form opens the pane's area ("ImportView" or "ExportView"). Every event of the area comes
// through it: its drawing, the presses on the mapping columns and the preview, the keys (the
// forward-delete key removes the selected columns), the wheel, the focus and the drops of fields
// from the fields list. The columns, their descriptors and the selection stay the dialog's (its
// settings own them); the pane runs the operations on them that its kind allows: only an import pane
// splits columns or appends an empty one, only an export pane drops the columns a format cannot
// write.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/importexport/IE_Field.h"
#include "toolbox/views/VPlugIn.h"

class IE_Dialog;
struct ColumnsInfo;
class IE_ViewSplitter;
class IE_FileView;
class IE_TopView;
class VKeySwitch;

class IE_PlugIn : public VPlugIn {
 public:
  IE_PlugIn(IE_Dialog& dialog, const unsigned char* caption, AreaCallData* data);
  ~IE_PlugIn() override;

  // Null once the dialog went (its base deletes the panels left after it).
  IE_Dialog* Dialog() const { return fDialog; }
  void ForgetDialog() { fDialog = nullptr; }
  IE_ViewSplitter* Splitter() const { return fSplitter; }
  IE_FileView* Preview() const { return fPreview; }
  IE_TopView* TopView() const { return fTopView; }
  // The views follow the dialog: the strip's height, the preview's content and its scroll.
  void FollowDialog();
  // The content drawn now, not at the next update.
  void PaintNow();

  void SetSize(int32_t width, int32_t height, int16_t mode) override;

  void HandleAreaEvent(AreaCallData& data) override;
  void CloseArea() override;
  // The views and the bars cover the pane.
  void Draw(VPainter&) override {}
  // The wheel's lines, up positive, scroll the preview's rows three a line; the window hands the
  // wheel to the frame under the mouse.
  void RouteWheel(VClic& clic) override;
  // The forward-delete key removes the selected columns; the dialog then checks its OK button and
  // the pane is redrawn. Any other key is the width box's being typed in, or scrolls the preview.
  int16_t HandleKey(VKeySwitch& key) override;

  // The operations on the columns, by the pane's kind.
  virtual IE_Field* InsertSplitColumn() { return nullptr; }
  virtual IE_Field* AppendEmptyColumn() { return nullptr; }
  virtual void DropUnsupportedColumns() {}
  void RemoveSelectedColumns();
  void RemoveAllColumns();
  bool ApplyFormatObject(const std::string& name);
  void UpdateFormatObjects();
  void SetFixedWidthMode(bool on);
  void ToggleColumn(int32_t column, bool select, bool notify);
  void ExtendSelection(int32_t column);
  // A field of the fields list dropped at a point of the form (its horizontal place): the column
  // there takes it.
  void DropField(int16_t h);

 protected:
  void MouseDownInArea(const TbEventRecord& event);
  // A point of the form over the pane's scroll bars (right of the preview or under it).
  bool OnBars(TbPoint where) const;

  IE_Dialog* fDialog;
  IE_ViewSplitter* fSplitter = nullptr;  // the content, owned by the dock
  IE_FileView* fPreview = nullptr;       // the splitter's scrolled view
  IE_TopView* fTopView = nullptr;        // its top view
};

class IE_ImportPlugIn : public IE_PlugIn {
 public:
  using IE_PlugIn::IE_PlugIn;
  IE_Field* InsertSplitColumn() override;
  IE_Field* AppendEmptyColumn() override;
};

class IE_ExportPlugIn : public IE_PlugIn {
 public:
  using IE_PlugIn::IE_PlugIn;
  void DropUnsupportedColumns() override;
};

class IE_ODBCImportPlugIn : public IE_ImportPlugIn {
 public:
  using IE_ImportPlugIn::IE_ImportPlugIn;
};

// The pane of an ODBC export: one column per column of the data source's table, in its order, each
// filled by the field assigned to it or, with none, not written.
class IE_ODBCExportPlugIn : public IE_ExportPlugIn {
 public:
  using IE_ExportPlugIn::IE_ExportPlugIn;
  // The columns of the table chosen, made afresh: each keeps the field of the column that stood at
  // its place (loaded settings keep their fields by place); the first is selected and current.
  bool AddDataSourceColumns();
  // A column after the last for one of the table's columns, with no field yet; the first column is
  // then selected and current.
  void AddDataSourceColumn(const ColumnsInfo& description);
  // The column takes the field (or the variable) in place of what it held; no column stays
  // selected or current. Answers none.
  IE_Field* AssignToColumn(int32_t column, int16_t table, int16_t field, const std::string& variable);
  // Every column forgets its descriptor, which is kept (not deleted) for the columns made next.
  void ClearDescriptors();

 private:
  std::vector<std::unique_ptr<IE_Field>> fForgotten;  // the descriptors the columns forgot, by place
};
