// PictureEditorDialogs: the picture is held by the editor data as pixels from the opening on (a
// picture handed in by a caller is always taken as converted: no consent is asked); the form's area
// shows it in the editor panel, whose view does the editing. Closing turns the pixels back into a
// picture when the user keeps the changes.
#include "design/toolkit/PictureEditorDialogs.h"

#include "design/toolkit/IconEditorArea.h"
#include "design/toolkit/IconEditorData.h"
#include "design/toolkit/IconEditorView.h"
#include "design/toolkit/IconSelection.h"
#include "design/toolkit/PictureLibrary.h"
#include <algorithm>

#include "platform/porting/TbMenus.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/dialogs/APropertyMenuHandler.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/views/FrameMessages.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"

namespace {

constexpr char kEditorForm[] = "ice_EditorAlone";
constexpr char kResizeForm[] = "ice_ResizePict";
constexpr char kWizardSettingForm[] = "ice_WizardSetting";
constexpr char kResizeCellsForm[] = "ice_ResizePictWizard";
constexpr char kInsertForm[] = "ice_Insert";
constexpr char kNewPictureForm[] = "ice_NewPicture";
constexpr int16_t kNumberUsedItem = 3, kNewPictureNameItem = 9;
constexpr char kRemoveForm[] = "ice_Remove";
constexpr int16_t kCellsCut = 10, kCellsScaled = 11, kCellsCentred = 12;
constexpr int16_t kGridPreview = 553, kCellPreview = 554;
constexpr int16_t kEditorTexts = 1551;
constexpr int16_t kKeepChangesItem = 1;
constexpr int16_t kModalDialog = 1;
constexpr int16_t kEditorWindowType = 5;
// ResizePicture refuses a side above this before any editing starts, so 4096 passes and 4097 does
// not.
constexpr int32_t kLargestSide = 4096;
constexpr char kEditorArea[] = "ext";
constexpr int32_t kResizeCommand = 2001;
constexpr int32_t kBlankSide = 64;

// A Pascal string keeps its length in byte 0 and its text from byte 1, so the result holds at most
// 255 characters. The pointer must not be null.
std::string PascalString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A white picture to draw on when the editor is given none.
TbHandle BlankPicture() {
  // The handle returned belongs to the caller, who disposes of it. The recorded picture itself is
  // deleted on return, and a recording that yields no picture gives null.
  VPictureRecorder recorder(nullptr, 0, 0, kBlankSide, kBlankSide, true);
  recorder.SetBackRGB(0xFFFFFF);
  recorder.EraseRectCoords(0, 0, kBlankSide, kBlankSide);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  return picture && picture->GetPicture() ? PictureValueToHandle(*picture->GetPicture()) : nullptr;
}

}  // namespace

VDU_ResizePict::VDU_ResizePict(VFrame* owner, int32_t width, int32_t height)
    : VDialQ9(owner, kResizeForm, true), fWidth(width), fHeight(height) {
  SetWindowType(2, false, false, true);
}

bool VDU_ResizePict::BeforeOpen() {
  SetVariableLong("bOK", 0);
  SetVariableLong("bCancel", 0);
  SetVariableLong("sizeH", fWidth);
  SetVariableLong("sizeV", fHeight);
  // Scaling is the choice offered first; Accepted reads it back into fScale.
  SetVariableLong("bAjust", 1);
  return true;
}

// The sizes are taken as typed, without a range check; ResizePicture later refuses a side below 1
// or above 4096. fChanged looks at the two sizes alone, so switching bAjust at the same size
// counts as no change and AskNewSize then reports nothing to do.
bool VDU_ResizePict::Accepted() {
  fScale = GetVariableLong("bAjust") != 0;
  fNewWidth = GetVariableLong("sizeH");
  fNewHeight = GetVariableLong("sizeV");
  fChanged = fNewWidth != fWidth || fNewHeight != fHeight;
  return true;
}

// A null description means a new picture: it gets a default name and the store's next free number.
// With a description fNew is false, which locks the number field and skips the check for a free
// number in CanAccept.
VDU_NewPicture::VDU_NewPicture(VFrame* owner, const NewPictureInfo* description, VResLib& store)
    : VDialQ9(owner, kNewPictureForm, true), fStore(store), fNew(description == nullptr) {
  SetWindowType(2, false, false, true);
  if (description) {
    fInfo = *description;
    return;
  }
  unsigned char name[256];
  GetIndexedString(name, kEditorTexts, kNewPictureNameItem);
  fInfo.name = PascalString(name);
  fInfo.number = store.NextFreeNumber();
}

