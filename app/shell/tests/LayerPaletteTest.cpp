// The form menu's layer palette over a form in the layout window: it opens from the menu with a box per
// layer set from the form, marks the layers a selected object lies on, takes a layer chosen as current
// (shown and active with it), moves the selection there, selects a layer's objects, hides a layer (its
// objects deselected and left out of the form as the window shows it, kept in the form), names the
// current layer only, and closes from the menu again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/FormMenus.h"
#include "design/formeditor/LayerPalette.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutWindow.h"
#include "platform/porting/TbMenus.h"
#include "tests/DialogProcess.h"

namespace {

class LayerPaletteTest : public DialogProcessFixture {
 protected:
  // The form shown in the layout window, in the process that runs the body.
  void Open() {
    auto editor = std::make_unique<LayoutEditor>(0);
    editor->AddPage();
    editor->AddPage();
    editor->CreateObject(kToolRect, TbRect{20, 10, 60, 110})->name = "A";
    editor->CreateObject(kToolRect, TbRect{80, 10, 120, 110})->name = "B";
    LayoutObject* c = editor->CreateObject(kToolRect, TbRect{140, 10, 180, 110});
    c->name = "C";
    c->SetLayer(2);
    editor->SelectAll(false);
    ASSERT_TRUE(ShowLayoutEditor(std::move(editor), reinterpret_cast<const unsigned char*>("\x04" "Form"), TbPoint{40, 40}));
    e = CurrentLayoutEditor();
    ASSERT_TRUE(e);
    form = TbNewMenu(kFormMenu, reinterpret_cast<const unsigned char*>("\x04" "Form"));
    for (int i = 0; i < 13; ++i) TbAppendMenuItem(form, reinterpret_cast<const unsigned char*>("\x01x"));
  }
  void Close() {
    TbDisposeMenu(form);
    CloseLayerPalette();
    CloseLayoutWindow();
  }
  LayerPalette* Palette() const { return TheFormEditorState().layerPalette; }
  int32_t Box(char letter, int16_t layer) const { return Palette()->GetVariableLong(LayerVariable(letter, layer).c_str()); }
  void Set(char letter, int16_t layer, int32_t value) {
    Palette()->SetVariableLong(LayerVariable(letter, layer).c_str(), value);
    Palette()->ClickObject(LayerVariable(letter, layer), 0);
  }
  LayoutObject* Named(const char* name) const {
    for (LayoutObject* o = e->GetLayoutObjectAt(-1); o; o = o->next)
      if (o->name == name) return o;
    return nullptr;
  }
  std::string Selected() const {
    std::string out;
    for (LayoutObject* o = e->GetLayoutObjectAt(-1); o; o = o->next)
      if (o->selected) out += o->name;
    return out;
  }
  static size_t ObjectsIn(const std::vector<uint8_t>& bytes) {
    LayoutEditor read(0);
    if (read.LoadFormData(bytes.data(), int32_t(bytes.size())) != 0) return 0;
    return size_t(read.CountAllObjects());
  }

  void Shows();

