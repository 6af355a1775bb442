// The dialog is a VDialQ9: its objects are read and set by name, its three extern areas bound to
// the editing area's and the previews' call-backs. Every handler ends as the editor's form method
// does: a changed layout makes the editing area measured again, and the area and the preview are
// marked not drawn and invalidated.
#include "forms/printing/LabelEditor.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "forms/printing/FormPictures.h"
#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelEditingArea.h"
#include "forms/printing/LabelModel.h"
#include "forms/printing/LabelPrinting.h"
#include "forms/printing/LabelSettingsFile.h"
#include "forms/printing/LabelSheetLayout.h"
#include "forms/printing/PluginPrintInfo.h"
#include "forms/printing/PrintDialogs.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "language/commands/TitleSets.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/views/VPlugIn.h"

namespace {

// These shorthands are looked up at each use, so nothing here keeps a stale pointer. L()
// dereferences ProgramLabel() without a test: RunLabelEditor makes a record before the dialog
// exists, and the form method and both area call-backs return early when there is none.
FormsPrintingState& S() { return CurrentFormsPrintingState(); }
LabelRecord& L() { return *ProgramLabel(); }

constexpr char kFormName[] = "Labels_Editor";
// Numbers of two indexed text lists. From the first, items 1 to 4 are the margin captions, 5 is
// "no layout form" and 7 is "no method". From the second, 1 begins the window title, 3 and 4 are
// the editor's own form and method names, left out of the popups, and 5 is the drag handle's
// caption.
constexpr int16_t kSheetTexts = 1300, kEditorTexts = 1301;
constexpr int16_t kDragTextCaption = 5;
// The objects drags into the editing area start from.
constexpr char kFieldsSource[] = "hl_FilesFields", kTextSource[] = "DragText";
// Pages of the form, not tabs: there are two tabs, and the second one leads to page 2 or 3
// depending on the label's orientation.
constexpr int16_t kLabelPage = 1, kPortraitPage = 2, kLandscapePage = 3;
// Length of the labels-per-record popup and also the ceiling used when the stored count is shown
// in it, so the two cannot disagree.
constexpr int16_t kMostPerRecord = 10;
// The replies the two kinds of area give to kAreaActiveQuery.
constexpr uint32_t kPreviewActive = 101, kEditingActive = 357;
// Popup item n stands for colour number 255 + n, so item 1 is 256 and item 16 is 271. Converting a
// stored colour back to an item subtracts the same 255.
constexpr int16_t kColourBase = 255;

// The order is fixed by the kTool constants: entry n of the grid, counted from 1, is the tool
// numbered n. A name moved here without its constant would run another tool.
const char* const kTools[] = {"Arrow", "Rectangle", "Rounded rectangle", "Oval", "Line", "Align right edges",
                              "Align left edges", "Align bottom edges", "Align top edges", "Align vertical centres",
                              "Align horizontal centres", "Distribute vertically", "Distribute horizontally",
                              "Bring to front", "Send to back", "Duplicate"};
// Objects store the font by name, and the popup item is found by exact comparison with these
// spellings.
const char* const kFonts[] = {"Geneva", "Helvetica", "Times", "Courier"};
// The number in front is the data: SizeOfText reads the point size out of the entry, so "12
// Points" means 12 and no separate table of sizes exists.
const char* const kSizes[] = {"6 Points", "7 Points", "8 Points", "9 Points", "10 Points", "12 Points", "14 Points",
                              "18 Points", "24 Points"};
// The items are tied to stored values in two places, ShowObjectProperties and the dd_FontJust
// branch of PaletteEvent; a new order has to be made in both.
const char* const kJustifications[] = {"Default", "Left", "Centre", "Right"};
// The first entry is empty on purpose of the popup: choosing item 1 removes the format from the
// selected texts and fields.
const char* const kFormats[] = {"", "###,##0.00", "0000", "&9"};
const char* const kPageTabs[] = {"Label", "Sheet"};
const char* const kUnits[] = {"Points", "Millimetres", "Centimetres", "Inches"};
// The index of a box is its bit in the style byte: Bold is bit 0 and Shadow bit 4, so Bold with
// Underline is 1 + 4 = 5. Plain has no bit; it is the style 0.
const char* const kStyleBoxes[] = {"chk_Bold", "chk_Italic", "chk_Underline", "chk_Outline", "chk_Shadow"};
// The order is shared with the values array in ShowLayoutValues and the targets array in
// LayoutEvent, which are indexed alike. The bottom and right entries serve two purposes: label
// height and width in size mode 0, bottom and right margins in size mode 1.
const char* const kLengthFields[] = {"v_Margin_Top", "v_Margin_Left", "v_Margin_Bottom", "v_Margin_Right", "v_Gap_H",
                                     "v_Gap_V"};

constexpr TbTypeCode kStandardFormatType = TbFourCC("EtiQ");
constexpr char kNotFound[] = "Not found";
constexpr int32_t kStandardFormatWords = 8;

// A standard sheet: eight words (down, across, width, height, left, top and the two gaps, in points)
// and its name, read within the resource's size.
struct StandardFormat {
  int16_t words[kStandardFormatWords] = {};
  std::string name;
};

// Needs at least 17 bytes, the eight words and the name's length byte; anything shorter gives
// false and leaves the result untouched. The name is cut to what the resource holds: with 25 bytes
// and a length byte of 12, only 25 - 16 - 1 = 8 characters are taken.
bool ReadStandardFormat(TbHandle resource, StandardFormat* f) {
  const int32_t size = TbGetHandleSize(resource);
  if (size < 2 * kStandardFormatWords + 1) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*resource);
  std::memcpy(f->words, bytes, sizeof f->words);
  const int32_t length = std::min<int32_t>(bytes[2 * kStandardFormatWords], size - 2 * kStandardFormatWords - 1);
  f->name.assign(reinterpret_cast<const char*>(bytes + 2 * kStandardFormatWords + 1), size_t(length));
  return true;
}

std::string IndexedText(int16_t list, int16_t item) {
  // Zeroed first, so that the length byte reads 0 and the result is an empty string if the call
  // writes nothing. The text itself starts at byte 1.
  unsigned char text[256] = {0};
  TbGetIndString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// The method popup: "no method", then the project methods a label may run (not the editor's own,
// none whose attributes hide it).
constexpr uint8_t kMethodHidden = 0x01;
std::vector<std::string> MethodChoices() {
  // The "no method" text is put in unconditionally, so the list is never empty and popup item n is
  // element n - 1. Callers build the list again instead of keeping it, and rely on that numbering.
  std::vector<std::string> choices{IndexedText(kSheetTexts, 7)};
  const std::string own = IndexedText(kEditorTexts, 4);
  LoadMethodNameList();
  for (int16_t position = 1; position <= ProjectMethodCount(); ++position) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    const std::string name(reinterpret_cast<const char*>(entry.name + 1), entry.name[0]);
    if (name != own && !(entry.attributes & kMethodHidden)) choices.push_back(name);
  }
  return choices;
}

// The number a size text shows: its digits accumulate, other characters are skipped.
int16_t SizeOfText(const std::string& text) {
  // Held in 32 bits and capped at 999 after each digit, so the largest intermediate value is 9999
  // and a long run of digits cannot overflow. A text without digits gives 0.
  int32_t n = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') n = std::min(n * 10 + (c - '0'), 999);
  return int16_t(n);
}