// Takes over all of the proposal except, for a new picture, the number: the free one found by the
// constructor stays.
void VDU_NewPicture::Propose(const NewPictureInfo& proposal) {
  const int16_t number = fInfo.number;
  fInfo = proposal;
  fInfo.number = fNew ? number : proposal.number;
}

bool VDU_NewPicture::BeforeOpen() {
  SetVariableLong("bOK", 0);
  SetVariableLong("bCancel", 0);
  return true;
}

// fInfo holds the size of the whole picture, while the fields show one cell when the picture is an
// array. A width of 128 in 4 columns shows 32. The tests for a positive count also keep the
// division from dividing by zero.
void VDU_NewPicture::ShowSizes() {
  SetVariableLong("vSizeH", fInfo.cellFlag && fInfo.columns > 0 ? fInfo.width / fInfo.columns : fInfo.width);
  SetVariableLong("vSizeV", fInfo.cellFlag && fInfo.rows > 0 ? fInfo.height / fInfo.rows : fInfo.height);
}

bool VDU_NewPicture::AfterOpen() {
  SetVariableLong("vLine", fInfo.rows);
  SetVariableLong("vCol", fInfo.columns);
  SetVariableLong("bPictArray", fInfo.cellFlag ? 1 : 0);
  // The counts can be typed only for an array, and the number below only for a new picture; a
  // read-only dialog locks them all.
  SetObjectEnterable("vLine", fInfo.cellFlag && !fReadOnly);
  SetObjectEnterable("vCol", fInfo.cellFlag && !fReadOnly);
  ShowSizes();
  SetVariableLong("vPictID", fInfo.number);
  SetObjectEnterable("vPictID", fNew && !fReadOnly);
  SetVariableText("vPictName", fInfo.name);
  if (fReadOnly) {
    for (const char* name : {"vSizeV", "vSizeH", "vPictName"}) SetObjectEnterable(name, false);
    EnableObject("bPictArray", false);
  }
  return true;
}

// Applies a typed row or column count to a side that stays as it is, and shows the resulting cell
// size. With a side of 64, typing 5 stores 5 and shows 12; typing 65 gives 64 / 65 = 0, so the old
// count and its cell size come back with a beep.
void VDU_NewPicture::TakeCount(const char* field, const char* sizeField, int16_t side, int16_t* count) {
  const int32_t typed = GetVariableLong(field);
  // Testing for zero or less first protects the division. A quotient above zero also means that
  // the count is no larger than side, so it fits the 16 bits it is stored in.
  if (typed <= 0 || side / typed <= 0) {
    SetVariableLong(field, *count);
    SetVariableLong(sizeField, *count > 0 ? side / *count : side);
    TbSysBeep(1);
    return;
  }
  *count = int16_t(typed);
  SetVariableLong(sizeField, side / typed);
}

void VDU_NewPicture::ObjectClicked(const std::string& name, int16_t) {
  // Zero is let through while the user is still typing; Accepted raises it to 1.
  auto side = [this](const char* field) { return int16_t(std::clamp<int32_t>(GetVariableLong(field), 0, 4096)); };
  if (name == "bPictArray") {
    fInfo.cellFlag = GetVariableLong("bPictArray") != 0;
    SetObjectEnterable("vLine", fInfo.cellFlag);
    SetObjectEnterable("vCol", fInfo.cellFlag);
    ShowSizes();
  } else if (name == "vLine") {
    TakeCount("vLine", "vSizeV", fInfo.height, &fInfo.rows);
  } else if (name == "vCol") {
    TakeCount("vCol", "vSizeH", fInfo.width, &fInfo.columns);
  } else if (name == "vSizeH") {
    // The field holds a cell's size for an array, so it is multiplied back to the whole: 32 in 4
    // columns stores 128. This is the reverse of ShowSizes.
    fInfo.width = int16_t(fInfo.cellFlag ? side("vSizeH") * fInfo.columns : side("vSizeH"));
  } else if (name == "vSizeV") {
    fInfo.height = int16_t(fInfo.cellFlag ? side("vSizeV") * fInfo.rows : side("vSizeV"));
  } else if (name == "vPictID") {
    fInfo.number = int16_t(std::clamp<int32_t>(GetVariableLong("vPictID"), -32768, 32767));
  }
}

