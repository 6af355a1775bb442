#include "design/formeditor/AlignDialog.h"

#include <functional>
#include <memory>
#include <vector>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "toolbox/graphics/VPictureRecorder.h"

namespace {

constexpr char kAlignForm[] = "Align";
constexpr int16_t kModalDialog = 1;
constexpr char kHDistribute[] = "chkHDist", kVDistribute[] = "chkVDist", kUseObject[] = "chkObj",
               kObjectList[] = "ObjList", kPreview[] = "vDisplay", kApply[] = "bApply";
constexpr int32_t kPreviewSize = 200;
// The preview's palette colours: the frames, the reference, the samples and the guide lines.
constexpr int32_t kFrameColor = 10, kReferenceColor = 11, kSampleColor = 14, kGuideColor = 16;

AlignSettings& Settings() { return TheFormEditorState().alignSettings; }

std::string RadioName(char direction, int16_t kind) { return std::string(1, direction) + char('0' + kind); }

// A sample rectangle of the preview along one axis.
struct Span {
  int32_t low, size;
  int32_t High() const { return low + size; }
  int32_t Key(int16_t kind) const { return kind == 2 ? (low + High()) >> 1 : kind == 3 ? High() : low; }
  void MoveKeyTo(int16_t kind, int32_t key) { low += key - Key(kind); }
};

// The four samples A, B, C, D along the axis laid out by the rule; the guide lines drawn at the keys.
void LayOutAxis(Span* s, int16_t kind, bool distribute, bool reference, const std::function<void(int32_t)>& guide) {
  if (kind < 1 || kind > 4) return;
  Span &a = s[0], &b = s[1], &c = s[2], &d = s[3];
  if (kind == 4) {
    const int32_t gap = (d.low - c.size - b.size - a.size - a.low) / 3;
    b.low = a.High() + gap;
    c.low = d.low - c.size - gap;
    for (int32_t at : {a.High(), b.low, b.High(), c.low, c.High(), d.low}) guide(at);
  } else if (distribute) {
    const int32_t span = d.Key(kind) - a.Key(kind);
    b.MoveKeyTo(kind, a.Key(kind) + span / 3);
    c.MoveKeyTo(kind, a.Key(kind) + (2 * span) / 3);
    for (int i = 0; i < 4; ++i) guide(s[i].Key(kind));
  } else {
    const int32_t line = reference ? b.Key(kind) : kind == 1 ? 10 : kind == 2 ? 100 : 190;
    for (int i = 0; i < 4; ++i) s[i].MoveKeyTo(kind, line);
    guide(line);
  }
}

}  // namespace

AlignDialog::AlignDialog(LayoutEditor& editor, std::string* referenceName)
    : VDialQ9(nullptr, kAlignForm, true), fEditor(editor), fReferenceName(referenceName) {
  SetWindowType(2, false, false, true);
}

bool AlignDialog::BeforeOpen() {
  for (int16_t k = 0; k <= 4; ++k) {
    SetVariableLong(RadioName('h', k).c_str(), 0);
    SetVariableLong(RadioName('v', k).c_str(), 0);
  }
  SetVariableLong(kUseObject, 0);
  std::vector<std::string> names;
  for (LayoutObject* o = fEditor.GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected) names.push_back(o->name.substr(0, 31));
  SetTextArray(kObjectList, names);
  if (!names.empty()) SetVariableLong(kObjectList, 1);
  fObjectCount = int16_t(names.size());
  // Distributing needs three objects: a kept distribution is dropped with its rule.
  AlignSettings& s = Settings();
  if (fObjectCount < 3) {
    if (s.hDistribute) s.hDistribute = false, s.horizontal = 0;
    if (s.vDistribute) s.vDistribute = false, s.vertical = 0;
  }
  return true;
}

bool AlignDialog::AfterOpen() {
  const AlignSettings& s = Settings();
  SetVariableLong(RadioName('h', s.horizontal).c_str(), 1);
  SetVariableLong(RadioName('v', s.vertical).c_str(), 1);
  SetVariableLong(kHDistribute, s.hDistribute ? 1 : 0);
  SetVariableLong(kVDistribute, s.vDistribute ? 1 : 0);
  const bool three = fObjectCount > 2;
  for (const char* name : {kHDistribute, "h4", kVDistribute, "v4"}) EnableObject(name, three);
  EnableObject(kUseObject, !(s.hDistribute || s.vDistribute || (s.horizontal == 0 && s.vertical == 0)));
  EnableObject(kObjectList, false);
  DrawPreview();
  return true;
}

