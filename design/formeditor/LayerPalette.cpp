/*
 * Keeps the layer palette's dialog variables and the current form's layer records in step.
 * ShowLayers copies the form's header into the variables; a click goes the other way through
 * ObjectClicked, which takes a name, runs a button's command or has ReadLayers read the boxes. The
 * open palette is registered in the form editor's state, and the free functions find it there. It
 * owns itself once open, and Closed deletes it.
 */
#include "design/formeditor/LayerPalette.h"

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "platform/porting/TbOptions.h"

namespace {

constexpr char kPaletteForm[] = "layer_palette";
constexpr int16_t kFloatingType = 6;
// In bytes: a longer name typed in the palette is cut to this before it is compared and stored.
constexpr size_t kLongestLayerName = 31;

LayoutEditor* Editor() { return CurrentLayoutEditor(); }

// Where a layer number names one of the ten.
int16_t LayerOfVariable(const std::string& name) {
  constexpr char kStem[] = "fe_calque";
  constexpr size_t kStemLength = sizeof kStem - 1;
  if (name.compare(0, kStemLength, kStem) != 0 || name.size() == kStemLength) return -1;
  const std::string number = name.substr(kStemLength);
  // Only the name fields pass: "fe_calque10" gives layer 9, while "fe_calquev3" has a letter and
  // gives -1. Two digits at most also keep std::stoi from overflowing.
  if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int n = std::stoi(number);
  return n >= 1 && n <= kLayerCount ? int16_t(n - 1) : int16_t(-1);
}

}  // namespace

std::string LayerVariable(char letter, int16_t layer) {
  std::string name = "fe_calque";
  if (letter) name += letter;
  return name + std::to_string(layer + 1);
}

LayerPalette::LayerPalette() : VDialQ9(nullptr, kPaletteForm, true) {
  SetWindowType(kFloatingType, true, false, true);
  // Registered before the window opens, so ToggleLayerPalette can tell afterwards whether the
  // object still exists.
  TheFormEditorState().layerPalette = this;
}

LayerPalette::~LayerPalette() {
  // Clears the entry only if it is this palette's, so the destruction of one never unregisters
  // another.
  if (TheFormEditorState().layerPalette == this) TheFormEditorState().layerPalette = nullptr;
}

// Gives every variable a starting value. The form's real values follow in AfterOpen, because
// ShowLayers does nothing while the dialog is not open.
bool LayerPalette::BeforeOpen() {
  for (int16_t layer = 0; layer < kLayerCount; ++layer) {
    SetVariableLong(LayerVariable('v', layer).c_str(), 1);
    SetVariableLong(LayerVariable('a', layer).c_str(), 1);
    SetVariableLong(LayerVariable('n', layer).c_str(), 0);
    SetVariableLong(LayerVariable('s', layer).c_str(), 0);
    SetVariableText(LayerVariable(0, layer).c_str(), std::string());
  }
  return true;
}

bool LayerPalette::AfterOpen() {
  ShowLayers();
  return true;
}

void LayerPalette::ShowLayers() {
  LayoutEditor* e = Editor();
  if (!e || !IsOpen()) return;
  bool selected[kLayerCount] = {};
  // An object whose layer number is beyond the ten is counted on the first layer, which also keeps
  // the index inside the array.
  e->ForEachSelectedObject([&](LayoutObject& o) { selected[o.layer < kLayerCount ? o.layer : 0] = true; });
  const FormHeader& h = e->Header();
  for (int16_t layer = 0; layer < kLayerCount; ++layer) {
    const FormLayer& l = h.layers[size_t(layer)];
    SetVariableLong(LayerVariable('v', layer).c_str(), l.visible ? 1 : 0);
    SetVariableLong(LayerVariable('a', layer).c_str(), l.active ? 1 : 0);
    SetVariableLong(LayerVariable('n', layer).c_str(), layer == h.currentLayer ? 1 : 0);
    SetVariableLong(LayerVariable('s', layer).c_str(), selected[layer] ? 1 : 0);
    // The mark only shows what is selected.
    EnableObject(LayerVariable('s', layer).c_str(), false);
    // An inactive layer is so only while it is shown.
    EnableObject(LayerVariable('a', layer).c_str(), l.visible);
    SetVariableText(LayerVariable(0, layer).c_str(), l.name);
  }
}

