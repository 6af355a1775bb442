// IconEditorData: the picture the picture editor edits, held as two bitmaps of one size: the edit
// bitmap (what the user sees and draws into) and the reference bitmap (the last committed state),
// plus the floating selection. Every stroke commits first and draws only into the edit bitmap, so
// reverting takes back exactly the last stroke. VIconEditorPictData binds it to a picture: pixels
// when editing begins, a picture again when it ends; it also edits a picture as a matrix of equal
// cells, one cell at a time (the reference bitmap then holds the whole picture, its origin moved to
// the current cell).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VObject.h"

class VIconSelection;
class VImageData;
class VOffscreenPainter;
class VPainter;
class VPicture;

constexpr uint32_t kEditorKindPict = 0x50494354;  // 'PICT'
constexpr uint32_t kEditorKindImage = 0x56494D47;  // 'VIMG'
constexpr uint32_t kEditorKindPicture = 0x56504943;  // 'VPIC'

class VIconEditorData : public VObject {
 public:
  VIconEditorData();
  ~VIconEditorData() override;
  VIconEditorData(const VIconEditorData&) = delete;
  VIconEditorData& operator=(const VIconEditorData&) = delete;

  // In slot order.
  virtual VOffscreenPainter* GetEditPainter() const { return fEdit.get(); }
  virtual VOffscreenPainter* GetReferencePainter() const { return fReference.get(); }
  virtual void Commit();
  virtual void RestoreRect(const VRect& rect);
  virtual void Revert();
  // A part of the edit bitmap (with a floating selection drawn in) copied into the target; 0
  // without an edit bitmap.
  virtual int32_t DrawEdited(const VRect& source, VPainter& target, const VRect& targetRect, int16_t mode);
  virtual int32_t DrawReference(const VRect& source, VPainter& target, const VRect& targetRect, int16_t mode);
  virtual void DrawOriginal(VPainter&, const VRect&) {}
  // Adopts both (the ones held are deleted); ignored when either is null.
  virtual void SetPainters(VOffscreenPainter* edit, VOffscreenPainter* reference);
  // Any non-zero mode scales the picture into the new size; false when a bitmap cannot be made.
  virtual bool Resize(int32_t width, int32_t height, int16_t mode);
  virtual bool BeginEdit();
  virtual void EndEdit(bool save, bool keepPainters);
  virtual bool IsReadOnly() const { return fReadOnly; }
  virtual void SetReadOnly(bool readOnly) { fReadOnly = readOnly; }

  VIconSelection* GetSelection() const { return fSelection.get(); }
  void SetSelection(std::unique_ptr<VIconSelection> selection);
  void DeleteSelection();
  int16_t GetCellWidth() const { return fCellWidth; }
  int16_t GetCellHeight() const { return fCellHeight; }
  bool IsEditing() const { return fEditing; }
  bool IsConverted() const { return fConverted; }
  uint32_t GetKind() const { return fKind; }
  bool IsDelivered() const { return fDelivered; }

 protected:
  // A bitmap of the size at screen depth, erased to white; null when it cannot be made.
  static std::unique_ptr<VOffscreenPainter> NewBitmap(int32_t width, int32_t height);

  int16_t fCellWidth = 0;
  int16_t fCellHeight = 0;
  std::unique_ptr<VIconSelection> fSelection;
  std::unique_ptr<VOffscreenPainter> fEdit;
  std::unique_ptr<VOffscreenPainter> fReference;
  bool fEditing = false;
  bool fReadOnly = false;
  uint32_t fKind = kEditorKindPict;
  bool fConverted = false;
  bool fDelivered = false;
};

// What a saving end of editing produced, by the picture's kind: a PICT handle in the language's
// picture form, a picture value, or a picture shape. The caller owns it.
struct VIconEditorResult {
  TbHandle handle = nullptr;
  VImageData* image = nullptr;
  VPicture* picture = nullptr;
  bool IsEmpty() const { return !handle && !image && !picture; }
};

