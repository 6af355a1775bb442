// VAsiTextEditor: the toolbox's own styled-text editor. Its zone holds one styled text-edit record
// of the porting layer, keeps the record's rectangles in step with the view and its scroll
// position, draws it through the editors' offscreen world, turns keys, clicks and the wheel into
// operations on it, keeps the text within 32700 characters of the Macintosh character set, and
// keeps one level of undo of its own (text, styles and selection; a second undo redoes). Every
// change ends with SetChanged (true), which tells the parent when a change message is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTextEdit.h"
#include "toolbox/text/VTextEditorImp.h"
#include "toolbox/views/VScrolledView.h"

class VAsiTextEditor;

constexpr int32_t kAsiTextLimit = 32700;

class VAsiTextZone : public VScrolledView {
 public:
  explicit VAsiTextZone(VAsiTextEditor* editor);
  ~VAsiTextZone() override;

  void SetPosition(int32_t x, int32_t y, int16_t mode) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  bool MouseDown(VClic& clic) override;
  bool RightMouseDown(VClic& clic) override;
  void HandleWheel(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  void LoseFocus(VFrame* newFocus) override;
  void TakeFocus() override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void Activate(bool active) override;
  void Idle(bool mouseDown) override;
  void SetOrigin(int32_t x, int32_t y, bool notify, intptr_t parameter) override;
  void SetContentSize(int32_t width, int32_t height, bool notify, intptr_t parameter) override;
  using VScrolledView::SetContentSize;
  void ShiftOrigin(int32_t dx, int32_t dy) override;
  int32_t GetEditState() override;
  bool IsKindOf(uint32_t kind) const { return kind == 0x54455854; }  // 'TEXT'

  bool HasUndo() const;
  // The height of the first line starting at or after the character 5 pixels above (atTop) or
  // below the view's top: what one wheel or drag step scrolls; 20 without such a line.
  int32_t LineHeightAtTop(bool atTop);
  void SetBackColor(uint32_t color);
  // Brings the selection into view; the editor's bars follow (ScrollChanged).
  void ScrollToSelection();
  bool BeginUndo(bool stylesOnly);
  void EndUndo(bool commit);
  void ForgetUndo();
  void Undo();
  int32_t GetLength(bool whole);
  int32_t GetLengthAfterReplace();
  // Lays the text out again and makes the content as tall as the text (at least the zone); the
  // mode redraws when visible.
  void AdjustHeight(int16_t mode);

  TbTEHandle GetRecord() const { return editRecord; }
  VAsiTextEditor* GetEditor() const { return fEditor; }
  // Text dropped on the zone: within the limit, as one change that undo takes back.
  intptr_t DropText(intptr_t parameter);
  // The record's rectangles for the zone's place, size and scroll position.
  void PlaceRecord();
  void SetReadOnly(bool on) { fReadOnly = on; }
  bool IsReadOnly() const { return fReadOnly; }

  bool undoEnabled = true;

 private:
  static bool ClickLoop(TbTEHandle te, void* zone);
  // The zone's top-left in the coordinates of the record's port.
  void Base(int32_t* x, int32_t* y) const;
  bool WouldPass(int32_t added);
  void ShiftArrow(bool right);
  void ShiftVertical(bool down);
  int32_t LineAt(int32_t offset) const;
  void Redraw();

  VAsiTextEditor* fEditor;
  TbTEHandle editRecord = nullptr;
  bool startIsActive = false;
  bool verticalStartIsActive = false;
  TbRGBColor background{0xFFFF, 0xFFFF, 0xFFFF};
  int32_t savedSelStart = 0, savedSelEnd = 0;
  bool undoStylesOnly = false;
  bool savedStylesOnly = false;
  bool undoIsRedo = false;
  int32_t undoDepth = 0;
  TbHandle savedText = nullptr, savedStyles = nullptr;
  TbHandle pendingText = nullptr, pendingStyles = nullptr;
  int32_t pendingSelStart = 0, pendingSelEnd = 0;
  int32_t savedSelStartUndo = 0, savedSelEndUndo = 0;  // the range the saved state covers
  int32_t otherSelStart = 0, otherSelEnd = 0;          // the selection the next undo brings back
  bool fReadOnly = false;
  bool fSelectionSaved = false;
  bool fBackgroundSet = false;
  int32_t fPlacedWidth = -1;
};

class VAsiTextEditor : public VTextEditorImp {
 public:
  VAsiTextEditor(VFrame* parent, bool verticalBar, bool horizontalBar);
  ~VAsiTextEditor() override;