// A new picture's number must be free: the dialog stays open with the reason.
bool VDU_NewPicture::CanAccept(const std::string& name, int16_t) {
  // The number is read from the field again, limited to 16 bits as Accepted does, so that the
  // number tested is the one that will be stored. Typing 40000 tests 32767.
  const auto number = int16_t(std::clamp<int32_t>(GetVariableLong("vPictID"), -32768, 32767));
  // Buttons other than bOK pass at once, and so does an existing picture, whose number is already
  // in the store.
  if (name != "bOK" || !fNew || fStore.IsNumberFree(number)) return true;
  unsigned char text[256], message[256], digits[16];
  GetIndexedString(text, kEditorTexts, kNumberUsedItem);
  const std::string shown = std::to_string(number);
  // Builds a Pascal string by hand: the length byte, then the digits. The longest number, -32768,
  // takes 6 characters and fits the 16 bytes.
  digits[0] = uint8_t(shown.size());
  std::memcpy(digits + 1, shown.data(), shown.size());
  ReplaceMarkerInPString(message, text, digits);
  ShowAttentionAlert(message);
  return false;
}

// Reads every field afresh rather than relying on what ObjectClicked gathered. Sizes and counts
// are brought to at least 1, so a cell computed from the result never divides by zero.
bool VDU_NewPicture::Accepted() {
  auto word = [this](const char* field, int32_t low) {
    return int16_t(std::clamp<int32_t>(GetVariableLong(field), low, 4096));
  };
  fInfo.number = int16_t(std::clamp<int32_t>(GetVariableLong("vPictID"), -32768, 32767));
  fInfo.name = GetVariableText("vPictName");
  // The counts must be set before the sizes, since width and height below are multiplied by them.
  fInfo.columns = word("vCol", 1);
  fInfo.rows = word("vLine", 1);
  // The product is formed in 32 bits and limited before it is narrowed: a cell of 100 in 50
  // columns gives 5000, stored as 4096.
  fInfo.width = int16_t(std::min<int32_t>(4096, fInfo.cellFlag ? word("vSizeH", 1) * fInfo.columns : word("vSizeH", 1)));
  fInfo.height = int16_t(std::min<int32_t>(4096, fInfo.cellFlag ? word("vSizeV", 1) * fInfo.rows : word("vSizeV", 1)));
  return true;
}

VDU_ResizePictWiz::VDU_ResizePictWiz(VFrame* owner, int32_t cellWidth, int32_t cellHeight)
    : VDialQ9(owner, kResizeCellsForm, true), fWidth(cellWidth), fHeight(cellHeight) {
  SetWindowType(2, false, false, true);
}

bool VDU_ResizePictWiz::BeforeOpen() {
  for (const char* name : {"vWidth", "vHeight", "br_Scale", "br_Center", "bOK", "bCancel"}) SetVariableLong(name, 0);
  return true;
}

bool VDU_ResizePictWiz::AfterOpen() {
  SetVariableLong("vWidth", fWidth);
  SetVariableLong("vHeight", fHeight);
  return true;
}

// Scaling a cell leaves nothing to centre.
void VDU_ResizePictWiz::ObjectClicked(const std::string& name, int16_t) {
  if (name == "br_Scale") EnableObject("br_Center", GetVariableLong("br_Scale") == 0);
}

bool VDU_ResizePictWiz::Accepted() {
  // Scaling wins over centring, in case br_Center is still set when br_Scale is chosen; with
  // neither, the cells are cut.
  fMode = GetVariableLong("br_Scale") != 0 ? kCellsScaled : GetVariableLong("br_Center") != 0 ? kCellsCentred : kCellsCut;
  fNewWidth = GetVariableLong("vWidth");
  fNewHeight = GetVariableLong("vHeight");
  // The mode does not count as a change: the same cell size with another mode leaves fChanged
  // false.
  fChanged = fNewWidth != fWidth || fNewHeight != fHeight;
  return true;
}