class VIconEditorPictData : public VIconEditorData {
 public:
  // A picture of the bytes in the format (a picture value's kind), owned, kind 'PICT'.
  VIconEditorPictData(const void* bytes, int32_t length, int32_t format, bool converted);
  // A language picture handle (the caller keeps it), kind 'PICT'.
  VIconEditorPictData(TbHandle picture, bool converted);
  // The shape stays the caller's; kind 'VPIC'.
  VIconEditorPictData(VPicture* picture, bool converted);
  // Adopts the value; kind 'VIMG'.
  VIconEditorPictData(VImageData* picture, bool converted);
  ~VIconEditorPictData() override;

  int32_t DrawReference(const VRect& source, VPainter& target, const VRect& targetRect, int16_t mode) override;
  void DrawOriginal(VPainter& painter, const VRect& rect) override;
  bool Resize(int32_t width, int32_t height, int16_t mode) override;
  bool BeginEdit() override;
  void EndEdit(bool save, bool keepPainters) override;
  void SetReadOnly(bool readOnly) override;

  // Null while editing; the caller owns what it answers.
  VIconEditorResult TakeResult();
  bool DropSelection(bool drop);

  // The cell matrix.
  int16_t SetMatrixSettings(bool on, int16_t columns, int16_t rows);
  void ApplyMatrixSettings(int16_t mode);
  int16_t SetMode(int16_t mode, int32_t width, int32_t height, bool countsGiven);
  void GetMatrixInfo(int16_t* a, int16_t* b, bool settings) const;
  void GetCurrentCell(int16_t* column, int16_t* row) const {
    *column = fColumn;
    *row = fRow;
  }
  void GoToCell(int16_t column, int16_t row, bool originOnly);
  void PreviousColumn();
  void NextColumn();
  void PreviousRow();
  void NextRow();
  void NextCell();
  void GetMoveAbility(bool* left, bool* right, bool* up, bool* down) const;
  int16_t DeleteColumns(int16_t first, int16_t count);
  int16_t DeleteRows(int16_t first, int16_t count);
  int16_t InsertColumns(int16_t column, int16_t count, bool blank, int16_t source);
  int16_t InsertRows(int16_t row, int16_t count, bool blank, int16_t source);
  int16_t DeleteCells(int32_t first, int32_t count);
  int16_t InsertCells(int32_t position, int32_t count, bool blank, int32_t source);

  int16_t GetMode() const { return fMode; }
  int16_t GetFullWidth() const { return fFullWidth; }
  int16_t GetFullHeight() const { return fFullHeight; }
  int16_t GetColumnCount() const { return fColumnCount; }
  int16_t GetRowCount() const { return fRowCount; }
  bool IsMatrixOn() const { return fMatrixOn; }
  VPicture* GetSourcePicture() const { return fSource; }

 private:
  void TakeSizeOfSource();
  // The reference origin moved to the current cell (one origin pushed at any time), or taken off.
  void PushCellOrigin();
  void PopCellOrigin();
  int16_t ResizeCells(int32_t width, int32_t height, int16_t mode);
  int16_t ResizeCanvas(int32_t width, int32_t height);
  void CopyCell(VOffscreenPainter& from, int32_t fromIndex, VOffscreenPainter& to, int32_t toIndex) const;

  int16_t fMode = 0;
  int16_t fFullWidth = 0;
  int16_t fFullHeight = 0;
  int16_t fColumn = 0;
  int16_t fRow = 0;
  int16_t fColumnCount = 0;
  int16_t fRowCount = 0;
  bool fOwnsPicture = false;
  VPicture* fSource = nullptr;
  bool fQuickTimeImage = false;
  bool fTooLarge = false;
  bool fMatrixOn = false;
  int16_t fSettingsColumns = 1;
  int16_t fSettingsRows = 1;
  bool fOriginPushed = false;
  int32_t fOriginX = 0;
  int32_t fOriginY = 0;
  VIconEditorResult fResult;
};
