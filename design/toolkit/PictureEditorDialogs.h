// PictureEditorDialogs: the stand-alone picture editor a plug-in opens through the call-back (form
// "ice_EditorAlone"), and its resize dialog ("ice_ResizePict"). The editor's area "ext" holds the
// picture editor panel: the picture zoomed, the pixel tools on its tool bar, undo, cut, copy, paste
// and clear; the form's buttons copy, paste, clear and resize (scaled, or its canvas cut or grown at
// the right and bottom). Closing the editor asks whether to keep the changes: yes hands back the
// edited picture, no hands back nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/VDialQ9.h"

class VPicture;

constexpr uint32_t kPictureEditorKindPict = 0x50494354;  // 'PICT'

class VDU_ResizePict : public VDialQ9 {
 public:
  VDU_ResizePict(VFrame* owner, int32_t width, int32_t height);

  int32_t NewWidth() const { return fNewWidth; }
  int32_t NewHeight() const { return fNewHeight; }
  bool Scales() const { return fScale; }
  bool Changed() const { return fChanged; }

 protected:
  bool BeforeOpen() override;
  bool Accepted() override;

 private:
  int32_t fWidth, fHeight;
  int32_t fNewWidth = 0, fNewHeight = 0;
  bool fScale = true, fChanged = false;
};

class VResLib;

// What describes a picture when it is made or shown: its name, number, size and cell grid.
struct NewPictureInfo {
  std::string name;
  int16_t number = 0;
  int16_t width = 100, height = 100;
  bool cellFlag = false;
  int16_t rows = 1, columns = 1;
};

// A new picture's description, or an existing one's properties ("ice_NewPicture"); a new picture's
// number must be free in the store.
class VDU_NewPicture : public VDialQ9 {
 public:
  // Without a description: a new picture of 100 x 100, the store's next free number, one cell.
  VDU_NewPicture(VFrame* owner, const NewPictureInfo* description, VResLib& store);
  // A new picture proposed with that name, size and grid; its number the store's next free one.
  void Propose(const NewPictureInfo& proposal);

  void SetReadOnly(bool readOnly) { fReadOnly = readOnly; }
  const NewPictureInfo& Description() const { return fInfo; }

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;
  bool Accepted() override;

 private:
  void ShowSizes();
  // The count typed into the field, refused (the previous one shown again, a beep) when the side has
  // no pixel for each.
  void TakeCount(const char* field, const char* sizeField, int16_t side, int16_t* count);

  NewPictureInfo fInfo;
  VResLib& fStore;
  bool fNew;
  bool fReadOnly = false;
};

// The size of every cell of a matrix picture ("ice_ResizePictWizard"): the picture's cells cut or
// extended (mode 10), scaled (11) or centred (12).
class VDU_ResizePictWiz : public VDialQ9 {
 public:
  VDU_ResizePictWiz(VFrame* owner, int32_t cellWidth, int32_t cellHeight);

  int32_t NewWidth() const { return fNewWidth; }
  int32_t NewHeight() const { return fNewHeight; }
  int16_t Mode() const { return fMode; }
  bool Changed() const { return fChanged; }

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool Accepted() override;

 private:
  int32_t fWidth, fHeight;
  int32_t fNewWidth = 0, fNewHeight = 0;
  int16_t fMode = 10;
  bool fChanged = false;
};

// Cells, columns or rows inserted ("ice_Insert") or removed ("ice_Remove") at the cell given, a count
// of them, an insertion blank or copied from a source cell.
class VDU_InsertWiz : public VDialQ9 {
 public:
  enum Unit : int16_t { kCells = 0, kColumns = 1, kRows = 2 };
  VDU_InsertWiz(VFrame* owner, int16_t columns, int16_t rows, bool insert);

  int16_t column = 0, row = 0;  // in: the current cell; out: where
  int16_t Unit() const { return fUnit; }
  int16_t Count() const { return fCount; }
  bool Blank() const { return fBlank; }
  int16_t SourceColumn() const { return fSourceColumn; }
  int16_t SourceRow() const { return fSourceRow; }

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanAccept(const std::string& name, int16_t page) override;
  bool Accepted() override;