// One instance lives at a time, on the stack of RunLabelEditor. The label and the palette are kept
// in the shared printing state, not here, because the area call-backs are static and the editing
// area's functions work without the dialog object.
class LabelEditorDialogObject : public VDialQ9 {
 public:
  // The title may call TableName() because fTable is already initialised when the constructor's
  // body runs.
  explicit LabelEditorDialogObject(int16_t table) : VDialQ9(nullptr, kFormName, true), fTable(table) {
    SetTitle(IndexedText(kEditorTexts, 1) + TableName());
  }
  // Only the dialog context and the window are forgotten here; the pointer to the object itself is
  // cleared by RunLabelEditor.
  ~LabelEditorDialogObject() override { S().labelEditor.dialog = nullptr, S().labelEditor.window = nullptr; }

  // The call-backs are static and find the dialog through Running(). Both previews share one
  // call-back, which tells them apart by the last character of the area's name.
  bool BindAreas() override {
    BindAreaCallback("ext_EtikArea", LabelAreaEvent);
    BindAreaCallback("ext_LabelArea1", PagePreviewEvent);
    BindAreaCallback("ext_LabelArea2", PagePreviewEvent);
    return true;
  }
  bool AfterOpen() override {
    // The context and window are published before anything is filled, so LabelEditorDialog()
    // already answers with the open dialog during the filling.
    S().labelEditor.dialog = GetContext();
    S().labelEditor.window = GetNativeWindow();
    FillWithFieldTree("hl_FilesFields", fTable, "");
    // The fields' list and the text's handle are where drags into the editing area start.
    OfferAsDragSource(kFieldsSource);
    OfferAsDragSource(kTextSource);
    SetVariableText(kTextSource, IndexedText(kEditorTexts, kDragTextCaption));
    ShowColourPalette();
    SetTextArray("tab_Label_Pages", std::vector<std::string>(std::begin(kPageTabs), std::end(kPageTabs)));
    SetVariableLong("tab_Label_Pages", 1);
    // Both parts with their lists, and with the context retained, since no form method is running
    // around this call to hold it.
    FillLabelEditorDialog(true, 0, true);
    return true;
  }
  // A press reaches the form method with dataChange false, a click with dataChange true. The
  // difference selects handlers: the buttons, tabs and tool grid of LabelPageButton, the style
  // boxes and the page set-up answer to the press, while the length and count entries are read on
  // the other path.
  void ObjectPressed(const std::string& name, int16_t, TbPoint, bool shift, bool option, bool) override {
    LabelEditorFormMethod(name, false, shift, option);
    if (name == "bb_Debug" && GetVariableLong("bb_Debug") == 1) TbSysBeep(5);
  }
  void ObjectClicked(const std::string& name, int16_t) override {
    // This call brings no modifier keys, so they are taken from the dialog's last event.
    const uint16_t m = LastDialogEvent().modifiers;
    LabelEditorFormMethod(name, true, m & kTbShiftKey, m & kTbOptionKey);
  }
  // The dialog's form method: the object's handler, then the area and the preview drawn again.
  bool LabelEditorFormMethod(const std::string& name, bool dataChange, bool shift, bool option);
  // The label shown in the dialog: part 1 the label page, 2 the sheet pages, anything else both;
  // fillLists builds the popups' lists again.
  void FillLabelEditorDialog(bool retain, int16_t part, bool fillLists);

