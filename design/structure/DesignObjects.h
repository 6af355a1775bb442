// DesignObjects: the design environment's operations on project methods: a new method asked for in
// the new-method dialog (its name, its editor, its group), a method renamed under the method list's
// rules, a method opened in the method editor; each change written to the structure, which takes it
// to the server, and told to the other designers by a design notice (kind 4, methods).
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

// The new-method dialog ("ProcType"): the name trimmed and cut to 31 characters, a duplicate or an
// invalid name refused while the dialog stays open; the chosen group becomes the current group of
// new methods. False when cancelled.
bool AskNewMethod(std::string* name, bool* useMethodEditor);
// The checks of the dialog: 0 when the name may be given to a new method, else the refusal's text item.
int16_t CheckNewMethodName(std::string* name);

// A new project method: the dialog, then its entry and empty code, its item filed into the chosen
// group, the method opened. The method's number, 0 when cancelled or refused.
int16_t NewProjectMethod(bool openEditor = true);
// The same without a dialog (the name given): the number, 0 when the name is refused.
int16_t NewProjectMethodNamed(const std::string& name, bool openEditor);
// A method just added to the method list filed into its group and shown by the explorer.
void ProjectMethodListed(int16_t number);
// The method renamed: false, and the old name back in *name, when the name is empty or taken.
bool RenameProjectMethod(int16_t methodNumber, std::string* name);
// The form of the table renamed (trimmed, cut to 31 characters): false, and the old name back in *name,
// when the name is empty or another form of the table has it. A subtable's form is renamed in the
// subtable's form list, given as the last argument.
bool RenameForm(int16_t table, int16_t formNumber, std::string* name, TbHandle subtableForms = nullptr);
// The method opened in the method editor when it may be viewed; false otherwise.
bool OpenProjectMethodByIndex(int16_t methodNumber);

// A method's entry was changed elsewhere (its properties): its explorer item takes the entry's name,
// the explorer's lists are drawn again and the other clients told.
void MethodEntryChanged(int16_t methodNumber);
// A 50-byte design-change notice sent through the server to the other clients; false when there is no
// server to send it to or it refused it.
bool SendDesignChange(const uint8_t* notice);

// The windows of the previous design run reopened by number: the database method, project method,
// trigger or form method with that code number (the first found, in that order) in the method editor
// (the only editor of this program, whatever kind was asked); false when none has it or it cannot be
// viewed.
bool OpenMethodByNumber(int16_t methodNumber, int16_t editorKind);
// The form with that number, of the first table whose form list holds it and whose owner group admits
// the user, in the form editor.
bool OpenFormByNumber(int16_t formNumber);
// A new form of the table (from 1) by the form wizard, a row for each of its fields or empty: listed in
// the table's form list, filed into the current form group, told to the explorer and the other designers,
// then opened in the form editor. The form's number, 0 when nothing was made.
int16_t NewFormOfTable(int16_t table, bool withFields, bool openEditor = true);
// The table's trigger under the table's edit lock (the alert of the holder when another user has it),
// created when it has none; false when nothing opened.
bool OpenTrigger(int16_t table);
// The form's method (the form by its number in the table's form list) under the table's edit lock,
// created when it has none and create is set; false when nothing opened.
bool OpenFormMethod(int16_t table, int16_t formNumber, bool create);
// The database methods table ('DBPR' 0) read again from the structure (read) or marked to be written;
// false when the structure has none.
bool LoadDatabaseMethodTable(bool read);
