// VAsiTextEditor: the toolbox's own styled-text editor over the text services. Its zone holds one
// text-edit frame filling it, keeps the text within 32700 characters of the Macintosh character set,
// and keeps one level of undo of its own (text, styles and selection; a second undo redoes). Every
// change ends with SetChanged (true), which tells the parent when a change message is set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/text/VTextEditorImp.h"
#include "toolbox/views/VScrolledView.h"

class VAsiEditFrame;
class VAsiTextEditor;
class VFrameTextEdit;

constexpr int32_t kAsiTextLimit = 32700;

class VAsiTextZone : public VScrolledView {
 public:
  explicit VAsiTextZone(VAsiTextEditor* editor);
  ~VAsiTextZone() override;

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  int32_t GetEditState() override;
  bool IsKindOf(uint32_t kind) const { return kind == 0x54455854; }  // 'TEXT'

  // The keys of the zone's frame; answers as a frame's key handling does.
  int16_t HandleEditKey(VKeySwitch& key);
  // Text dropped on the zone's frame: within the limit, as one change that undo takes back.
  intptr_t DropText(VFrame* sender, intptr_t parameter);
  bool HasUndo() const;
  int32_t GetLength(bool whole);
  int32_t GetLengthAfterReplace();
  void SetBackColor(uint32_t color);
  bool BeginUndo(bool stylesOnly);
  void EndUndo(bool commit);
  void ForgetUndo();
  void Undo();

  VFrameTextEdit* GetEdit() const;
  VAsiTextEditor* GetEditor() const { return fEditor; }
  bool undoEnabled = true;

  // The styles of a range as runs, first positions relative to the range; applied the same way.
  std::vector<VTextStyleRun> StylesOf(int32_t first, int32_t last);
  void ApplyStyles(const std::vector<VTextStyleRun>& runs, int32_t first, int32_t last);

 private:
  struct State {
    bool valid = false;
    bool hasText = false;
    std::u16string text;
    std::vector<VTextStyleRun> styles;
    int32_t selStart = 0, selEnd = 0;
  };

  VAsiTextEditor* fEditor;
  VAsiEditFrame* fEdit = nullptr;
  bool undoStylesOnly = false;
  bool undoIsRedo = false;
  int32_t undoDepth = 0;
  State fSaved, fPending;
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

  VAsiTextZone* GetZone() const { return fZone; }

 private:
  void Changed();  // re-lays the text out and redraws
  VAsiTextZone* fZone;
};