// One class serves two forms, and fInsert tells them apart from here on: it decides which fields
// are set, which previews are shown and whether sources are read.
VDU_InsertWiz::VDU_InsertWiz(VFrame* owner, int16_t columns, int16_t rows, bool insert)
    : VDialQ9(owner, insert ? kInsertForm : kRemoveForm, true), fColumns(columns), fRows(rows), fInsert(insert) {
  SetWindowType(2, false, false, true);
}

bool VDU_InsertWiz::BeforeOpen() {
  if (fInsert) {
    SetVariableLong("dBlank", 1);
    SetVariableLong("dCopy", 0);
    SetVariableLong("vLine1", 1);
    SetVariableLong("vColone1", 1);
  }
  for (const char* name : {"cLine", "cColone", "cFrame", "bOK", "bCancel"}) SetVariableLong(name, 0);
  for (const char* name : {"vInsCombien", "vLine", "vColone"}) SetVariableLong(name, 1);
  return true;
}

bool VDU_InsertWiz::AfterOpen() {
  SetVariableLong("cLine", 1);
  if (fInsert) {
    SetVariableLong("dBlank", 1);
    // A blank insertion is chosen at first, so the source fields are cleared and locked until
    // dCopy is clicked.
    SetVariableLong("vLine1", 0);
    SetVariableLong("vColone1", 0);
    SetObjectEnterable("vLine1", false);
    SetObjectEnterable("vColone1", false);
  }
  SetVariableLong("vInsCombien", 1);
  // The place shown comes from row and column, which ReadValues overwrites once the typed values
  // pass.
  SetVariableLong("vLine", row);
  SetVariableLong("vColone", column);
  // Must agree with cLine, switched on above: the unit is kept in fUnit and not read back from the
  // buttons.
  ShowUnit(kRows);
  return true;
}

// The place fields and (an insertion copying) the source fields the unit uses; the preview of the
// unit and the operation.
void VDU_InsertWiz::ShowUnit(int16_t unit) {
  fUnit = unit;
  // Rows need only a line, columns only a column, and cells both.
  SetObjectEnterable("vLine", unit != kColumns);
  SetObjectEnterable("vColone", unit != kRows);
  if (fInsert && !fBlank) {
    SetObjectEnterable("vLine1", unit != kColumns);
    SetObjectEnterable("vColone1", unit != kRows);
  }
  // The first line is for insertion and the second for removal; the unit is the index within a
  // line, so the unit constants must stay within 0 to 2. Removal with unit 1 gives 558.
  static constexpr int16_t kPreviews[2][3] = {{556, 555, 557}, {559, 558, 560}};
  const int16_t preview = kPreviews[fInsert ? 0 : 1][unit];
  // When the resource file or the picture is not there, the preview is left as it was.
  if (VResourceFile* file = ProgramResourceFile(); file && file->HasResource(TbFourCC("PICT"), preview))
    SetVariablePictureFromResource("vPreview", *file, preview);
}

void VDU_InsertWiz::ObjectClicked(const std::string& name, int16_t) {
  if (name == "dCopy" || name == "dBlank") {
    fBlank = name == "dBlank";
    // A source field opens only when copying and when the current unit uses it, the same rule as
    // in ShowUnit.
    SetObjectEnterable("vLine1", !fBlank && fUnit != kColumns);
    SetObjectEnterable("vColone1", !fBlank && fUnit != kRows);
  } else if (name == "cFrame") {
    ShowUnit(kCells);
  } else if (name == "cColone") {
    ShowUnit(kColumns);
  } else if (name == "cLine") {
    ShowUnit(kRows);
  }
}

// Checks the typed values for the current unit and stores the place only when they pass. fCount is
// stored before the checks, even when they fail, because CanAccept looks at it afterwards.
bool VDU_InsertWiz::ReadValues(bool withSources) {
  auto word = [this](const char* name) { return int16_t(std::clamp<int32_t>(GetVariableLong(name), -32768, 32767)); };
  const int16_t c = word("vColone"), r = word("vLine"), sc = word("vColone1"), sr = word("vLine1");
  fCount = word("vInsCombien");
  const bool copying = withSources && fInsert && !fBlank;
  // A place may equal the count but a source may not: with 4 columns, place 4 passes and 5 fails,
  // while source 3 passes and 4 fails.
  const bool columnOutside = c < 0 || c > fColumns, rowOutside = r < 0 || r > fRows;
  const bool sourceColumnOutside = copying && sc >= fColumns, sourceRowOutside = copying && sr >= fRows;
  // Values that the unit does not use are not tested, so a column out of range does not stop an
  // operation on rows.
  switch (fUnit) {
    case kCells:
      if (columnOutside || rowOutside || sourceColumnOutside || sourceRowOutside) return false;
      break;
    case kColumns:
      if (columnOutside || sourceColumnOutside) return false;
      break;
    default:
      if (rowOutside || sourceRowOutside) return false;
      break;
  }
  column = c;
  row = r;
  if (fInsert) {
    fSourceColumn = sc;
    fSourceRow = sr;
  }
  return true;
}

