// FormEditorState: the form editor's mutable state in one record: the layout editor's window with
// its editing context, the shown form of the runtime's preview, the tool palette and the editor's
// preferences. One accessor, one reset for the test fixtures.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "design/formeditor/AlignDialog.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutGridEditing.h"
#include "design/formeditor/PropertiesChoosers.h"
#include "platform/porting/TbCursor.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/views/DesignWindowDrops.h"

class LayerPalette;
class PropertiesPanel;
class VWindow;

// The editor's preferences as read from their 'FOpt' resources (FormEditorSettings).
struct FormEditorSettingsValues {
  bool read = false;
  bool autoMagnetism = true;
  TbRGBColor markerColor{0, 0, 0};
  int16_t moveStep = 20;
  bool autoScroll = false;
  bool displayOptions[7] = {true, true, true, true, true, true, true};
  int16_t displayFilter = 1;
};

// One open form editor: its window on the form and its tools, the runtime's showing of the form in the
// window, the list box edited there as a live grid, and the window's part in drags from other windows.
struct LayoutWindowRecord {
  std::unique_ptr<LayoutEditor> editor;
  TbWindowPtr window = nullptr;   // the layout editor's window
  TbWindowPtr palette = nullptr;  // its tools
  bool paletteParked = false;     // hidden while another editor is the current one
  int16_t place = 0;              // its step aside from the others, when its form keeps no place of its own
  void* preview = nullptr;        // the runtime's showing of the form in the window
  // The selected list box edited as a live grid over the preview; it goes before the editor and window.
  std::unique_ptr<LayoutGridEditing> gridEditing;
  DesignWindowDropRecord dropRecord;
  TbRect dropOutline{0, 0, 0, 0}, dropPreview{0, 0, 0, 0};
};

struct FormEditorState {
  // Every open form editor, each form in a window of its own, in the order they opened; the current one
  // is the one last brought to the front, which the menus, the properties window and the layer palette
  // serve.
  std::vector<std::unique_ptr<LayoutWindowRecord>> layouts;
  LayoutWindowRecord* current = nullptr;
  // The cursor the layout window last set under the mouse (0 the arrow), the shape read for it and
  // the one the screen was given.
  int32_t layoutCursor = 0;
  TbCursor layoutCursorShape{};
  const TbCursor* layoutCursorShown = nullptr;
  FormEditorSettingsValues settings;
  // The colours of new objects, once the colour menu chose them with nothing selected.
  std::optional<int32_t> defaultForeColor, defaultBackColor;
  // The properties window: its window, the frame tree's root over it and the panel (both owned).
  TbWindowPtr propertiesWindow = nullptr;
  VWindow* propertiesHost = nullptr;
  PropertiesPanel* propertiesPanel = nullptr;
  bool propertiesHasKeys = false;  // the last press was in the properties window
  // The property list's themes, folded or open, kept from one window to the next.
  std::vector<uint8_t> propertyListState;
  bool propertyListStateRead = false;
  // The properties window's tabs, read once, and what the window shows: the current tab (from 0) and
  // its chooser's options (data objects by their data source, names sorted).
  std::vector<CCustomThemeList> themeLists;
  bool themeListsLoaded = false;
  size_t currentThemeList = 0;
  bool chooserWithSource = true, chooserSorted = true;
  bool themesShown = true;  // the window's themes box
  // The default object of each kind (by DefaultObjectKey), read once from the preferences.
  std::map<int32_t, std::unique_ptr<LayoutObject>> defaultObjects;
  bool defaultObjectsRead = false;
  // The layer palette while it is open (it deletes itself when it closes).
  LayerPalette* layerPalette = nullptr;
  // The align dialog's rules, kept from one use to the next.
  AlignSettings alignSettings;
};

FormEditorState& TheFormEditorState();
void ResetFormEditorState();