void AlignDialog::EnableReference() {
  const AlignSettings& s = Settings();
  if (s.hDistribute || s.vDistribute || (s.horizontal == 0 && s.vertical == 0)) {
    fReferenceName->clear();
    SetVariableLong(kUseObject, 0);
    EnableObject(kUseObject, false);
    EnableObject(kObjectList, false);
  } else {
    EnableObject(kUseObject, true);
    EnableObject(kObjectList, GetVariableLong(kUseObject) != 0);
  }
}

void AlignDialog::ObjectClicked(const std::string& name, int16_t) { HandleObject(name); }

void AlignDialog::SelectionChanged(const std::string& name, int16_t) {
  if (name == kObjectList) HandleObject(name);
}

void AlignDialog::HandleObject(const std::string& name) {
  AlignSettings& s = Settings();
  const bool radio = name.size() == 2 && (name[0] == 'h' || name[0] == 'v') && name[1] >= '0' && name[1] <= '4';
  if (radio) {
    const bool horizontal = name[0] == 'h';
    const int16_t kind = int16_t(name[1] - '0');
    (horizontal ? s.horizontal : s.vertical) = kind;
    if (kind == 4) {
      (horizontal ? s.hDistribute : s.vDistribute) = true;
      SetVariableLong(horizontal ? kHDistribute : kVDistribute, 1);
    }
    EnableReference();
  } else if (name == kHDistribute || name == kVDistribute) {
    const bool horizontal = name == kHDistribute;
    const bool on = GetVariableLong(name.c_str()) != 0;
    (horizontal ? s.hDistribute : s.vDistribute) = on;
    int16_t& kind = horizontal ? s.horizontal : s.vertical;
    // Equal gaps are a distribution: without it the rule goes back to none.
    if (!on && kind == 4) {
      kind = 0;
      SetVariableLong(RadioName(name[3] == 'H' ? 'h' : 'v', 4).c_str(), 0);
      SetVariableLong(RadioName(name[3] == 'H' ? 'h' : 'v', 0).c_str(), 1);
    }
    EnableReference();
  } else if (name == kUseObject) {
    const bool on = GetVariableLong(kUseObject) != 0;
    EnableObject(kObjectList, on);
    const int32_t current = GetVariableLong(kObjectList);
    if (on && current >= 1) *fReferenceName = GetArrayElementText(kObjectList, int16_t(current));
    else fReferenceName->clear();
  } else if (name == kObjectList) {
    const int32_t current = GetVariableLong(kObjectList);
    if (GetVariableLong(kUseObject) != 0 && current >= 1)
      *fReferenceName = GetArrayElementText(kObjectList, int16_t(current));
  } else if (name == kApply) {
    // Each try replaces the one before it.
    if (fApplied) fEditor.Undo(true);
    fEditor.AlignSelection(s.horizontal, s.hDistribute, *fReferenceName, s.vertical, s.vDistribute, *fReferenceName);
    fApplied = true;
    RefreshLayoutWindow();
  } else {
    return;
  }
  DrawPreview();
}

void AlignDialog::DrawPreview() {
  const AlignSettings& s = Settings();
  const bool reference = !fReferenceName->empty();
  // A, B, C and D as (left, top, width, height); B stands for the reference object.
  Span across[4] = {{10, 59}, {60, 40}, {110, 20}, {150, 40}};
  Span down[4] = {{10, 20}, {60, 40}, {120, 40}, {130, 60}};
  VPictureRecorder recorder(nullptr, 0, 0, kPreviewSize, kPreviewSize, true);
  recorder.SetLineColor(kGuideColor);
  LayOutAxis(across, s.horizontal, s.hDistribute, reference,
             [&](int32_t x) { recorder.DrawLineCoords(x, 0, x, kPreviewSize); });
  LayOutAxis(down, s.vertical, s.vDistribute, reference,
             [&](int32_t y) { recorder.DrawLineCoords(0, y, kPreviewSize, y); });
  recorder.SetLineColor(kFrameColor);
  for (int i : {1, 0, 2, 3}) {
    recorder.SetFillColor(i == 1 && reference ? kReferenceColor : kSampleColor);
    recorder.FillRectCoords(across[i].low, down[i].low, across[i].size, down[i].size);
    recorder.FrameRectCoords(across[i].low, down[i].low, across[i].size, down[i].size);
  }
  SetVariablePictureFromDrawing(kPreview, recorder);
}

bool RunAlignDialog(LayoutEditor& editor) {
  std::string reference;
  auto dialog = std::make_unique<AlignDialog>(editor, &reference);
  const bool accepted = dialog->Open(0, kModalDialog);
  // What was tried goes; the rules confirmed come back as one step.
  const bool applied = dialog->IsApplied();
  if (applied) editor.Undo(true);
  dialog.reset();
  if (!accepted) return applied;
  const AlignSettings& s = Settings();
  return editor.AlignSelection(s.horizontal, s.hDistribute, reference, s.vertical, s.vDistribute, reference) || applied;
}