bool VDU_InsertWiz::CanAccept(const std::string&, int16_t) {
  if (!ReadValues(true)) {
    // A count of zero keeps the dialog open silently; the beep is for values out of range.
    if (fCount != 0) TbSysBeep(1);
    return false;
  }
  return fCount != 0;
}

// The sources are not tested again here, as CanAccept has already done so, but they are still
// stored for an insertion.
bool VDU_InsertWiz::Accepted() { return ReadValues(false); }

VDU_WizardSetting::VDU_WizardSetting(VFrame* owner, int16_t columns, int16_t rows)
    : VDialQ9(owner, kWizardSettingForm, true), fGivenColumns(columns), fGivenRows(rows), fColumns(columns),
      fRows(rows) {
  SetWindowType(2, false, false, true);
}

bool VDU_WizardSetting::BeforeOpen() {
  for (const char* name : {"vFrameH", "vFrameV", "vSizeH", "vSizeV", "cFull", "cFrame", "bOK", "bCancel"})
    SetVariableLong(name, 0);
  return true;
}

// The preview shows the whole picture divided (553) or one cell of it (554).
void VDU_WizardSetting::ShowChoice(bool frame) {
  SetObjectEnterable("vFrameH", frame);
  SetObjectEnterable("vFrameV", frame);
  const int16_t preview = frame ? kCellPreview : kGridPreview;
  if (VResourceFile* file = ProgramResourceFile(); file && file->HasResource(TbFourCC("PICT"), preview))
    SetVariablePictureFromResource("vPreview", *file, preview);
}

bool VDU_WizardSetting::AfterOpen() {
  SetVariableLong("vSizeH", fGivenColumns);
  SetVariableLong("vSizeV", fGivenRows);
  SetVariableLong("cFull", 1);
  // Must match cFull set just above: the cell fields stay locked until cFrame is clicked.
  ShowChoice(false);
  return true;
}

void VDU_WizardSetting::ObjectClicked(const std::string& name, int16_t) {
  if (name == "cFull") ShowChoice(false);
  if (name == "cFrame") ShowChoice(true);
}

// The numbers are limited to 16 bits but not checked against the picture. fCellView tells whether
// a single cell was chosen; fChanged concerns the counts alone, so choosing a cell does not set
// it.
bool VDU_WizardSetting::Accepted() {
  auto word = [this](const char* name) { return int16_t(std::clamp<int32_t>(GetVariableLong(name), -32768, 32767)); };
  fColumns = word("vSizeH");
  fRows = word("vSizeV");
  fCellColumn = word("vFrameH");
  fCellRow = word("vFrameV");
  fCellView = GetVariableLong("cFrame") != 0;
  fChanged = fColumns != fGivenColumns || fRows != fGivenRows;
  return true;
}

// ---- the text tool's text ----

namespace {

constexpr char kEnterTextForm[] = "ice_EnterTexte";
constexpr int16_t kSizeMenu = 854;
constexpr int16_t kMenuSizes[] = {9, 10, 12, 14, 18, 24, 36};  // elements 1 to 7; 8 another size
constexpr int16_t kOtherSizeElement = 8;
// The position in this table is the stored justification, so the order matters: j410 stands last,
// for 3.
constexpr const char* kJustifications[] = {"j411", "j412", "j413", "j410"};  // justification 0 to 3
// Entry i goes with fStyles[i], both when the dialog is filled and when it is read. cbFace404 is
// left out because it stands for no style at all.
constexpr const char* kFaces[] = {"cbFace405", "cbFace406", "cbFace407", "cbFace408", "cbFace409"};

}  // namespace

