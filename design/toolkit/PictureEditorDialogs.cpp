// PictureEditorDialogs: the picture is held by the editor data as pixels from the opening on (a
// picture handed in by a caller is always taken as converted: no consent is asked); the form's area
// shows it in the editor panel, whose view does the editing. Closing turns the pixels back into a
// picture when the user keeps the changes.
#include "design/toolkit/PictureEditorDialogs.h"

#include "design/toolkit/IconEditorArea.h"
#include "design/toolkit/IconEditorData.h"
#include "design/toolkit/IconEditorView.h"
#include "design/toolkit/IconSelection.h"
#include <algorithm>

#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/views/FrameMessages.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"

namespace {

constexpr char kEditorForm[] = "ice_EditorAlone";
constexpr char kResizeForm[] = "ice_ResizePict";
constexpr char kWizardSettingForm[] = "ice_WizardSetting";
constexpr int16_t kGridPreview = 553, kCellPreview = 554;
constexpr int16_t kEditorTexts = 1551;
constexpr int16_t kKeepChangesItem = 1;
constexpr int16_t kDialogModal = 1;
constexpr int16_t kEditorWindowType = 5;
constexpr int32_t kLargestSide = 4096;
constexpr char kEditorArea[] = "ext";
constexpr int32_t kResizeCommand = 2001;
constexpr int32_t kBlankSide = 64;

// A white picture to draw on when the editor is given none.
TbHandle BlankPicture() {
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
  SetVariableLong("bAjust", 1);
  return true;
}

bool VDU_ResizePict::Accepted() {
  fScale = GetVariableLong("bAjust") != 0;
  fNewWidth = GetVariableLong("sizeH");
  fNewHeight = GetVariableLong("sizeV");
  fChanged = fNewWidth != fWidth || fNewHeight != fHeight;
  return true;
}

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
  ShowChoice(false);
  return true;
}

void VDU_WizardSetting::ObjectClicked(const std::string& name, int16_t) {
  if (name == "cFull") ShowChoice(false);
  if (name == "cFrame") ShowChoice(true);
}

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

VDU_NewPictureEditor::VDU_NewPictureEditor(VFrame* owner, uint32_t kind, TbHandle picture, const std::string& title)
    : VDialQ9(owner, kEditorForm, true), fKind(kind), fGiven(picture), fResult(picture) {
  SetWindowType(kEditorWindowType, true, true, true);
  SetTitle(title);
  if (kind != kPictureEditorKindPict && kind != 0) return;
  fData = std::make_unique<VIconEditorPictData>(picture, true);
  if (fData->GetFullWidth() < 1 || fData->GetFullHeight() < 1) {
    TbHandle blank = BlankPicture();
    fData = std::make_unique<VIconEditorPictData>(blank, true);
    if (blank) TbDisposeHandle(blank);
  }
}

VDU_NewPictureEditor::~VDU_NewPictureEditor() {
  // A panel still open must not reach the data once it is gone.
  if (VIconEditorView* view = GetView()) view->SetData(nullptr);
  if (fResult && fResult != fGiven) TbDisposeHandle(fResult);
}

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
  if (areaName != kEditorArea) return nullptr;
  fArea = new VIconEditorArea(this, data ? data->name : nullptr, data);
  return fArea;
}

bool VDU_NewPictureEditor::AfterOpen() {
  if (VIconEditorView* view = GetView(); view && fData) {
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
  const bool forArea = code == kEditorZoomIn || code == kEditorZoomOut || code == kEditorForeColor ||
                       code == kEditorBackColor || code == kEditorZoomMenu || code == kEditorPositionText ||
                       code == kEditorSizeText || code == kEditorPenSizeMenu || code == kEditorPenSize ||
                       code == kEditorGrid || code == kEditorPattern || code == kEditorFillSelection ||
                       (code >= kEditorTools && code <= kEditorTools + kToolZoom);
  if (VIconEditorArea* area = GetArea(); forArea && area) area->HandleCommand(sender, code, parameter);
  return false;
}

bool VDU_NewPictureEditor::ResizePicture(int32_t width, int32_t height, bool scale) {
  if (!fData || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return false;
  VIconEditorView* view = GetView();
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
  if (!fData || !view || view->RequestEdit() == 0) return;
  int32_t width = 0, height = 0;
  bool scale = true;
  if (AskNewSize(&width, &height, &scale)) ResizePicture(width, height, scale);
}

bool VDU_NewPictureEditor::AskNewSize(int32_t* width, int32_t* height, bool* scale) {
  VDU_ResizePict dialog(nullptr, fData->GetCellWidth(), fData->GetCellHeight());
  if (!dialog.Open(0, kDialogModal) || !dialog.Changed()) return false;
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

bool VDU_NewPictureEditor::CanCancel(const std::string&, int16_t) {
  unsigned char question[256];
  GetIndexedString(question, kEditorTexts, kKeepChangesItem);
  if (fResult && fResult != fGiven) TbDisposeHandle(fResult);
  fResult = nullptr;
  if (!fData || !fData->IsEditing()) {
    // Nothing was edited (no editor for the kind, or a picture that cannot be edited): the caller's stays.
    fResult = fGiven;
    return true;
  }
  if (ShowConfirmDialog(nullptr, question)) {
    fData->EndEdit(true, false);
    fResult = fData->TakeResult().handle;
  } else {
    fData->EndEdit(false, false);
  }
  return true;
}

bool EditPictureStandalone(TbHandle picture, uint32_t kind, const unsigned char* title, TbHandle* result) {
  *result = picture;
  if (kind != kPictureEditorKindPict && kind != 0) return true;
  const std::string name = title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : std::string();
  VDU_NewPictureEditor editor(nullptr, kind, picture, name);
  editor.Open(0, kDialogModal);
  *result = editor.TakeResult();
  return true;
}