  bool CanUndo();

  bool SetTextBytes(const uint8_t* characters, int32_t length, int16_t mode) override;
  std::vector<uint8_t> GetTextBlock(bool whole) override;
  std::vector<uint8_t> GetTextBlockAgain(bool whole) override { return GetTextBlock(whole); }
  bool SetTextBytesAgain(const uint8_t* c, int32_t length, int16_t mode) override { return SetTextBytes(c, length, mode); }
  void Delete(bool whole) override;
  int32_t GetLength(bool whole) override { return fZone->GetLength(whole); }
  void SetJustification(int16_t kind) override;
  void SetFont(int16_t fontNumber) override;
  void SetFontSize(int16_t points) override;
  void SetBold(bool) override { SetFaceBit(kFaceBold), SetChanged(true); }
  void SetItalic(bool) override { SetFaceBit(kFaceItalic), SetChanged(true); }
  void SetUnderline(bool) override { SetFaceBit(kFaceUnderline), SetChanged(true); }
  void SetOutline(bool) override { SetFaceBit(kFaceOutline), SetChanged(true); }
  void SetShadow(bool) override { SetFaceBit(kFaceShadow), SetChanged(true); }
  void SetCondensed(bool) override { SetFaceBit(kFaceCondensed), SetChanged(true); }
  void SetExtended(bool) override { SetFaceBit(kFaceExtended), SetChanged(true); }
  void SetPlain() override;
  void SetBackColor(uint32_t color) override { fZone->SetBackColor(color); }
  void SetTextColor(uint32_t color) override;
  void ApplyDefaultFont(int16_t kind) override;
  bool GetFontName(VString& name) override;
  bool GetFace(uint8_t* face) override;
  bool GetFontSize(int16_t* size) override;
  bool GetTextColor(uint32_t* color) override;
  void SetSelection(int32_t first, int32_t last) override;
  void GetSelection(int32_t* first, int32_t* last) override;
  void Refresh() override;
  int32_t Find(int32_t from, const VString& text, bool select) override;
  bool ReplaceRange(int32_t first, int32_t count, const std::u16string& text) override;
  void EnableUndo() override { fZone->undoEnabled = true; }
  void DisableUndo() override { fZone->undoEnabled = false; }
  bool IsUndoEnabled() override { return fZone->undoEnabled; }
  void ForgetUndo() override { fZone->ForgetUndo(); }
  void Redo() override { Undo(); }
  void Undo() override;
  bool ApplyStyleRuns(const uint8_t* runs, size_t size, int16_t mode) override;
  std::vector<uint8_t> GetStyleScrap() override;
  using VTextEditorImp::SetText;

  // After those of VTextEditorImp.
  virtual bool GetFont(int16_t* fontNumber);
  // Removes the bit when every selected character has it, else adds it.
  virtual void SetFaceBit(uint8_t bit);

  // The zone scrolled itself: the bars follow its origin.
  void ScrollChanged();
  // The zone lays its lines out as wide as the text asks (the horizontal bar scrolls them).
  bool WantsNoWrapping() const { return GetWantsHorizontalBar(); }

  VAsiTextZone* GetZone() const { return fZone; }

 private:
  // A style change of the selection in a style bracket, laid out again and shown.
  void StyleChange(int16_t mode, const TbTextStyle& style);
  VAsiTextZone* fZone;
};