// The dialog works on the caller's own text, which Accepted changes in place. fSize starts at the
// text's size, so a size that is not in the menu survives if none is picked.
VDU_EnterText::VDU_EnterText(VFrame* owner, SingleStyleText& text)
    : VDialQ9(owner, kEnterTextForm, true), fText(text), fSize(text.fFontSize) {}

bool VDU_EnterText::BeforeOpen() {
  for (const char* name : {"j410", "j411", "j412", "j413", "cbFace404", "cbFace405", "cbFace406", "cbFace407",
                           "cbFace408", "cbFace409", "bOK", "bCancel"})
    SetVariableLong(name, 0);
  SetVariableText("vTexte", fText.fText);
  std::vector<std::string> sizes;
  // The array's elements follow the menu's items, so the first seven items must stay in step with
  // kMenuSizes.
  if (TbMenuHandle menu = GetDetachedMenu(kSizeMenu)) {
    for (int16_t item = 1; item <= TbCountMenuItems(menu); ++item) {
      unsigned char text[256];
      TbGetMenuItemText(menu, item, text);
      sizes.push_back(PascalString(text));
    }
    TbDisposeMenu(menu);
  }
  FillDialogArrayWithTexts(GetContext(), "vFontSize", sizes);
  SetDialogArraySelection(GetContext(), "vFontSize", 1);
  for (int16_t i = 1; i <= TbCountFonts(); ++i) {
    // The name is emptied first, so a font for which none is filled in is skipped below.
    unsigned char name[256] = {0};
    TbGetIndexedFontName(i, name);
    if (name[0] != 0) fFonts.push_back(PascalString(name));
  }
  // A font that is not installed is put at the front of the list. AfterOpen therefore always finds
  // the text's font, and accepting without a choice keeps it.
  if (std::find(fFonts.begin(), fFonts.end(), fText.fFontName) == fFonts.end()) fFonts.insert(fFonts.begin(), fText.fFontName);
  FillDialogArrayWithTexts(GetContext(), "vFontName", fFonts);
  return true;
}

bool VDU_EnterText::AfterOpen() {
  // A stored value outside 0 to 3 is shown as 0, which also keeps the table index in range.
  const int32_t justification = fText.fJustification >= 0 && fText.fJustification <= 3 ? fText.fJustification : 0;
  SetVariableLong(kJustifications[justification], 1);
  bool styled = false;
  for (size_t i = 0; i < std::size(kFaces); ++i) {
    SetVariableLong(kFaces[i], fText.fStyles[i] ? 1 : 0);
    styled = styled || fText.fStyles[i];
  }
  SetVariableLong("cbFace404", styled ? 0 : 1);
  SetVariableText("vTexte", fText.fText);
  // A size missing from the table shows the last element: 14 selects element 4, while 11 keeps
  // element 8.
  int32_t element = kOtherSizeElement;
  for (size_t i = 0; i < std::size(kMenuSizes); ++i)
    if (kMenuSizes[i] == fText.fFontSize) element = int32_t(i) + 1;
  SetDialogArraySelection(GetContext(), "vFontSize", element);
  const auto font = std::find(fFonts.begin(), fFonts.end(), fText.fFontName);
  // Dialog arrays count from 1, the vector from 0.
  SetDialogArraySelection(GetContext(), "vFontName", int32_t(font - fFonts.begin()) + 1);
  return true;
}

void VDU_EnterText::ObjectClicked(const std::string& name, int16_t) {
  if (name != "vFontSize") return;
  const int32_t element = GetDialogArraySelection(GetContext(), "vFontSize");
  // Element 5 gives 18. Element 8 has no size of its own, so fSize keeps its last value.
  if (element >= 1 && element <= int32_t(std::size(kMenuSizes))) fSize = kMenuSizes[element - 1];
}

bool VDU_EnterText::Accepted() {
  for (size_t i = 0; i < std::size(kFaces); ++i) fText.fStyles[i] = GetVariableLong(kFaces[i]) != 0 ? 1 : 0;
  // When no button is on, the text keeps the justification it had.
  for (int32_t j = 0; j < 4; ++j)
    if (GetVariableLong(kJustifications[j]) != 0) fText.fJustification = j;
  const int32_t font = GetDialogArraySelection(GetContext(), "vFontName");
  if (font >= 1 && font <= int32_t(fFonts.size())) fText.fFontName = fFonts[size_t(font - 1)];
  // Takes the size from the array's present selection, as a click on it would, before fSize is
  // stored.
  ObjectClicked("vFontSize", 0);
  fText.fFontSize = fSize;
  fText.fText = GetVariableText("vTexte");
  return true;
}

