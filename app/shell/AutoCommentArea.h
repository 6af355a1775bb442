// AutoCommentArea: the database properties' "vAutoComment", the comment pane that edits the template
// stamped into new methods' comments ('IHHE' -2 of the structure). The pane holds the template's
// edit lock while the dialog is open; accepted, the dialog saves the text, else it is let go.
#pragma once

struct DialogContext;

// Before the dialog opens, so that its form starts the pane with the template.
void BindAutoCommentArea(DialogContext* context);
// The pane is a view of the window over the form: shown only with its page, so that it never takes
// the clicks of another page's objects.
void ShowAutoCommentArea(bool shown);
// The text written back when it was changed and this user holds it; false when nothing was written.
bool SaveAutoComment();
// After the dialog closed: nothing of the pane is left.
void ForgetAutoCommentArea();
