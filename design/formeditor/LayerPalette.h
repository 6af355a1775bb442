// LayerPalette: the form editor's layer palette (the form menu's Layers), a floating dialog over the
// form "layer_palette" serving the layout editor in front. For each of the form's ten layers it shows
// whether the layer is shown, whether its objects can be selected, whether it is the current layer
// (where new objects go), whether a selected object lies on it, and its name, which the user may
// change; two buttons move the selection to the current layer and select the current layer's objects.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/dialogs/VDialQ9.h"

class LayoutEditor;

class LayerPalette : public VDialQ9 {
 public:
  LayerPalette();
  ~LayerPalette() override;
  // The variables set again from the editor in front.
  void ShowLayers();

 protected:
  bool BeforeOpen() override;
  bool AfterOpen() override;
  void ObjectClicked(const std::string& name, int16_t page) override;
  void Closed() override;

 private:
  // The boxes and buttons read into the editor's layers.
  void ReadLayers(LayoutEditor& editor);
};

// The palette opened, or closed when it is open; whether it is open now.
void ToggleLayerPalette();
bool IsLayerPaletteShown();
void CloseLayerPalette();
// After a change of the selection or of the form: the palette shows the editor in front.
void RefreshLayerPalette();
// The variable names of layer n (0 to 9): "fe_calque", then the letter (none for the name), then n + 1.
std::string LayerVariable(char letter, int16_t layer);