  LayoutEditor* e = nullptr;
  TbMenuHandle form = nullptr;
};

TEST_F(LayerPaletteTest, ThePaletteShowsAndChangesTheFormsLayers) {
  RunWithEvents([this] {
    Open();
    Shows();
    Close();
  });
}

void LayerPaletteTest::Shows() {
  ASSERT_TRUE(DoFormMenuCommand(kFormMenuLayers));
  ASSERT_TRUE(IsLayerPaletteShown());
  UpdateFormMenu(form);
  EXPECT_NE(TbGetMenuItemMark(form, kFormMenuLayers), 0);
  for (int16_t layer = 0; layer < kLayerCount; ++layer) {
    EXPECT_EQ(Box('v', layer), 1) << layer;
    EXPECT_EQ(Box('a', layer), 1) << layer;
    EXPECT_EQ(Box('n', layer), layer == 0 ? 1 : 0) << layer;
  }
  e->SelectOnly(Named("A"));
  RefreshLayoutWindow();
  EXPECT_EQ(Box('s', 0), 1) << "a selected object lies on layer 0";
  EXPECT_EQ(Box('s', 2), 0);

  // Layer 2 current, though it was hidden: it is shown and active with it.
  e->Header().layers[2].visible = e->Header().layers[2].active = false;
  Palette()->SetVariableLong(LayerVariable('n', 0).c_str(), 0);
  Set('n', 2, 1);
  EXPECT_EQ(e->Header().currentLayer, 2);
  EXPECT_TRUE(e->Header().layers[2].visible && e->Header().layers[2].active);
  EXPECT_EQ(Box('v', 2), 1);

  // The selection moved there, then the layer's objects selected.
  e->SetModified(false);
  Palette()->ClickObject("fe_move2layer", 0);
  EXPECT_EQ(Named("A")->layer, 2);
  EXPECT_TRUE(e->Modified());
  e->SetModified(false);
  Palette()->ClickObject("fe_move2layer", 0);
  EXPECT_FALSE(e->Modified()) << "nothing left to move";
  e->SelectOnly(Named("B"));
  Palette()->ClickObject("fe_select_layer", 0);
  EXPECT_EQ(Selected(), "AC");
  EXPECT_EQ(Box('s', 2), 1);
  EXPECT_EQ(Box('s', 0), 0);

  // Layer 0 hidden: inactive with it, its objects deselected and left out of the form shown.
  e->SelectAll(true);
  Set('v', 0, 0);
  EXPECT_FALSE(e->Header().layers[0].visible);
  EXPECT_FALSE(e->Header().layers[0].active) << "a hidden layer cannot be active";
  EXPECT_EQ(Selected(), "AC");
  std::vector<uint8_t> shown, whole;
  ASSERT_TRUE(e->WriteShownForm(&shown));
  ASSERT_TRUE(e->WriteForm(&whole));
  EXPECT_EQ(ObjectsIn(shown), 2u);
  EXPECT_EQ(ObjectsIn(whole), 3u) << "the form keeps the hidden layer's objects";
  const TbRect b = Named("B")->bounds;
  EXPECT_EQ(e->ObjectAt(TbPoint{int16_t(b.top + 5), int16_t(b.left + 5)}), nullptr) << "nor can they be clicked";
  Set('a', 2, 0);
  EXPECT_TRUE(e->Header().layers[2].active) << "the current layer stays active";
  EXPECT_EQ(Box('a', 2), 1);

  // Only the current layer is named.
  Palette()->SetVariableText(LayerVariable(0, 2).c_str(), "Buttons and a name longer than the thirty-one characters");
  Palette()->ClickObject(LayerVariable(0, 2), 0);
  EXPECT_EQ(e->Header().layers[2].name, std::string("Buttons and a name longer than the thirty-one characters").substr(0, 31));
  const std::string before = e->Header().layers[5].name;
  Palette()->SetVariableText(LayerVariable(0, 5).c_str(), "Other");
  Palette()->ClickObject(LayerVariable(0, 5), 0);
  EXPECT_EQ(e->Header().layers[5].name, before);
  EXPECT_EQ(Palette()->GetVariableText(LayerVariable(0, 5).c_str()), before) << "the field shows the name again";

  ASSERT_TRUE(DoFormMenuCommand(kFormMenuLayers));
  EXPECT_FALSE(IsLayerPaletteShown());
  EXPECT_EQ(Palette(), nullptr);
}

TEST_F(LayerPaletteTest, ClosingTheFormClosesThePalette) {
  RunWithEvents([this] {
    Open();
    ToggleLayerPalette();
    EXPECT_TRUE(IsLayerPaletteShown());
    CloseLayoutWindow();
    EXPECT_FALSE(IsLayerPaletteShown());
    EXPECT_EQ(Palette(), nullptr);
    Close();
  });
}

}  // namespace
