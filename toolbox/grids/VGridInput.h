// The text box a grid lays over the cell being entered: VGridInputControl is what the grid sees of any
// box, VGridInputTextBox the one that edits the cell's text in a text-edit frame of its own
// (VGridTextEditor), placed inside the cell by the vertical placement and fed the column's font. The box
// shows the element's text through the column's entry filter when entry begins and gives back what was
// typed without the filter's literals; the grid stores it in the array's kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/grids/VFilteredTextEdit.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VView.h"

class VCommand;
class VGridDropDown;
class VGridFont;
class VGridView;
class VRect;

// Character for character: a change of case or accent is a change.
bool SameGridText(const VString& a, const VString& b);

class VGridTextEditor : public VFilteredTextEdit {
 public:
  // Automatic horizontal scrolling, keeping the selection, enabled and visible.
  static constexpr uint32_t kEditorOptions = 0x64010;
  VGridTextEditor(VFrame* parent, uint32_t options, const VShape* shape);
  // Draws at the painter's origin, where the box's children are painted.
  void Draw(VPainter& painter) override;

  // The attributes of the font that the mask names; the style sheet is not applied here.
  void ApplyGridFont(const VGridFont& font, int32_t mask);
  // The rectangle of the text's height inside in: at its top (0), centred (1) or at its bottom (2).
  void MeasureInRect(VRect& out, const VRect& in, int32_t placement);
  void PlaceInRect(const VRect& in, int32_t placement, int16_t redraw);
  // The object moved to the rectangle's left and top and sized to it.
  static void PlaceShape(VFrame& object, const VRect& rect, int16_t redraw);
  // The text replaces the editor's, laid into the filter's mask (filterText compiled when it differs
  // from the editor's filter); without a mask all of it is selected.
  void ShowValueText(const VString& text, const VString& filterText);
  // What was typed: the whole text for dates and times, else the text without the filter's literals;
  // false when the lists refuse it (a required list that lacks it, an excluded list that holds it).
  bool GetEnteredValue(VString& text);

  int32_t valueType = -1;
  int16_t choiceList = -1;
  int16_t requiredList = -1;
  int16_t excludedList = -1;
};

class VGridInputControl : public VView {
 public:
  VGridInputControl(VFrame* parent, bool horizontalLines, bool verticalLines);
  void SetTag(int32_t tag) { fTag = tag; }
  int32_t GetTag() const { return fTag; }

  virtual void ShowValue(const VString& text) = 0;
  virtual bool GetValue(VString& text) = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void Clear() = 0;
  virtual void SelectAll() = 0;
  // While the companion lives the editor is moved and sized to be measured without being drawn.
  virtual void MakeMeasureCompanion() {}
  virtual void DropMeasureCompanion() {}
  virtual void SetModified(bool modified) = 0;
  virtual bool IsModified() = 0;

 protected:
  bool horizontalLinesFlag;
  bool verticalLinesFlag;
  int32_t fTag = 0;
  VGridView* fGrid = nullptr;
};

class VGridInputTextBox : public VGridInputControl {
 public:
  enum : int32_t { kTop = 0, kCentre = 1, kBottom = 2 };
  // The box lies in parent (the grid's cells pane); grid is the grid whose cell it enters.
  VGridInputTextBox(VFrame* parent, VGridView* grid, bool horizontalLines, bool verticalLines);
  ~VGridInputTextBox() override;

  void SetPosition(int32_t x, int32_t y, int16_t mode) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void SetVisible(bool visible) override;
  void Draw(VPainter& painter) override;
  int16_t HandleKey(VKeySwitch& key) override;
  bool MouseDown(VClic& clic) override;
  void TakeFocus() override;
  // The editor's focus messages stop at the box: the window's focus stays with the grid, which hands
  // the box its keys.
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;

  void ShowValue(const VString& text) override;
  bool GetValue(VString& text) override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Clear() override;
  void SelectAll() override;
  void MakeMeasureCompanion() override;
  void DropMeasureCompanion() override;
  bool IsMeasuring() const { return measureCompanion != nullptr; }
  void SetModified(bool modified) override;
  bool IsModified() override;

  // The editor inside the box, inset by 2 on every side, at the vertical placement.
  virtual void Layout(int16_t redraw);
  void SetVerticalPlacement(int32_t placement);
  int32_t GetVerticalPlacement() const { return verticalPlacement; }
  void ApplyFont(const VGridFont& font, int32_t mask);
  void SetBackColor(int32_t color);
  int32_t GetBackColor() const { return fBackColor; }
  // The column's lists, against which the editor checks what was typed.
  void SetLists(int16_t choice, int16_t required, int16_t excluded);
  // The column's entry filter, compiled into the editor; the box keeps its text.
  void SetFilter(const VString& filter);
  const VString& GetFilter() const { return filterText; }
  void SetEditText(const VString& text);
  void GetEditText(VString& text);
  void GetEditSelection(int32_t* first, int32_t* last);
  VGridTextEditor* GetTextEdit() const { return textEdit; }
  // How often the editor was laid out: a box resized to its own size is not laid out again.
  int32_t GetLayoutCount() const { return fLayouts; }

 protected:
  // Layout in the box narrowed on the right by `narrowing` pixels.
  void LayoutNarrowed(int32_t narrowing, int16_t redraw);

 private:
  VGridTextEditor* textEdit = nullptr;  // a child of the box
  std::unique_ptr<VNoDrawFrameTextEdit> measureCompanion;
  int32_t verticalPlacement = kBottom;
  VStr<255> filterText;
  int32_t fBackColor = 0xFFFFFF;
  int32_t fLayouts = 0;
};

// The box of a column with a choice list: the list's texts in its command 20000, which the arrow at the
// box's right opens; the up and down arrows step through the list, a choice replaces the text.
class VGridInputTextBoxWithDropDown : public VGridInputTextBox {
 public:
  VGridInputTextBoxWithDropDown(VFrame* parent, VGridView* grid, bool horizontalLines, bool verticalLines,
                                const std::vector<std::string>& items);
  ~VGridInputTextBoxWithDropDown() override;

  VCommand* GetCommand(int32_t number) override;
  void Layout(int16_t redraw) override;
  void Draw(VPainter& painter) override;
  void ShowValue(const VString& text) override;
  bool MouseDown(VClic& clic) override;
  int16_t HandleKey(VKeySwitch& key) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  VGridDropDown* GetDropDown() const { return dropDown.get(); }
  VCommand* GetListCommand() const { return listCommand.get(); }

 private:
  // The list's current text shown in the editor, the box marked modified.
  void ShowChosenText();

  std::unique_ptr<VCommand> listCommand;
  std::unique_ptr<VGridDropDown> dropDown;
};
