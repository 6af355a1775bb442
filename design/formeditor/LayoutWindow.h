// LayoutWindow: the layout editor's window on a table's form and its tool palette. The window shows
// the form as the forms runtime draws it, with knobs on the selected objects; a press selects, moves
// or, on a knob, resizes; with a tool of the palette chosen, a drag makes an object of its kind.
// Delete removes the selection, the arrow keys move it by a pixel, Command-S and the palette's Save
// write the form into the structure, Command-Z undoes (with shift redoes) the last step. Each open form
// has a window and palette of its own; the selection dragged onto another editor's form is copied there.
// The design process hands the windows' events here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

// The palette's buttons, left to right, from kPaletteFirstTool: the arrow, then the object tools.
constexpr int16_t kPaletteButtonWidth = 60, kPaletteHeight = 24;
// arrow, field, text, rectangle, line, oval, button, plug-in area, Save, Display, the zoom tool, the zoom
constexpr int16_t kPaletteButtons = 12;
constexpr int16_t kPaletteSaveButton = 8;
// The display options' pop-up (the window's "fe_display"): what the form's view shows.
constexpr int16_t kPaletteDisplayButton = 9;
// The zoom tool, and the zoom pop-up ("tZoom"), which shows the view's factor.
constexpr int16_t kPaletteZoomToolButton = 10, kPaletteZoomButton = 11;
// A user editing a form has one more, behind them: Revert, to the structure's own form.
constexpr int16_t kPaletteRevertButton = kPaletteButtons;

// Opens the form of the table's form list with that resource number in a window of its own beside the
// other form editors; a form already open brings its window to the front. False when the form cannot
// be read.
bool OpenLayoutWindow(int16_t table, int16_t resourceNumber);
// Shows a loaded editor under that title, its palette's corner at the origin and the window below it;
// it becomes the current editor.
bool ShowLayoutEditor(std::unique_ptr<LayoutEditor> editor, const unsigned char* title, TbPoint origin);
// Closing an editor saves its form when it changed. The current editor's window, the editor whose
// window or palette that is (false for any other window), every editor, the editor of that form.
void CloseLayoutWindow();
bool CloseLayoutWindowOf(TbWindowPtr window);
void CloseAllLayoutWindows();
bool CloseFormLayoutWindow(int16_t resourceNumber);
// The window of the editor open on that form; null when none is.
TbWindowPtr LayoutWindowOfForm(int16_t resourceNumber);
// The editor whose layout window that is (not its palette); null for any other window.
LayoutEditor* LayoutEditorOfWindow(TbWindowPtr window);
std::vector<LayoutEditor*> OpenLayoutEditors();
// The editor of that window or palette made the current one, which the menus, the properties window
// and the layer palette serve; false for any other window.
bool MakeLayoutWindowCurrent(TbWindowPtr window);
bool IsLayoutWindow(TbWindowPtr window);
// A press in either window's content, a key while the layout window is in front, an update.
void LayoutWindowEvent(const TbEventRecord& event);
// The event, when it is the layout windows' (a press on them, brought to the front and dragged by the
// title band, a key while one is in front, an update of one), handled; false for any other.
bool TakeLayoutWindowsEvent(const TbEventRecord& event);
void DrawLayoutWindow();
// The form shown again after a change made elsewhere (the properties window), with the palette: the
// current editor's, or the editor's of that window.
void RefreshLayoutWindow();
void RefreshLayoutWindowOf(TbWindowPtr window);
// The form shown again on another page or after pages changed (the live grid of a list box let go).
void LayoutPagesChanged();
// The current editor's last editing step undone (true) or redone (false), the windows shown again; false
// without a form or a step.
bool UndoLayoutEditing(bool undo);
// The current editor, its window and its palette; null while no form editor is open.
LayoutEditor* CurrentLayoutEditor();
TbWindowPtr LayoutEditorWindow();
TbWindowPtr LayoutPaletteWindow();