 private:
  // As the user sees the table: its title when the titles give it one.
  std::string TableName() {
    // A Pascal string: byte 0 is the length and the name follows, at most 63 characters in this
    // buffer.
    unsigned char name[64] = {0};
    GetTableDisplayName(fTable, name, false);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  void ShowObjectProperties(int16_t index);
  void FillLabelPage(bool fillLists);
  void ShowLayoutForm();
  bool ChooseLayoutForm();
  void FillLayoutPages(bool fillLists);
  void SetPaletteDefaults();
  void ShowLayoutValues();
  void ShowMarginCaptions();
  void FillStandardFormats();
  bool ApplyStandardFormat();
  int16_t PreviewPage() const { return L().orientation == 1 ? kLandscapePage : kPortraitPage; }
  // Shows the page, its tab chosen: the first for the label page, the second for either sheet page.
  void ShowPage(int16_t page) {
    // Setting the tab along with the page keeps them together when the page is turned by something
    // other than the tab, such as a change of orientation.
    SetVariableLong("tab_Label_Pages", page == kLabelPage ? 1 : 2);
    GotoPage(page);
  }
  void ShowColourPalette();
  // A drop the area was told of: what the dialog's drop record says was dragged goes into the label.
  bool DropOnLabelArea(TbPoint point) {
    saisierec* form = GetContext()->form;
    // Without a pending drop the record describes nothing to be dropped, and the area is told that
    // the label did not change.
    if (!form || !form->GetDropRecord().pending) return false;
    const FormDropRecord& dropped = form->GetDropRecord();
    // The source is recognised by its variable when the record has one, and by its object name
    // otherwise; both are compared with the two names offered as drag sources.
    const std::string& source = dropped.sourceVariable.empty() ? dropped.sourceName : dropped.sourceVariable;
    if (source == kTextSource) return LabelAreaDropText(GetVariableText("v_Static_Text"), point);
    if (source != kFieldsSource) return false;
    int16_t table = 0, field = 0;
    // A selected line that is not a field, for which table or field stays below 1, drops nothing.
    if (!GetListSelection(kFieldsSource, &table, &field) || table < 1 || field < 1) return false;
    TbHandle d = TableDescriptor(table);
    // When the table has no descriptor, the type is passed on as 255. Shift is read from the
    // dialog's last event, as the drop itself does not carry it here.
    return LabelAreaDropField(table, field, d ? FieldType(d, field) : 255, point, LastDialogEvent().modifiers & kTbShiftKey);
  }
  void OfferAsDragSource(const char* name) {
    // Room for 31 characters and the length byte, which is why the conversion is limited to 31.
    unsigned char pascal[32];
    ToPString(name, pascal, 31);
    SetDialogObjectDragDrop(GetContext(), pascal, true, false);
  }
  // The preview marked not drawn and the one of the page shown drawn again; none off the sheet pages.
  void InvalidatePreview() {
    // Marked even when the label page is showing, so that a sheet page turned to later does not
    // count as already drawn. Only the redraw request depends on the current page.
    L().previewDrawn = 0;
    const int16_t page = GetCurrentPage();
    if (page == kPortraitPage || page == kLandscapePage) InvalidateObject(page == kLandscapePage ? "ext_LabelArea2" : "ext_LabelArea1");
  }
  bool LabelPageButton(const std::string& name, bool shift, bool option);
  bool PaletteEvent(const std::string& name, bool dataChange, bool shift);
  bool LayoutEvent(const std::string& name, bool dataChange, bool shift);
  bool LabelPageSetup(bool shift, bool option);
  void ReadStyleBoxes(const std::string& clicked);
  static void LabelAreaEvent(VPlugIn** slot, AreaCallData* data, int32_t token, TbEventRecord* event);
  static void PagePreviewEvent(VPlugIn** slot, AreaCallData* data, int32_t token, TbEventRecord* event);

  int16_t fTable;
};

// Null whenever no editor is running, so callers test it first. The cast holds because
// RunLabelEditor stores only this class in the field.
LabelEditorDialogObject* Running() { return static_cast<LabelEditorDialogObject*>(S().labelEditor.object); }

// The palette's colours as cells, columns x rows of them (8 x 2 when either is 0), the colour of
// cell n the one the colour popups' item n gives; the drawing is recorded, ready to be a picture.
std::unique_ptr<VPictureRecorder> MakeColourPalettePicture(int16_t columns, int16_t rows) {
  // Either size missing replaces both, giving a drawing of 8 x 12 = 96 by 2 x 10 = 20.
  if (columns <= 0 || rows <= 0) columns = 8, rows = 2;
  constexpr int32_t kCellWidth = 12, kCellHeight = 10;
  auto recorder = std::make_unique<VPictureRecorder>(nullptr, 0, 0, columns * kCellWidth, rows * kCellHeight, true);
  for (int32_t n = 0; n < columns * rows; ++n) {
    // Cells run left to right, then down. In the 8-column palette, cell 10 is in column 2 of row
    // 1, at left 24 and top 10, with colour 255 + 1 + 10 = 266, which is popup item 11.
    const int32_t left = (n % columns) * kCellWidth, top = (n / columns) * kCellHeight;
    recorder->SetFillRGB(LabelColorOfNumber(int16_t(kColourBase + 1 + n)));
    recorder->FillRectCoords(left, top, kCellWidth, kCellHeight);
    // The outline goes on after the fill, which covers the same rectangle and would otherwise
    // paint over it.
    recorder->SetLineRGB(RGB(0, 0, 0));
    recorder->FrameRectCoords(left, top, kCellWidth, kCellHeight);
  }
  return recorder;
}

void LabelEditorDialogObject::ShowColourPalette() {
  const std::unique_ptr<VPictureRecorder> palette = MakeColourPalettePicture(0, 0);
  SetVariablePictureFromDrawing("vPict_Pltt", *palette);
}

// The settings of the one selected object shown in the palette.
void LabelEditorDialogObject::ShowObjectProperties(int16_t index) {
  // Objects are numbered from 1, so the loops run up to and including ObjectCount(). The palette
  // follows the object only when exactly one is selected; with none or several it keeps what it
  // shows.
  int16_t selected = 0;
  for (int16_t i = 1; i <= L().ObjectCount(); ++i) selected += L().objects[size_t(i)].selected ? 1 : 0;
  if (selected != 1 || index < 1 || index > L().ObjectCount()) return;
  const LabelObject& o = L().objects[size_t(index)];
  LabelPalette& p = S().labelEditor.palette;
  // Shapes and pictures have no text settings to show, so for them the style, font, size and
  // justification controls stay as they were.
  if (o.kind == kLabelStaticText || o.kind == kLabelFieldObject) {
    SetVariableLong("chk_Plain", o.textStyle == 0);
    for (int b = 0; b < 5; ++b) SetVariableLong(kStyleBoxes[b], (o.textStyle >> b) & 1);
    p.style = o.textStyle;
    // A font that is not in the list shows as the first item, whereas a size that is not in the
    // list shows as 0, no item at all.
    int32_t font = 1;
    for (size_t f = 0; f < std::size(kFonts); ++f)
      if (o.fontName == kFonts[f]) font = int32_t(f + 1);
    SetVariableLong("dd_FontName", font);
    int32_t size = 0;
    for (size_t f = 0; f < std::size(kSizes); ++f)
      if (SizeOfText(kSizes[f]) == o.fontSize) size = int32_t(f + 1);
    SetVariableLong("dd_FontSize", size);
    // Stored 0 is Left (item 2), 1 is Centre (item 3) and -1 is Right (item 4); any other value
    // shows as Default. PaletteEvent converts the other way.
    SetVariableLong("dd_FontJust", o.justification == 0 ? 2 : o.justification == 1 ? 3 : o.justification == -1 ? 4 : 1);
  }
  // Finds the popup item by comparing the eight pattern bytes with each listed pattern. A negative
  // back colour means no pattern and gives item 1, "None"; pattern n gives item n + 1. A pattern
  // that is not listed gives 38 + 2 = 40, one past the popup's 39 items, so it is not mistaken for
  // a listed one.
  auto patternItem = [](const uint8_t pattern[8], int16_t backColor) {
    if (backColor < 0) return int16_t(1);
    for (int16_t n = 1; n <= kPatternCount; ++n) {
      uint8_t candidate[8];
      LabelPattern(n, candidate);
      if (std::memcmp(candidate, pattern, 8) == 0) return int16_t(n + 1);
    }
    return int16_t(kPatternCount + 2);
  };
  p.frame = patternItem(o.framePattern, o.frameBackColor);
  p.fill = patternItem(o.fillPattern, o.fillBackColor);
  // Back from colour number to popup item: 271 becomes 16.
  p.foreColor = int16_t(o.fillColor - 255);
  // The sign only says whether the fill is shown and the colour survives under it, so -256 still
  // shows as item 1.
  p.backColor = int16_t(std::abs(o.fillBackColor) - 255);
  // Item 1 is "None", so a thickness of 3 points is item 4. A field object with no thickness is
  // the exception: it shows item 2, the 1 point entry, instead of "None".
  p.thickness = o.kind == kLabelFieldObject && o.lineThickness == 0 ? 2 : int16_t(o.lineThickness + 1);
  SetVariableLong("pp_PicPop_Frame", p.frame);
  SetVariableLong("pp_PicPop_Fill", p.fill);
  SetVariableLong("pp_PicPop_ForeCol", p.foreColor);
  SetVariableLong("pp_PicPop_BackCol", p.backColor);
  SetVariableLong("pp_PicPop_Thick", p.thickness);
}

// Resets the five drawing popups only; font, size, style and justification keep their values. In
// the lists' terms this is frame pattern 1, fill pattern 20, fore colour 271, back colour 256 and
// a line of 1 point. Palette and controls are set together, as objects are made from the palette
// and not from the controls.
void LabelEditorDialogObject::SetPaletteDefaults() {
  LabelPalette& p = S().labelEditor.palette;
  p.frame = 2, p.fill = 21, p.foreColor = 16, p.backColor = 1, p.thickness = 2;
  SetVariableLong("pp_PicPop_Frame", p.frame);
  SetVariableLong("pp_PicPop_Fill", p.fill);
  SetVariableLong("pp_PicPop_ForeCol", p.foreColor);
  SetVariableLong("pp_PicPop_BackCol", p.backColor);
  SetVariableLong("pp_PicPop_Thick", p.thickness);
}

// The lists are needed once; a later filling, such as after loading a file, passes false and sets
// only the values. Text settings are shown from the palette as it stands, but the last call puts
// the drawing popups back to their defaults.
void LabelEditorDialogObject::FillLabelPage(bool fillLists) {
  const LabelPalette& p = S().labelEditor.palette;
  if (fillLists) {
    SetVariableText("v_Static_Text", std::string());  // a text the entry's typing goes into
    SetTextArray("bg_Tool", std::vector<std::string>(std::begin(kTools), std::end(kTools)));
    SetTextArray("dd_FontName", std::vector<std::string>(std::begin(kFonts), std::end(kFonts)));
    SetTextArray("dd_FontSize", std::vector<std::string>(std::begin(kSizes), std::end(kSizes)));
    SetTextArray("dd_FontJust", std::vector<std::string>(std::begin(kJustifications), std::end(kJustifications)));
    SetTextArray("dd_FormatStr", std::vector<std::string>(std::begin(kFormats), std::end(kFormats)));
    // Patterns and thicknesses begin with "None", which shifts their numbers by one against the
    // item: item 2 is "Pattern 1" or "1 pt". The colours have no such entry, so there item and
    // number agree.
    std::vector<std::string> colours, patterns{"None"}, thickness{"None"};
    for (int i = 1; i <= 32; ++i) colours.push_back("Colour " + std::to_string(i));
    for (int i = 1; i <= kPatternCount; ++i) patterns.push_back("Pattern " + std::to_string(i));
    for (int i = 1; i <= 8; ++i) thickness.push_back(std::to_string(i) + " pt");
    SetTextArray("pp_PicPop_ForeCol", colours);
    SetTextArray("pp_PicPop_BackCol", colours);
    SetTextArray("pp_PicPop_Frame", patterns);
    SetTextArray("pp_PicPop_Fill", patterns);
    SetTextArray("pp_PicPop_Thick", thickness);
  }
  SetVariableLong("bg_Tool", L().currentTool);
  SetVariableLong("chk_Plain", p.style == 0 ? 1 : 0);
  for (int b = 0; b < 5; ++b) SetVariableLong(kStyleBoxes[b], (p.style >> b) & 1);
  // The same fallbacks as for a selected object: the first font, and no size item when the
  // palette's size is not listed.
  int32_t font = 1, size = 0;
  for (size_t f = 0; f < std::size(kFonts); ++f)
    if (p.fontName == kFonts[f]) font = int32_t(f + 1);
  for (size_t f = 0; f < std::size(kSizes); ++f)
    if (SizeOfText(kSizes[f]) == p.fontSize) size = int32_t(f + 1);
  SetVariableLong("dd_FontName", font);
  SetVariableLong("dd_FontSize", size);
  SetVariableLong("dd_FontJust", 1);
  SetVariableLong("dd_FormatStr", 1);
  ShowLayoutForm();
  SetPaletteDefaults();
}

// The layout form popup: "no layout form", then the table's forms but the editor's own, each numbered
// by its place among the table's forms.
std::vector<std::pair<std::string, int16_t>> LayoutFormChoices(int16_t table) {
  // The first choice carries -1, the number a label without a layout form has, so item 1 always
  // means none.
  std::vector<std::pair<std::string, int16_t>> choices{{IndexedText(kSheetTexts, 5), int16_t(-1)}};
  const std::string own = IndexedText(kEditorTexts, 3);
  int16_t position = 0;
  for (const TableFormEntry& form : TableForms(table)) {
    // Counted before the editor's own form is skipped, so the numbers remain places in the table's
    // full list. With the own form second of three, the choices are numbered 1 and 3, and
    // MakeLayoutPicture can index the list with them directly.
    ++position;
    if (form.name != own) choices.emplace_back(form.name, position);
  }
  return choices;
}

// The picture of the form at that place of the table's form list, kept as the label's layout form.
void MakeLayoutPicture(int16_t table, int16_t position) {
  std::vector<uint8_t>& picture = S().labelEditor.layoutPicture;
  // Emptied first, so that a position outside the list leaves no picture rather than the one of
  // the form shown before.
  picture.clear();
  const std::vector<TableFormEntry> forms = TableForms(table);
  if (position >= 1 && size_t(position) <= forms.size()) picture = MakeFormPicture(table, forms[size_t(position) - 1].formNumber);
}

void LabelEditorDialogObject::ShowLayoutForm() {
  // Names and numbers are written to two parallel arrays, the number at item n belonging to the
  // name at item n.
  const auto choices = LayoutFormChoices(fTable);
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  for (const auto& [name, number] : choices) {
    names.push_back(name);
    numbers.push_back(number);
  }
  SetTextArray("dd_LayoutLab", names);
  SetLongArray("dd_LayoutLabNum", numbers);
  LabelRecord& l = L();
  int32_t item = 1;
  if (!l.layoutFormName.empty() && l.layoutFormNumber >= 0) {
    // The search starts after the "no layout form" entry, which is not a form name. When no name
    // matches, item 1 stays chosen.
    for (size_t i = 1; i < choices.size(); ++i)
      if (choices[i].first == l.layoutFormName) item = int32_t(i + 1);
    MakeLayoutPicture(fTable, l.layoutFormNumber);
  }
  SetVariableLong("dd_LayoutLab", item);
}

bool LabelEditorDialogObject::ChooseLayoutForm() {
  LabelRecord& l = L();
  const int32_t item = GetVariableLong("dd_LayoutLab");
  const auto choices = LayoutFormChoices(fTable);
  // Item 1, no item and an item past the list all mean no layout form; name, number and picture
  // are cleared together, because each is consulted on its own elsewhere.
  if (item <= 1 || size_t(item) > choices.size()) {
    l.layoutFormNumber = -1;
    l.layoutFormName.clear();
    S().labelEditor.layoutPicture.clear();
  } else {
    l.layoutFormName = choices[size_t(item) - 1].first;
    l.layoutFormNumber = choices[size_t(item) - 1].second;
    MakeLayoutPicture(fTable, l.layoutFormNumber);
  }
  // The layout picture is part of what the editing area shows, so the area has to be drawn again
  // with either outcome.
  l.areaDrawn = 0;
  return true;
}

void LabelEditorDialogObject::ShowMarginCaptions() {
  const bool sizeMode = L().sizeMode == 1;
  // Size mode 1 takes texts 3 and 4, size mode 0 takes 1 and 2, matching the pair of values that
  // ShowLayoutValues puts into the two fields.
  const std::string right = IndexedText(kSheetTexts, sizeMode ? 3 : 1), bottom = IndexedText(kSheetTexts, sizeMode ? 4 : 2);
  if (right.empty() || bottom.empty()) {
    // Without the sheet's texts the captions say so, and the two values are not refreshed.
    SetVariableText("txt_Margin_Right", kNotFound);
    SetVariableText("txt_Margin_Bottom", kNotFound);
  } else {
    SetVariableText("txt_Margin_Right", right);
    SetVariableText("txt_Margin_Bottom", bottom);
    ShowLayoutValues();
  }
  // The sheet is no longer presented as one of the standard ones. Setting layoutChanged makes
  // LabelEditorFormMethod empty the editing area; since FillLayoutPages comes through here,
  // filling the sheet pages has that effect too.
  SetVariableLong("dd_StandardCode", 0);
  L().layoutChanged = 1;
}

void LabelEditorDialogObject::FillStandardFormats() {
  std::vector<std::string> names;
  std::vector<int32_t> numbers;
  const int16_t count = TbCountResources(kStandardFormatType);
  for (int16_t i = 1; i <= count; ++i) {
    TbHandle format = TbGetIndResource(kStandardFormatType, i);
    // A resource that cannot be fetched or read is left out of both arrays, so that names and
    // numbers stay in step. Items therefore need not match resource indexes, and the resource's id
    // is kept beside each name.
    if (!format) continue;
    int16_t id = 0;
    TbTypeCode type = 0;
    unsigned char ignored[256] = {0};
    TbGetResInfo(format, &id, &type, ignored);
    StandardFormat f;
    if (ReadStandardFormat(format, &f)) {
      names.push_back(f.name);
      numbers.push_back(id);
    }
    // Released only after the name has been copied into a string of its own.
    TbReleaseResource(format);
  }
  SetTextArray("dd_StandardCode", names);
  SetLongArray("dd_StandardCodeNum", numbers);
  SetVariableLong("dd_StandardCode", 0);
}

// Each way out returns true, as the event is this handler's even when nothing comes of it: no item
// chosen, a resource gone or one too short.
bool LabelEditorDialogObject::ApplyStandardFormat() {
  const int32_t item = GetVariableLong("dd_StandardCode");
  const int32_t number = item >= 1 ? GetArrayElementNumber("dd_StandardCodeNum", int16_t(item)) : 0;
  if (number == 0) return true;
  TbHandle resource = TbGetResource(kStandardFormatType, int16_t(number));
  StandardFormat f;
  const bool read = resource && ReadStandardFormat(resource, &f);
  // The words and the name were copied by the reading, so the resource is not needed any more.
  if (resource) TbReleaseResource(resource);
  if (!read) return true;
  // Taken after the format has been read and before the first field changes: a failed choice must
  // not use up the single undo level.
  TakeAreaSnapshot();
  LabelRecord& l = L();
  l.labelsDown = std::clamp<int16_t>(f.words[0], 1, kMostLabelsDown);
  l.labelsAcross = std::clamp<int16_t>(f.words[1], 1, kMostLabelsAcross);
  l.labelWidth = f.words[2];
  l.labelHeight = f.words[3];
  l.leftMargin = f.words[4];
  l.topMargin = f.words[5];
  l.horizontalGap = f.words[6];
  l.verticalGap = f.words[7];
  // The earlier first label may lie beyond the end of a smaller sheet, so printing starts from the
  // first again.
  l.firstLabel = 1;
  SetVariableReal("v_Lab_Accross", l.labelsAcross);
  SetVariableReal("v_Lab_Down", l.labelsDown);
  // Not ShowMarginCaptions, which would also clear the popup and lose the standard format just
  // chosen.
  ShowLayoutValues();
  l.previewDrawn = 0;
  l.layoutChanged = 1;
  return true;
}

void LabelEditorDialogObject::ShowLayoutValues() {
  const LabelRecord& l = L();
  const int16_t unit = int16_t(l.unit);
  const bool sizeMode = l.sizeMode == 1;
  // Lengths are kept in points whatever the unit, and converted only for display. Size mode 1 puts
  // the bottom and right margins where size mode 0 has the label's height and width.
  const int16_t values[6] = {l.topMargin, l.leftMargin, sizeMode ? l.bottomMargin : l.labelHeight,
                             sizeMode ? l.rightMargin : l.labelWidth, l.horizontalGap, l.verticalGap};
  for (int i = 0; i < 6; ++i) SetVariableReal(kLengthFields[i], PointsToUnit(values[i], unit));
}

void LabelEditorDialogObject::FillLayoutPages(bool fillLists) {
  LabelRecord& l = L();
  // A unit outside the known range, as a loaded label might bring, falls back to points before it
  // is used for a conversion or a popup item.
  if (l.unit < kUnitPoints || l.unit > kUnitInches) l.unit = kUnitPoints;
  if (fillLists) {
    SetTextArray("dd_Unit_Grid", std::vector<std::string>(std::begin(kUnits), std::end(kUnits)));
    std::vector<std::string> perRecord;
    for (int i = 1; i <= kMostPerRecord; ++i) perRecord.push_back(std::to_string(i));
    SetTextArray("dd_Lab_Recs", perRecord);
    SetTextArray("dd_Proc2Run", MethodChoices());
    FillStandardFormats();
  }
  // The label's method, or the first item ("no method") when it has none or names no listed method.
  const std::vector<std::string> methods = MethodChoices();
  // Starting at the second element keeps the "no method" text from matching a method name; the
  // list has at least one element, so begin() + 1 is valid. A match at element 3 is popup item 4.
  const auto chosen = std::find(methods.begin() + 1, methods.end(), l.methodName);
  SetVariableLong("dd_Proc2Run", l.methodName.empty() || chosen == methods.end() ? 1 : int32_t(chosen - methods.begin()) + 1);
  SetVariableReal("v_Lab_Accross", l.labelsAcross);
  SetVariableReal("v_Lab_Down", l.labelsDown);
  SetVariableLong("dd_Unit_Grid", int32_t(l.unit));
  // Shows the captions and, with them, the six lengths, so ShowLayoutValues needs no call of its
  // own here.
  ShowMarginCaptions();
  SetVariableLong("drb_Vertical", l.orientation == 0);
  SetVariableLong("drb_Horizontal", l.orientation == 1);
  SetVariableLong("frb_FillH", l.fillOrder == 0);
  SetVariableLong("frb_FillV", l.fillOrder == 1);
  SetVariableLong("jrb_LabSize", l.sizeMode == 0);
  SetVariableLong("jrb_PageSize", l.sizeMode == 1);
  SetVariableLong("crb_RunRecord", l.methodMode == 0);
  SetVariableLong("crb_RunLab", l.methodMode == 1);
  // Limits what the popup shows; the count in the label is not altered.
  SetVariableLong("dd_Lab_Recs", std::clamp<int32_t>(l.labelsPerRecord, 1, kMostPerRecord));
  // After a load the orientation may be another one, and an open sheet page has to follow it. The
  // label page is left open if it is the one showing.
  if (GetCurrentPage() != kLabelPage) ShowPage(PreviewPage());
}

void LabelEditorDialogObject::FillLabelEditorDialog(bool retain, int16_t part, bool fillLists) {
  // Callers already inside LabelEditorFormMethod pass false, since the context is held there.
  if (retain) RetainContext();
  if (part != 2) FillLabelPage(fillLists);
  if (part != 1) FillLayoutPages(fillLists);
  if (retain) ReleaseContext();
}

// Returning true means that the event is dealt with, also when a file dialog was cancelled, and
// stops the form method from offering it to the other handlers. False passes it on.
bool LabelEditorDialogObject::LabelPageButton(const std::string& name, bool shift, bool option) {
  if (name == "b_LabelsLoad" || name == "b_LabelsSave") {
    FileDialogRequest request;
    request.filters.push_back(FileDialogFilter{"Label settings", "", TbFourCC("Q9ET"), true, {}});
    request.parent = GetNativeWindow();
    FileDialogAnswer answer;
    const bool save = name == "b_LabelsSave";
    if ((save ? VSystem::SelectFileToSave(request, &answer) : VSystem::SelectFileToOpen(request, &answer)) != 0 || answer.path.empty())
      return true;
    if (save) {
      SaveLabelSettingsFile(answer.path);
      return true;
    }
    // Written before loading, so that undo can bring back the label which the file replaces.
    TakeAreaSnapshot();
    if (LoadLabelSettingsFile(answer.path) < 0) TbSysBeep(5);
    // An empty editing area is what makes MeasureLabelArea work out the label rectangle and zoom
    // anew, here for the size of the loaded label.
    L().editingArea = TbRect{};
    L().areaDrawn = L().previewDrawn = 0;
    FillLabelEditorDialog(false, 0, false);
    return true;
  }
  if (name == "b_CopyText") {
    TakeAreaSnapshot();
    DeselectAll();
    AddTextObject(GetVariableText("v_Static_Text"), nullptr);
    return true;
  }
  if (name == "b_DefaultLook") {
    SetPaletteDefaults();
    // Applies the five drawing settings one at a time; the codes are those of the popup table in
    // PaletteEvent, the frame (4) coming last.
    for (int16_t what : {1, 2, 3, 5, 4}) ApplyPaletteToSelection(what, false);
    return true;
  }
  if (name == "tab_Label_Pages") {
    // The second tab is the sheet page of the label's orientation.
    ShowPage(GetVariableLong("tab_Label_Pages") == 1 ? kLabelPage : PreviewPage());
    return true;
  }
  if (name == "b_LabelsPrint" || name == "b_LabelsPrint2") return true;  // the form's action accepts
  if (name == "bg_Tool") {
    // Tools 2 to 5 stay current until another is picked. Tools 6 to 16 act once on the selection
    // and fall back to the arrow. Picking the current tool again does nothing.
    const int16_t tool = int16_t(GetVariableLong("bg_Tool"));
    if (tool != L().currentTool) {
      if (tool >= kToolRectangle && tool <= kToolLine) {
        L().currentTool = tool;
      } else if (tool >= kToolAlignRight && tool <= kToolDuplicate) {
        RunArrangeTool(tool, shift, option);
        L().currentTool = kToolArrow;
      } else {
        L().currentTool = kToolArrow;
      }
    }
    // Written back because the tool may differ from the cell clicked: after Duplicate (16), for
    // instance, the grid shows the arrow (1).
    SetVariableLong("bg_Tool", L().currentTool);
    return true;
  }
  return false;
}

void LabelEditorDialogObject::ReadStyleBoxes(const std::string& clicked) {
  LabelPalette& p = S().labelEditor.palette;
  if (clicked == "chk_Plain") {
    // Plain cannot be cleared by a click: it clears the others.
    SetVariableLong("chk_Plain", 1);
    for (const char* box : kStyleBoxes) SetVariableLong(box, 0);
    p.style = 0;
  } else {
    uint8_t style = 0;
    // Builds the byte from the boxes, box b giving bit b: Italic and Shadow give 2 + 16 = 18.
    for (int b = 0; b < 5; ++b) style = uint8_t(style | ((GetVariableLong(kStyleBoxes[b]) ? 1 : 0) << b));
    p.style = style;
    // Plain follows from the others: it is checked exactly when no style is.
    SetVariableLong("chk_Plain", style == 0 ? 1 : 0);
  }
  ApplyPaletteToSelection(9, false);
}

bool LabelEditorDialogObject::PaletteEvent(const std::string& name, bool dataChange, bool shift) {
  LabelPalette& p = S().labelEditor.palette;
  struct Popup {
    const char* name;
    int16_t LabelPalette::*field;
    int16_t what;
  };
  // Links each popup to its palette field and to the code ApplyPaletteToSelection takes: 1 fore
  // colour, 2 back colour, 3 thickness, 4 frame, 5 fill. The branches below use 6 for the size, 7
  // for the font, 8 for the justification and 9 for the style.
  static const Popup kPopups[] = {{"pp_PicPop_Fill", &LabelPalette::fill, 5},
                                  {"pp_PicPop_Frame", &LabelPalette::frame, 4},
                                  {"pp_PicPop_Thick", &LabelPalette::thickness, 3},
                                  {"pp_PicPop_ForeCol", &LabelPalette::foreColor, 1},
                                  {"pp_PicPop_BackCol", &LabelPalette::backColor, 2}};
  for (const Popup& popup : kPopups) {
    if (name != popup.name) continue;
    // The palette is set before it is applied, because the selection takes its new value from
    // there.
    p.*popup.field = int16_t(GetVariableLong(popup.name));
    ApplyPaletteToSelection(popup.what, shift);
    return true;
  }
  if (name == "ext_EtikArea") {
    L().areaFocused = 1;
    // A click leaves here the number of the object whose settings should be shown. Zero and the
    // negative values name no object, and a number above the count is ignored. It is cleared
    // afterwards so that one click is answered once.
    const int16_t pending = L().pendingProperties;
    if (pending > 0 && pending <= L().ObjectCount()) ShowObjectProperties(pending);
    L().pendingProperties = 0;
    return true;
  }
  // The prefix takes all six boxes, Plain included; ReadStyleBoxes sorts out which one it was.
  if (name.rfind("chk_", 0) == 0 && !dataChange) {
    ReadStyleBoxes(name);
    return true;
  }
  if (name == "dd_FontName") {
    const int32_t item = GetVariableLong("dd_FontName");
    // An item outside the list leaves the palette's font alone, and the selection then gets the
    // one already there.
    if (item >= 1 && item <= int32_t(std::size(kFonts))) {
      unsigned char font[64];
      // The font call takes a Pascal string, so the length goes into byte 0. The longest listed
      // name has 9 characters, well within the buffer.
      font[0] = uint8_t(std::strlen(kFonts[item - 1]));
      std::memcpy(font + 1, kFonts[item - 1], font[0]);
      TbGetFontNumber(font, &p.fontNumber);
      p.fontName = kFonts[item - 1];
    }
    ApplyPaletteToSelection(7, false);
    return true;
  }
  if (name == "dd_FontSize") {
    const int32_t item = GetVariableLong("dd_FontSize");
    if (item >= 1 && item <= int32_t(std::size(kSizes))) p.fontSize = SizeOfText(kSizes[item - 1]);
    ApplyPaletteToSelection(6, false);
    return true;
  }
  if (name == "dd_FontJust") {
    const int32_t item = GetVariableLong("dd_FontJust");
    // Default and Left both become 0, so an object given Default shows as Left when it is selected
    // next.
    p.justification = item == 3 ? 1 : item == 4 ? -1 : 0;
    ApplyPaletteToSelection(8, false);
    return true;
  }
  if (name == "dd_FormatStr") {
    const int32_t item = GetVariableLong("dd_FormatStr");
    const std::string format = item >= 1 && item <= int32_t(std::size(kFormats)) ? kFormats[item - 1] : "";
    // The format is not part of the palette and goes straight into the objects, so the undo
    // snapshot is taken here. Selected shapes and pictures are passed over.
    TakeAreaSnapshot();
    for (int16_t i = 1; i <= L().ObjectCount(); ++i) {
      LabelObject& o = L().objects[size_t(i)];
      if (o.selected && (o.kind == kLabelStaticText || o.kind == kLabelFieldObject)) o.format = format;
    }
    return true;
  }
  // Typing in the text entry changes no object; it is claimed here so that it does not go on to
  // LayoutEvent.
  return name == "v_Static_Text";
}

// Typed values are dealt with entirely in the first branch. Of the rest, the changes that affect
// the label's size set geometry and share the tail that recomputes and redisplays; the others
// return on their own.
bool LabelEditorDialogObject::LayoutEvent(const std::string& name, bool dataChange, bool shift) {
  LabelRecord& l = L();
  const int16_t unit = int16_t(l.unit);
  bool geometry = false;
  if (dataChange) {
    for (int i = 0; i < 6; ++i) {
      if (name != kLengthFields[i]) continue;
      TakeAreaSnapshot();
      // Limited to what a 16-bit field holds, so a negative entry is stored as 0 and an enormous
      // one as 32767 instead of wrapping round.
      const int16_t points = int16_t(std::clamp<int32_t>(UnitToPoints(GetVariableReal(kLengthFields[i]), unit), 0, 32767));
      const bool sizeMode = l.sizeMode == 1;
      // Same order as kLengthFields. With size mode 1 the third and fourth fields write the bottom
      // and right margins, otherwise the label's height and width.
      int16_t* targets[6] = {&l.topMargin, &l.leftMargin, sizeMode ? &l.bottomMargin : &l.labelHeight,
                             sizeMode ? &l.rightMargin : &l.labelWidth, &l.horizontalGap, &l.verticalGap};
      *targets[i] = points;
      l.previewDrawn = 0;
      l.layoutChanged = 1;
    }
    if (name == "v_Lab_Accross" || name == "v_Lab_Down") {
      TakeAreaSnapshot();
      const int16_t typed = int16_t(std::clamp<double>(GetVariableReal(name.c_str()), 1, kMostLabelsAcross));
      (name == "v_Lab_Accross" ? l.labelsAcross : l.labelsDown) = typed;
      // The first label to print must exist on the new sheet: with 3 across and 5 down, a first
      // label of 20 becomes 15.
      l.firstLabel = int16_t(std::min<int32_t>(l.firstLabel, l.labelsAcross * l.labelsDown));
      l.previewDrawn = 0;
      l.layoutChanged = 1;
    }
    if (l.layoutChanged) AutoSizeLabels(l, GetVariableLong("b_AutoResize") != 0);
    // Shown again after the sizing, which may have altered lengths other than the one typed.
    if (l.layoutChanged) ShowLayoutValues();
    if (!l.previewDrawn) SetVariableLong("dd_StandardCode", 0);
    // Every name starting with "v_" counts as handled here, so that an entry's change is followed
    // by a redraw.
    return name.rfind("v_", 0) == 0;
  }
  if (name == "dd_Unit_Grid") {
    l.unit = std::clamp<int32_t>(GetVariableLong("dd_Unit_Grid"), kUnitPoints, kUnitInches);
    // Only the display changes; the stored points are the same, so there is nothing to undo and no
    // preview to draw again.
    ShowLayoutValues();
    return true;
  }
  if (name == "dd_Lab_Recs") {
    const int32_t item = GetVariableLong("dd_Lab_Recs");
    l.labelsPerRecord = int16_t(std::max<int32_t>(item, 1));
    if (item < 1) SetVariableLong("dd_Lab_Recs", 1);
    return true;
  }
  if (name == "dd_StandardCode") return ApplyStandardFormat();
  if (name == "dd_Proc2Run") {
    const int32_t item = GetVariableLong("dd_Proc2Run");
    const std::vector<std::string> methods = MethodChoices();
    // The list is rebuilt with the order the popup was filled in, so item n is element n - 1. Item
    // 1, or one past the end, stores an empty name, which means no method.
    l.methodName = item > 1 && item <= int32_t(methods.size()) ? methods[size_t(item - 1)] : std::string();
    return true;
  }
  if (name == "crb_RunRecord" || name == "crb_RunLab") {
    l.methodMode = name == "crb_RunLab" ? kRunOncePerLabel : kRunOncePerRecord;
    return true;
  }
  struct Count {
    const char* name;
    int16_t LabelRecord::*count;
    int16_t step;
  };
  // The four arrow buttons differ only in the count they change and the step, so one loop serves
  // them all.
  static const Count kCounts[] = {{"b_Accross_Up", &LabelRecord::labelsAcross, 1},
                                  {"b_Accross_Down", &LabelRecord::labelsAcross, -1},
                                  {"b_Down_Up", &LabelRecord::labelsDown, 1},
                                  {"b_Down_Down", &LabelRecord::labelsDown, -1}};
  for (const Count& c : kCounts) {
    if (name != c.name) continue;
    int16_t& count = l.*c.count;
    // A refused step, such as going down from 1, beeps and returns before the snapshot, and the
    // undo level keeps the last real change.
    if ((c.step > 0 && count > kMostLabelsAcross - 1) || (c.step < 0 && count < 2)) {
      TbSysBeep(5);
      return true;
    }
    TakeAreaSnapshot();
    count = int16_t(count + c.step);
    // The member pointer tells which of the two entries shows the count just changed.
    SetVariableReal(c.count == &LabelRecord::labelsAcross ? "v_Lab_Accross" : "v_Lab_Down", count);
    l.previewDrawn = 0;
    geometry = true;
  }
  if (name == "b_AutoResize") {
    // Switching automatic sizing off changes no length. Switching it on goes to the common tail,
    // which sizes the labels at once.
    if (GetVariableLong("b_AutoResize") == 0) return true;
    geometry = true;
  }
  if (name == "drb_Vertical" || name == "drb_Horizontal") {
    l.orientation = name == "drb_Horizontal" ? 1 : 0;
    SetVariableLong("drb_Vertical", l.orientation == 0);
    SetVariableLong("drb_Horizontal", l.orientation == 1);
    // Each orientation has a page with a preview of its own, so the page turns along with the
    // buttons.
    ShowPage(PreviewPage());
    geometry = true;
  }
  if (geometry) {
    // Shift asks for automatic sizing this one time, with the box left unchecked.
    if (GetVariableLong("b_AutoResize") != 0 || shift) AutoSizeLabels(l, true);
    else AutoSizeLabels(l, false);
    ShowLayoutValues();
    SetVariableLong("dd_StandardCode", 0);
    l.previewDrawn = 0;
    return true;
  }
  if (name == "frb_FillH" || name == "frb_FillV") {
    l.fillOrder = name == "frb_FillV" ? 1 : 0;
    // The order in which labels are filled alters the preview's numbering but no length, so the
    // editing area is not measured again.
    l.previewDrawn = 0;
    return true;
  }
  if (name == "jrb_LabSize" || name == "jrb_PageSize") {
    l.sizeMode = name == "jrb_PageSize" ? 1 : 0;
    // The same two fields now stand for other lengths, so captions and values are replaced
    // together.
    ShowMarginCaptions();
    return true;
  }
  return false;
}

// The sheet's paper set up: the page set-up dialog on the job's print settings (Option: the
// printer's defaults first); confirmed, the label keeps them and its margins follow the new page.
bool LabelEditorDialogObject::LabelPageSetup(bool shift, bool option) {
  // A job that is already open belongs to someone else: it is used as it is and left open. Only a
  // job opened here is closed at the end.
  const bool opened = !HoldsPrinter();
  if (opened) OpenPrintJob();
  // No printer could be had, so nothing is asked and nothing changes.
  if (!HoldsPrinter()) return true;
  if (option && S().session) S().session->ResetToDefaults();
  const bool confirmed = RunPrintSettingsDialog();
  LabelRecord& l = L();
  if (confirmed) {
    uint8_t record[kPrintRecordSize];
    // The settings and the paper are taken from the job, so this has to come before ClosePrintJob.
    StorePrintRecord(record);
    l.printRecord.assign(record, record + kPrintRecordSize);
    TakeSessionPaper(l);
  }
  // Closed before the cancelled case returns, so that a job opened here never outlives the dialog.
  if (opened) ClosePrintJob();
  if (!confirmed) return true;
  // A label without a height has no size to keep, so it is sized automatically even when neither
  // the box nor Shift asks for it.
  if (l.labelHeight == 0 || shift || GetVariableLong("b_AutoResize") != 0) AutoSizeLabels(l, true);
  ShowLayoutValues();
  SetVariableLong("dd_StandardCode", 0);
  l.previewDrawn = 0;
  return true;
}

// Offers the event to the handlers in turn until one claims it. The order matters because the
// later ones match by prefix, such as "chk_" and "v_", and would take more than their own names.
// After the handlers there is one way out, which keeps RetainContext and ReleaseContext paired.
bool LabelEditorDialogObject::LabelEditorFormMethod(const std::string& name, bool dataChange, bool shift, bool option) {
  if (!ProgramLabel()) return false;
  RetainContext();
  bool handled = false;
  if (name == "dd_LayoutLab") handled = ChooseLayoutForm();
  if (!handled && !dataChange) handled = LabelPageButton(name, shift, option);
  if (!handled) handled = PaletteEvent(name, dataChange, shift);
  if (!handled && !dataChange && name == "b_PageSetup") handled = LabelPageSetup(shift, option);
  if (!handled) handled = LayoutEvent(name, dataChange, shift);
  if (L().layoutChanged) L().editingArea = TbRect{};  // measured again at the next drawing
  // Unhandled events can also require drawing, when a handler has marked the area or the preview
  // as not drawn without claiming the event.
  if (handled || !L().areaDrawn) InvalidateLabelArea();
  if (handled || !L().previewDrawn) InvalidatePreview();
  ReleaseContext();
  return handled;
}

TbRect AreaRect(const AreaCallData* data) {
  return TbRect{data->rectangle[0], data->rectangle[1], data->rectangle[2], data->rectangle[3]};
}

void LabelEditorDialogObject::LabelAreaEvent(VPlugIn**, AreaCallData* data, int32_t, TbEventRecord* event) {
  if (!ProgramLabel() || !data || !event) return;
  const TbRect area = AreaRect(data);
  // Done ahead of each event and not just for drawing, so that clicks, drags and the cursor are
  // tested against the current label rectangle and zoom.
  MeasureLabelArea(area);
  switch (event->what) {
    case kAreaUpdateEvent:
      if (HDC dc = TbGetPortHDC()) {
        VPainter painter(dc, false);
        DrawLabelArea(painter, area, true);
      }
      break;
    case kAreaMouseDownEvent: {
      L().areaFocused = 1;
      const uint16_t modifiers = LastDialogEvent().modifiers;
      // The message field carries the reply back: 301 tells the form that the label changed, 0
      // that it did not.
      event->message = LabelAreaMouseDown(event->where, modifiers) ? kAreaChanged : 0;
      // The area takes its clicks itself, so the form sends no click of it: the click's part of the
      // form method (the palette showing the clicked object) runs from here.
      if (Running()) Running()->LabelEditorFormMethod("ext_EtikArea", false, modifiers & kTbShiftKey, modifiers & kTbOptionKey);
      break;
    }
    case kAreaKeyDownEvent:
    case kAreaAutoKeyEvent:
      // The field holds the character on the way in and the answer on the way out, so it is read
      // before being overwritten.
      event->message = LabelAreaKey(uint8_t(event->message & 0xFF), event->modifiers);
      break;
    case kAreaMouseMovedEvent: event->message = uint32_t(LabelAreaCursor(event->where, event->modifiers)); break;
    case kAreaActiveQuery: event->message = kEditingActive; break;
    case kAreaFocusIn:
    case kAreaFocusOut:
      L().areaFocused = event->what == kAreaFocusIn;
      InvalidateLabelArea();
      break;
    // An incoming message of 1 says that the drag started in this dialog.
    case kAreaDragEnters: event->message = LabelAreaDragEnter(event->message == 1); break;
    case kAreaDragMoves:
      LabelAreaDragOver(event->where);
      event->message = 0;
      break;
    // Reports a change only when an editor is running and the drop put something into the label; a
    // source that is not recognised gives 0.
    case kAreaDragDropped: event->message = Running() && Running()->DropOnLabelArea(event->where) ? kAreaChanged : 0; break;
    case kAreaUndo: UndoLabelEdit(); break;
    case kAreaEditFirst + 2: PasteIntoLabel(), InvalidateLabelArea(); break;
    case kAreaEditFirst + 3: TakeAreaSnapshot(), DeleteSelectedObjects(), InvalidateLabelArea(); break;
    case kAreaEditLast: SelectAll(), InvalidateLabelArea(); break;
    default: event->message = uint32_t(event->what - 1); break;
  }
}

void LabelEditorDialogObject::PagePreviewEvent(VPlugIn**, AreaCallData* data, int32_t, TbEventRecord* event) {
  if (!ProgramLabel() || !data || !event || !data->name) return;
  const TbRect area = AreaRect(data);
  // The name is a Pascal string, so its last character is at the index held in byte 0: for
  // "ext_LabelArea2" that is 14. The length is tested first, as an empty name has no last
  // character.
  const bool landscape = data->name[0] > 0 && data->name[data->name[0]] == '2';
  TbRect& stored = landscape ? L().horizontalPreviewArea : L().verticalPreviewArea;
  switch (event->what) {
    case kAreaUpdateEvent:
      // Recorded once, while still empty; later updates draw in the rectangle they are given and
      // leave the stored one alone.
      if (stored.bottom <= stored.top) stored = area;
      if (HDC dc = TbGetPortHDC()) {
        VPainter painter(dc, false);
        DrawPagePreview(painter, L(), area, landscape);
      }
      break;
    case kAreaMouseDownEvent:
      // The area's events come with the dialog's port current.
      if (ClickPagePreview(L(), area, landscape, event->where)) InvalidateFrontRect(area);
      break;
    case kAreaKeyDownEvent:
    case kAreaAutoKeyEvent: event->message = KeyAnswerOfKeylessArea(*event); break;
    case kAreaActiveQuery: event->message = kPreviewActive; break;
    default: break;
  }
}

}  // namespace

// Edits go into the program's label as they are made, and the result tells only whether the dialog
// was accepted. An existing label is edited as it is; a new record is made when there is none.
bool RunLabelEditor(int16_t table) {
  if (!ProgramLabel()) NewLabelRecord();
  S().labelEditor.table = table;
  LabelEditorDialogObject dialog(table);
  // Set before Open, because the area call-backs arrive while it runs and reach the dialog through
  // this pointer. It points to a local object, so it is cleared as soon as Open returns.
  S().labelEditor.object = &dialog;
  const bool accepted = dialog.Open(0, kDialogModal);
  S().labelEditor.object = nullptr;
  S().labelEditor.dialog = nullptr;
  S().labelEditor.window = nullptr;
  return accepted;
}

// Null unless an editor is open, since RunLabelEditor and the dialog's destructor both clear it.
DialogContext* LabelEditorDialog() { return S().labelEditor.dialog; }

// Lets code outside the dialog send an object's event through the same form method. False means
// either that no editor is running or that no handler claimed the name.
bool LabelEditorObjectEvent(const std::string& name, bool dataChange, bool shift, bool option) {
  return Running() && Running()->LabelEditorFormMethod(name, dataChange, shift, option);
}