// The command's parameter carries a VIconSelection pointer, so it must be cast back to that type
// before dynamic_cast can tell whether it is a text. A null pointer or another kind of selection
// gives false. Cancelling still gives true, as the command was handled, but then nothing is
// redrawn.
bool EditSelectionText(VIconEditorView* view, intptr_t selection) {
  auto* text = dynamic_cast<VIconTexteSelection*>(reinterpret_cast<VIconSelection*>(selection));
  if (!view || !text) return false;
  VDU_EnterText dialog(nullptr, text->GetText());
  if (dialog.Open(0, kModalDialog)) view->Invalidate(kRedrawLater);
  return true;
}

VDU_NewPictureEditor::VDU_NewPictureEditor(VFrame* owner, uint32_t kind, TbHandle picture, const std::string& title)
    : VDialQ9(owner, kEditorForm, true), fKind(kind), fGiven(picture), fResult(picture) {
  SetWindowType(kEditorWindowType, true, true, true);
  SetTitle(title);
  // Other kinds open without data, which is why the methods below test fData.
  if (kind != kPictureEditorKindPict && kind != 0) return;
  fData = std::make_unique<VIconEditorPictData>(picture, true);
  // A picture without any size cannot be drawn on, so a white one of 64 x 64 takes its place. Its
  // handle is disposed of right after the data is made from it.
  if (fData->GetFullWidth() < 1 || fData->GetFullHeight() < 1) {
    TbHandle blank = BlankPicture();
    fData = std::make_unique<VIconEditorPictData>(blank, true);
    if (blank) TbDisposeHandle(blank);
  }
}

VDU_NewPictureEditor::~VDU_NewPictureEditor() {
  // A panel still open must not reach the data once it is gone.
  if (VIconEditorView* view = GetView()) view->SetData(nullptr);
  // A result that was not taken is freed here, but the caller's own handle never is.
  if (fResult && fResult != fGiven) TbDisposeHandle(fResult);
}

// Passes the result on and forgets it, so the destructor will not free it; a second call gives
// null. The handle can be the very one the caller gave.
TbHandle VDU_NewPictureEditor::TakeResult() {
  TbHandle result = fResult;
  fResult = nullptr;
  return result;
}

VIconEditorArea* VDU_NewPictureEditor::GetArea() const {
  // The form deletes its panel when its area closes: only a panel still listed is ours.
  for (VPlugIn* panel : GetPlugIns())
    if (panel == fArea) return fArea;
  return nullptr;
}

// Null before the panel exists and after it has gone, so callers must test it each time and not
// keep the pointer.
VIconEditorView* VDU_NewPictureEditor::GetView() const {
  VIconEditorArea* area = GetArea();
  return area ? area->GetCurrentView() : nullptr;
}

int32_t VDU_NewPictureEditor::PictureWidth() const { return fData ? fData->GetFullWidth() : 0; }
int32_t VDU_NewPictureEditor::PictureHeight() const { return fData ? fData->GetFullHeight() : 0; }

bool VDU_NewPictureEditor::BindAreas() {
  BindAreaCallback(kEditorArea);
  return true;
}

VPlugIn* VDU_NewPictureEditor::CreateAreaView(const std::string& areaName, AreaCallData* data) {
  // Other areas of the form get no panel from here.
  if (areaName != kEditorArea) return nullptr;
  fArea = new VIconEditorArea(this, data ? data->name : nullptr, data);
  return fArea;
}

bool VDU_NewPictureEditor::AfterOpen() {
  if (VIconEditorView* view = GetView(); view && fData) {
    // The data goes in before editing is requested, since the request concerns the picture the
    // view holds.
    view->SetData(fData.get());
    view->RequestEdit();
    FocusObject(kEditorArea);
    view->RequestFocus();
  }
  SetObjectEnterable("bCopy", fData != nullptr);
  return true;
}

