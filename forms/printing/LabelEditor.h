// LabelEditor: the modal dialog "Labels_Editor" in which a user lays out the program's label for a
// table's records: the label page (the editing area, the table's fields, the tool, the text settings
// and the palette) and the two sheet pages (portrait and landscape) with their page previews.
#pragma once

#include <cstdint>
#include <string>

struct DialogContext;

// Runs the editor on the table: true when the user accepted it (the label is then the one to print
// with); false when cancelled, the edits kept in the program's label.
bool RunLabelEditor(int16_t table);
// The editor's dialog while it runs, null otherwise.
DialogContext* LabelEditorDialog();

// The handlers of the dialog's objects as a user's click or entry reaches them: a name of the
// label page or of a sheet page, with the modifiers of the event. True when the object was handled.
bool LabelEditorObjectEvent(const std::string& name, bool dataChange, bool shift, bool option);
