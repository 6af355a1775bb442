// LayoutWindow: the layout editor's window on a table's form and its tool palette. The window shows
// the form as the forms runtime draws it, with knobs on the selected objects; a press selects, moves
// or, on a knob, resizes; with a tool of the palette chosen, a drag makes an object of its kind.
// Delete removes the selection, the arrow keys move it by a pixel, Command-S and the palette's Save
// write the form into the structure, Command-Z undoes (with shift redoes) the last step. The design process hands the windows' events here.
#pragma once

#include <cstdint>
#include <memory>

#include "design/formeditor/LayoutEditor.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

// The palette's buttons, left to right, from kPaletteFirstTool: the arrow, then the object tools.
constexpr int16_t kPaletteButtonWidth = 60, kPaletteHeight = 24;
constexpr int16_t kPaletteButtons = 9;  // arrow, field, text, rectangle, line, oval, button, plug-in area, Save
constexpr int16_t kPaletteSaveButton = kPaletteButtons - 1;
// A user editing a form has one more, behind Save: Revert, to the structure's own form.
constexpr int16_t kPaletteRevertButton = kPaletteButtons;

// Opens the form of the table's form list with that resource number (the one window closes first
// what it showed, saving a changed form); false when the form cannot be read.
bool OpenLayoutWindow(int16_t table, int16_t resourceNumber);
// Shows a loaded editor under that title, its palette's corner at the origin and the window below it.
bool ShowLayoutEditor(std::unique_ptr<LayoutEditor> editor, const unsigned char* title, TbPoint origin);
void CloseLayoutWindow();
bool IsLayoutWindow(TbWindowPtr window);
// A press in either window's content, a key while the layout window is in front, an update.
void LayoutWindowEvent(const TbEventRecord& event);
// The event, when it is the layout windows' (a press on them, brought to the front and dragged by the
// title band, a key while one is in front, an update of one), handled; false for any other.
bool TakeLayoutWindowsEvent(const TbEventRecord& event);
void DrawLayoutWindow();
// The form shown again after a change made elsewhere (the properties window), with the palette.
void RefreshLayoutWindow();
// The form shown again on another page or after pages changed (the live grid of a list box let go).
void LayoutPagesChanged();
// The last editing step of the form undone (true) or redone (false), the windows shown again; false
// without a form or a step.
bool UndoLayoutEditing(bool undo);
LayoutEditor* CurrentLayoutEditor();
TbWindowPtr LayoutEditorWindow();
TbWindowPtr LayoutPaletteWindow();