bool VDU_NewPictureEditor::HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kResizeCommand) {
    Resize();
    return false;
  }
  if (code == kMsgEditorEditText) return EditSelectionText(GetView(), parameter);
  // Panel commands are passed on, but the area's answer is dropped: apart from text editing, every
  // path here returns false.
  if (VIconEditorArea* area = GetArea(); area && IsEditorPanelCommand(code)) area->HandleCommand(sender, code, parameter);
  return false;
}

bool VDU_NewPictureEditor::ResizePicture(int32_t width, int32_t height, bool scale) {
  if (!fData || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return false;
  VIconEditorView* view = GetView();
  // Editing must have begun before the pixels are resized. The request goes through the view when
  // there is one, and straight to the data otherwise, so this also works without a panel.
  if (view ? view->RequestEdit() == 0 : !fData->BeginEdit()) return false;
  if (!fData->Resize(width, height, scale ? 1 : 0)) return false;
  if (view) {
    view->ApplyContentSize();
    view->UpdatePictureSize();
    view->Invalidate(kRedrawLater);
  }
  return true;
}

void VDU_NewPictureEditor::Resize() {
  VIconEditorView* view = GetView();
  // Asking for editing before the dialog opens spares the user a question about a picture that
  // cannot be edited.
  if (!fData || !view || view->RequestEdit() == 0) return;
  int32_t width = 0, height = 0;
  bool scale = true;
  if (AskNewSize(&width, &height, &scale)) ResizePicture(width, height, scale);
}

bool VDU_NewPictureEditor::AskNewSize(int32_t* width, int32_t* height, bool* scale) {
  // The dialog starts from the cell's size, not the full picture's. fData must exist, which Resize
  // has checked; on cancel or an unchanged size the three outputs are left alone.
  VDU_ResizePict dialog(nullptr, fData->GetCellWidth(), fData->GetCellHeight());
  if (!dialog.Open(0, kModalDialog) || !dialog.Changed()) return false;
  *width = dialog.NewWidth();
  *height = dialog.NewHeight();
  *scale = dialog.Scales();
  return true;
}

void VDU_NewPictureEditor::ObjectClicked(const std::string& name, int16_t) {
  VIconEditorView* view = GetView();
  if (!view) return;
  if (name == "bCopy") {
    // Without a selection the whole picture is copied.
    if (!fData->GetSelection()) view->SelectAll();
    view->Copy();
  } else if (name == "bPaste") {
    view->Paste();
  } else if (name == "bClear") {
    view->Clear();
  } else if (name == "bResize") {
    Resize();
  }
}

// Settles fResult as the dialog closes, with three outcomes: the caller's handle when nothing was
// edited, a new handle when the changes are kept, and null when they are refused. It never holds
// the dialog open.
bool VDU_NewPictureEditor::CanCancel(const std::string&, int16_t) {
  unsigned char question[256];
  GetIndexedString(question, kEditorTexts, kKeepChangesItem);
  // A result left by an earlier call is freed first, unless it is the caller's handle.
  if (fResult && fResult != fGiven) TbDisposeHandle(fResult);
  fResult = nullptr;
  if (!fData || !fData->IsEditing()) {
    // Nothing was edited (no editor for the kind, or a picture that cannot be edited): the caller's stays.
    fResult = fGiven;
    return true;
  }
  if (ShowConfirmDialog(nullptr, question)) {
    // Editing has to end with the changes kept before TakeResult can hand over the picture made
    // from them.
    fData->EndEdit(true, false);
    fResult = fData->TakeResult().handle;
  } else {
    fData->EndEdit(false, false);
  }
  return true;
}

bool EditPictureStandalone(TbHandle picture, uint32_t kind, const unsigned char* title, TbHandle* result) {
  *result = picture;
  // The same test as in the editor's constructor: for a kind it cannot edit, no dialog opens and
  // the caller gets the picture back.
  if (kind != kPictureEditorKindPict && kind != 0) return true;
  const std::string name = title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : std::string();
  VDU_NewPictureEditor editor(nullptr, kind, picture, name);
  // What Open returns is not used; the outcome is read from the editor, before its destructor
  // would free it. The result may equal picture, so a caller must compare the two before disposing
  // of both, and it is null when the changes were refused.
  editor.Open(0, kModalDialog);
  *result = editor.TakeResult();
  return true;
}
