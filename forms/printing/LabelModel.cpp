// The label's paper and page come from the print session as it stands (a probe session when no job
// is open), converted from the session's hundredths of a millimetre to points.
#include "forms/printing/LabelModel.h"

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/LabelSettingsFile.h"
#include "toolbox/graphics/VPrintSession.h"

namespace {

FormsPrintingState& S() { return CurrentFormsPrintingState(); }

// The product is taken in 64 bits before the division, which drops the fraction: 21000 hundredths
// (210 mm) gives 1512000 / 2540 = 595 points.
int16_t Points(int32_t hundredths) { return int16_t(int64_t(hundredths) * 72 / 2540); }

void ReadPaperAndPage(LabelRecord& label) {
  VPrintSession probe;
  const VPrintSession& session = S().session ? *S().session : probe;
  int32_t width = 0, height = 0, minLeft = 0, minTop = 0, minRight = 0, minBottom = 0;
  session.GetPaperSizeScaled(&width, &height);
  session.GetMinMarginsScaled(&minLeft, &minTop, &minRight, &minBottom);
  // Without a usable paper size both rectangles stay as they were, so a new label keeps empty ones
  // and margins of 0.
  if (width <= 0 || height <= 0) return;
  label.paperRect = TbRect{0, 0, Points(height), Points(width)};
  label.pageRect = TbRect{Points(minTop), Points(minLeft), int16_t(label.paperRect.bottom - Points(minBottom)),
                          int16_t(label.paperRect.right - Points(minRight))};
}

// The margins lie between the paper and the printable page.
void ComputeLabelMargins(LabelRecord& label) {
  label.topMargin = int16_t(label.pageRect.top - label.paperRect.top);
  label.leftMargin = int16_t(label.pageRect.left - label.paperRect.left);
  label.rightMargin = int16_t(label.paperRect.right - label.pageRect.right);
  label.bottomMargin = int16_t(label.paperRect.bottom - label.pageRect.bottom);
}

}  // namespace

LabelRecord* ProgramLabel() { return S().label.get(); }

void TakeSessionPaper(LabelRecord& label) {
  ReadPaperAndPage(label);
  ComputeLabelMargins(label);
}

bool NewLabelRecord() {
  auto label = std::make_unique<LabelRecord>();
  ReadPaperAndPage(*label);
  ComputeLabelMargins(*label);
  DeleteAllObjects(*label);
  // This destroys the previous label, so a pointer taken earlier from ProgramLabel() no longer
  // holds.
  S().label = std::move(label);
  return true;
}

void DeleteAllObjects(LabelRecord& label) {
  // On a new label this creates the template in slot 0; otherwise it drops the slots from 1 up.
  label.objects.resize(1);
  label.areaDrawn = 0;
}

int16_t CountSelectedObjects() {
  const LabelRecord* label = ProgramLabel();
  if (!label) return 0;
  int16_t count = 0;
  for (int16_t i = 1; i <= label->ObjectCount(); ++i) count = int16_t(count + (label->objects[size_t(i)].selected != 0));
  return count;
}

void DeleteLabelObject(int16_t index) {
  LabelRecord* label = ProgramLabel();
  if (!label || index < 1 || index > label->ObjectCount()) return;
  // Later objects move down one slot: with 2 deleted, 3 becomes 2, so deleting several by index
  // must go from the highest down.
  label->objects.erase(label->objects.begin() + index);
}

// Without a label the snapshot is left empty, which SwapLabelSnapshot takes as nothing to restore.
// The result is -1 either way; a write error shows only in labelError.
int32_t TakeLabelSnapshot(std::vector<uint8_t>* snapshot) {
  const LabelRecord* label = ProgramLabel();
  snapshot->clear();
  if (label) S().labelError = WriteLabelForm(*label, snapshot);
  return -1;
}

int32_t SwapLabelSnapshot(std::vector<uint8_t>* snapshot) {
  LabelRecord* label = ProgramLabel();
  if (!label) return -1;
  if (!snapshot->empty()) {
    std::vector<uint8_t> now;
    // The present label is written out before the read replaces it, and becomes the new snapshot
    // only when both succeed.
    if (WriteLabelForm(*label, &now) == 0 && ReadLabelForm(snapshot->data(), snapshot->size(), label) >= 0)
      *snapshot = std::move(now);
  }
  // The selection is cleared even when nothing was swapped.
  for (LabelObject& object : label->objects) object.selected = 0;
  return -1;
}