 private:
  // The values typed, refused for a place outside the grid (and, with sources, a source outside it).
  bool ReadValues(bool withSources);
  void ShowUnit(int16_t unit);

  int16_t fColumns, fRows;
  bool fInsert;
  int16_t fUnit = kRows, fCount = 1;
  bool fBlank = true;
  int16_t fSourceColumn = 0, fSourceRow = 0;
};

// The cell-matrix settings ("ice_WizardSetting"): the columns and rows of the grid, and whether the
// picture is shown one cell at a time from a given cell.
class VDU_WizardSetting : public VDialQ9 {
 public:
  VDU_WizardSetting(VFrame* owner, int16_t columns, int16_t rows);

  int16_t Columns() const { return fColumns; }
  int16_t Rows() const { return fRows; }
  int16_t CellColumn() const { return fCellColumn; }
  int16_t CellRow() const { return fCellRow; }
  bool CellView() const { return fCellView; }
  bool Changed() const { return fChanged; }

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool Accepted() override;

 private:
  void ShowChoice(bool frame);

  int16_t fGivenColumns, fGivenRows;
  int16_t fColumns, fRows;
  int16_t fCellColumn = 0, fCellRow = 0;
  bool fCellView = false, fChanged = false;
};

class SingleStyleText;

// The text tool's text ("ice_EnterTexte"): the text, its font, size, five style flags and
// justification, written into the text selection's text on OK.
class VDU_EnterText : public VDialQ9 {
 public:
  VDU_EnterText(VFrame* owner, SingleStyleText& text);

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool Accepted() override;

 private:
  SingleStyleText& fText;
  int16_t fSize;
  std::vector<std::string> fFonts;
};

// Opens the text dialog over the selection when it is a text selection (the view's message 328) and
// redraws the view after OK; false for another selection.
class VIconEditorView;
bool EditSelectionText(VIconEditorView* view, intptr_t selection);

class VIconEditorArea;
class VIconEditorPictData;
class VIconEditorView;

class VDU_NewPictureEditor : public VDialQ9 {
 public:
  // A 'PICT' handle (kind 0 reads as 'PICT'), copied; the caller keeps it. Another kind leaves the
  // editor without data. An empty picture is edited as a blank canvas.
  VDU_NewPictureEditor(VFrame* owner, uint32_t kind, TbHandle picture, const std::string& title);
  ~VDU_NewPictureEditor() override;

  // What the editor hands back: the picture given until the user closed it, then the picture kept
  // (a new handle) or null when the user declined. The caller's.
  TbHandle TakeResult();
  VIconEditorPictData* GetData() const { return fData.get(); }
  VIconEditorArea* GetArea() const;
  VIconEditorView* GetView() const;
  bool HasPicture() const { return fData != nullptr; }
  int32_t PictureWidth() const;
  int32_t PictureHeight() const;

  // The picture made the new size (1 to 4096 each way), scaled or its canvas cut or grown at the
  // right and bottom; false changes nothing.
  bool ResizePicture(int32_t width, int32_t height, bool scale);

  VPlugIn* CreateAreaView(const std::string& areaName, AreaCallData* data) override;
  bool BindAreas() override;
  bool HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) override;

 protected:
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  bool CanCancel(const std::string& name, int16_t page) override;
  // The resize dialog over the picture's size; false when it was cancelled or changed nothing.
  virtual bool AskNewSize(int32_t* width, int32_t* height, bool* scale);

 private:
  void Resize();

  uint32_t fKind;
  TbHandle fGiven;
  TbHandle fResult;
  std::unique_ptr<VIconEditorPictData> fData;
  VIconEditorArea* fArea = nullptr;  // the form area's
};

// The editor run modally on the picture; false when there is no editor for the kind.
bool EditPictureStandalone(TbHandle picture, uint32_t kind, const unsigned char* title, TbHandle* result);
