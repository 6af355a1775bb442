// PictureEditorDialogs: the picture is kept as a picture shape over a picture value; every operation
// makes a new value, so that what the form shows and what is handed back are always one picture.
// Resizing draws the picture into a new recording of the new size: stretched to it when scaling,
// else at its natural size from the top-left corner, cut where the new size is smaller.
#include "design/toolkit/PictureEditorDialogs.h"

#include <cstdio>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"

namespace {

constexpr char kEditorForm[] = "ice_EditorAlone";
constexpr char kResizeForm[] = "ice_ResizePict";
constexpr int16_t kEditorTexts = 1551;
constexpr int16_t kKeepChangesItem = 1;
constexpr int16_t kDialogModal = 1;
constexpr int16_t kEditorWindowType = 5;
constexpr int32_t kLargestSide = 4096;
constexpr TbTypeCode kScrapPicture = kPictureEditorKindPict;
constexpr int32_t kPictureTail = 6;  // the zero bytes after a language picture's PICT
// Shown scaled into the box, keeping the proportions.
constexpr char kScaledPicture[] = "\x06";
constexpr int16_t kStretched = 5, kNaturalSize = 1;

// A picture over a copy of the PICT handle; null when it holds no picture.
std::unique_ptr<VPicture> PictureOf(TbHandle picture) {
  if (!picture || !*picture || TbGetHandleSize(picture) <= 0) return nullptr;
  VValue* value = PictureValueFromHandle(picture, TbGetHandleSize(picture), false, false);
  auto* image = dynamic_cast<VImageData*>(value);
  if (!image || !image->HasData()) {
    delete value;
    return nullptr;
  }
  return std::make_unique<VPicture>(image);
}

TbHandle HandleOf(const VPicture* picture) {
  const VImageData* image = picture ? picture->GetPicture() : nullptr;
  return image && image->HasData() ? PictureValueToHandle(*image) : nullptr;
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

VDU_NewPictureEditor::VDU_NewPictureEditor(VFrame* owner, uint32_t kind, TbHandle picture, const std::string& title)
    : VDialQ9(owner, kEditorForm, true), fGiven(picture), fResult(picture) {
  SetWindowType(kEditorWindowType, true, true, true);
  SetTitle(title);
  if (kind == kPictureEditorKindPict || kind == 0) fPicture = PictureOf(picture);
}

VDU_NewPictureEditor::~VDU_NewPictureEditor() {
  if (fResult && fResult != fGiven) TbDisposeHandle(fResult);
}

TbHandle VDU_NewPictureEditor::TakeResult() {
  TbHandle result = fResult;
  fResult = nullptr;
  return result;
}

bool VDU_NewPictureEditor::HasPicture() const { return fPicture != nullptr; }
int32_t VDU_NewPictureEditor::PictureWidth() const { return fPicture ? fPicture->GetWidth() : 0; }
int32_t VDU_NewPictureEditor::PictureHeight() const { return fPicture ? fPicture->GetHeight() : 0; }

void VDU_NewPictureEditor::Show() {
  TbHandle bytes = HandleOf(fPicture.get());
  SetVariablePicture("vPicture", bytes);
  if (bytes) TbDisposeHandle(bytes);
  char size[32] = "";
  if (fPicture) std::snprintf(size, sizeof size, "%d x %d", int(PictureWidth()), int(PictureHeight()));
  SetVariableText("vSize", size);
  SetObjectEnterable("bCopy", fPicture != nullptr);
}

bool VDU_NewPictureEditor::AfterOpen() {
  SetObjectFormat("vPicture", kScaledPicture);
  Show();
  return true;
}

void VDU_NewPictureEditor::CopyPicture() {
  TbHandle bytes = HandleOf(fPicture.get());
  if (!bytes) return;
  const int32_t length = TbGetHandleSize(bytes) - kPictureTail;
  if (length > 0 && TbZeroScrap() == 0) TbPutScrap(length, kScrapPicture, *bytes);
  TbDisposeHandle(bytes);
}

bool VDU_NewPictureEditor::PastePicture() {
  const int32_t length = TbGetScrap(nullptr, kScrapPicture, nullptr);
  if (length <= 0) return false;
  TbHandle bytes = TbNewHandle(length + kPictureTail);
  if (!bytes) return false;
  std::memset(*bytes, 0, size_t(length + kPictureTail));
  std::unique_ptr<VPicture> pasted;
  if (TbGetScrap(bytes, kScrapPicture, nullptr) == length) {
    TbSetHandleSize(bytes, length + kPictureTail);
    std::memset(*bytes + length, 0, kPictureTail);
    pasted = PictureOf(bytes);
  }
  TbDisposeHandle(bytes);
  if (!pasted) return false;
  fPicture = std::move(pasted);
  if (IsOpen()) Show();
  return true;
}

void VDU_NewPictureEditor::ClearPicture() {
  fPicture.reset();
  if (IsOpen()) Show();
}

bool VDU_NewPictureEditor::ResizePicture(int32_t width, int32_t height, bool scale) {
  if (!fPicture || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return false;
  VPictureRecorder recorder(nullptr, 0, 0, width, height, true);
  fPicture->SetPosition(0, 0);
  const int16_t format = fPicture->displayFormat;
  const int32_t oldWidth = fPicture->GetWidth(), oldHeight = fPicture->GetHeight();
  if (scale) {
    fPicture->displayFormat = kStretched;
    fPicture->SetSize(width, height);
  } else {
    fPicture->displayFormat = kNaturalSize;
  }
  recorder.DrawPicture(*fPicture, 1.0);
  fPicture->displayFormat = format;
  fPicture->SetSize(oldWidth, oldHeight);
  std::unique_ptr<VPicture> resized(recorder.EndRecordingAsPicture());
  if (!resized || !resized->GetPicture()) return false;
  fPicture = std::move(resized);
  if (IsOpen()) Show();
  return true;
}

bool VDU_NewPictureEditor::AskNewSize(int32_t* width, int32_t* height, bool* scale) {
  VDU_ResizePict dialog(nullptr, PictureWidth(), PictureHeight());
  if (!dialog.Open(0, kDialogModal) || !dialog.Changed()) return false;
  *width = dialog.NewWidth();
  *height = dialog.NewHeight();
  *scale = dialog.Scales();
  return true;
}

void VDU_NewPictureEditor::ObjectClicked(const std::string& name, int16_t) {
  if (name == "bCopy") {
    CopyPicture();
  } else if (name == "bPaste") {
    PastePicture();
  } else if (name == "bClear") {
    ClearPicture();
  } else if (name == "bResize" && fPicture) {
    int32_t width = 0, height = 0;
    bool scale = true;
    if (AskNewSize(&width, &height, &scale)) ResizePicture(width, height, scale);
  }
}

bool VDU_NewPictureEditor::CanCancel(const std::string&, int16_t) {
  unsigned char question[256];
  GetIndexedString(question, kEditorTexts, kKeepChangesItem);
  if (fResult && fResult != fGiven) TbDisposeHandle(fResult);
  fResult = ShowConfirmDialog(nullptr, question) ? HandleOf(fPicture.get()) : nullptr;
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