void LayerPalette::ObjectClicked(const std::string& name, int16_t) {
  LayoutEditor* e = Editor();
  if (!e) return;
  FormHeader& h = e->Header();
  // The box variables share this prefix but have a letter before the number, so they give -1 and
  // go on to ReadLayers.
  const int16_t named = name.rfind("fe_calque", 0) == 0 ? LayerOfVariable(name) : int16_t(-1);
  if (named >= 0) {
    // The name of a layer; only the current layer's field is read.
    const std::string text = GetVariableText(name.c_str()).substr(0, kLongestLayerName);
    FormLayer& layer = h.layers[size_t(named)];
    // A changed name is taken for the current layer only; on another layer the field is set back
    // to the stored name.
    if (named == h.currentLayer && text != layer.name) {
      layer.name = text;
      e->SetModified();
    } else if (named != h.currentLayer && text != layer.name) {
      SetVariableText(name.c_str(), layer.name);
    }
    return;
  }
  if (name == "fe_move2layer") {
    if (e->MoveSelectionToLayer(h.currentLayer)) RefreshLayoutWindow();
  } else if (name == "fe_select_layer") {
    if (e->SelectLayerObjects(h.currentLayer)) RefreshLayoutWindow();
  } else {
    ReadLayers(*e);
  }
  // The command may have changed more than was clicked: making a hidden layer current also shows
  // and activates it, and its boxes have to follow.
  ShowLayers();
}

// Compares each box with the layer's record and marks the form modified, with a redraw, only when
// something differs.
void LayerPalette::ReadLayers(LayoutEditor& e) {
  FormHeader& h = e.Header();
  bool changed = false;
  for (int16_t layer = 0; layer < kLayerCount; ++layer) {
    FormLayer& l = h.layers[size_t(layer)];
    const bool visible = GetVariableLong(LayerVariable('v', layer).c_str()) != 0;
    if (visible != l.visible) {
      changed = true;
      // The layer's objects are deselected as it is hidden, so that no later command acts on
      // objects the user cannot see.
      if (!visible) e.DeselectLayer(uint8_t(layer));
      l.visible = visible;
    }
    // A hidden layer is always inactive. Hiding one therefore clears both flags, and ShowLayers
    // clears its active box; shown again, it stays inactive until that box is ticked or the layer
    // becomes current.
    const bool active = l.visible && GetVariableLong(LayerVariable('a', layer).c_str()) != 0;
    if (active != l.active) {
      changed = true;
      if (!active) e.DeselectLayer(uint8_t(layer));
      l.active = active;
    }
    // New objects go to the current layer, so it is forced visible and active here, after its own
    // boxes were read: hiding it does not last.
    if (GetVariableLong(LayerVariable('n', layer).c_str()) != 0) {
      if (h.currentLayer != layer || !l.visible || !l.active) changed = true;
      h.currentLayer = uint8_t(layer);
      l.visible = l.active = true;
    }
  }
  if (!changed) return;
  e.SetModified();
  RefreshLayoutWindow();
}

void LayerPalette::Closed() {
  // Nothing may touch a member after this; the destructor also takes the palette out of the shared
  // state.
  delete this;
}

// A palette is opened only with an editor in front that is not in user mode; closing an open one
// needs neither.
void ToggleLayerPalette() {
  if (IsLayerPaletteShown()) return CloseLayerPalette();
  if (!Editor() || Editor()->UserMode()) return;
  auto* palette = new LayerPalette();
  // Not opened: Closed has deleted it already, or it never ran.
  if (!palette->OpenWindow(0, 0) && TheFormEditorState().layerPalette == palette) delete palette;
}

// A palette that is registered but whose window is not open counts as not shown.
bool IsLayerPaletteShown() {
  LayerPalette* p = TheFormEditorState().layerPalette;
  return p && p->IsWindowOpen();
}

void CloseLayerPalette() {
  if (LayerPalette* p = TheFormEditorState().layerPalette) {
    // An open palette is cancelled and deletes itself through Closed; one without a window has no
    // closing to do that, so it is deleted directly.
    if (p->IsWindowOpen()) p->Cancel();
    else delete p;
  }
}

void RefreshLayerPalette() {
  if (IsLayerPaletteShown()) TheFormEditorState().layerPalette->ShowLayers();
}
