// DialogArrays: the array operations on a dialog variable by name. Each enters the dialog's context,
// reads the variable, changes it with the element operations of ArrayElements, stores it back and leaves.
// The fills build a new text array from a menu, a string list, a text list, the names of resources, or a
// tab- and return-separated text, and store it in place of the variable's old value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/DialogContexts.h"

void NewDialogStringArray(DialogContext* context, const char* name, int16_t width);
void NewDialogTextArray(DialogContext* context, const char* name);
void NewDialogLongArray(DialogContext* context, const char* name);
void NewDialogRealArray(DialogContext* context, const char* name);
void NewDialogPictureArray(DialogContext* context, const char* name);
void NewDialogDateArray(DialogContext* context, const char* name);
void NewDialogBooleanArray(DialogContext* context, const char* name);

// An index below 1 or above the count appends; else the element is replaced. A variable of another
// type is left alone: the answer is then false.
bool SetDialogArrayElementText(DialogContext* context, const char* name, int32_t index, const unsigned char* text);
bool SetDialogArrayElementLongText(DialogContext* context, const char* name, int32_t index, TbHandle text);
// As above, but 0 writes element 0: the text a combo box shows when none of its elements is chosen.
bool SetDialogArrayElementTextFromZero(DialogContext* context, const char* name, int32_t index,
                                       const unsigned char* text);
bool SetDialogArrayElementNumber(DialogContext* context, const char* name, int32_t index, int32_t number);
bool SetDialogArrayElementReal(DialogContext* context, const char* name, int32_t index, double number);
// A copy of the picture is stored.
bool SetDialogArrayElementPicture(DialogContext* context, const char* name, int32_t index, TbHandle picture);
bool SetDialogArrayElementDate(DialogContext* context, const char* name, int32_t index,
                               const LangDatePayload& date);
bool SetDialogArrayElementBoolean(DialogContext* context, const char* name, int32_t index, bool on);
// The call-back's rule for numbers, pictures, dates and Booleans: a negative index or one past the end
// appends, 0 to the count replaces (the zero element included); false for a variable of another type.
bool SetDialogArrayElementFromZero(DialogContext* context, const char* name, int32_t index, double number);
bool SetDialogArrayElementFromZero(DialogContext* context, const char* name, int32_t index, TbHandle picture);
bool SetDialogArrayElementFromZero(DialogContext* context, const char* name, int32_t index,
                                   const LangDatePayload& date);
bool SetDialogArrayElementFromZero(DialogContext* context, const char* name, int32_t index, bool on);
// Appends each 'PICT' of those numbers that the open resource files hold.
void AppendDialogPictures(DialogContext* context, const char* name, int16_t count, const int16_t* numbers);
void DeleteDialogArrayElements(DialogContext* context, const char* name, int32_t first, int32_t count);
// Sorts the array variable in place (ascending when asked).
void SortDialogArray(DialogContext* context, const char* name, bool ascending);
// The variable's element count, -1 when it is no array.
int32_t GetDialogArraySize(DialogContext* context, const char* name);
// The selected element of an array variable (a pop-up's choice; 0 is element 0), -1 when it is no
// array; a selection outside 0 to the count leaves the variable as it was.
int32_t GetDialogArraySelection(DialogContext* context, const char* name);
void SetDialogArraySelection(DialogContext* context, const char* name, int32_t element);

// kind 'MENU': the item texts of that menu (the menu bar's, else its resource); 'STR#': the strings of
// that list up to the first empty one; 'TXT#': the items of that text list. A missing menu or text list
// leaves the variable as it was.
void FillDialogArrayFromResource(DialogContext* context, const char* name, TbTypeCode kind, int16_t number);
// The non-empty names of all resources of the type in the open resource files.
void FillDialogArrayWithResourceNames(DialogContext* context, const char* name, TbTypeCode type);
// Modes of FillDialogArrayFromText.
enum : int16_t {
  kFillByLines = 0,         // one element per line
  kFillFirstColumn = 1,     // the first column of each line
  kFillColumns = 2,         // element i: column i of every line, each followed by a tab
  kFillFirstLineColumns = 3,  // the columns of the first line
};
// The variable replaced by a new text array of the texts, each cut at 255 characters.
void FillDialogArrayWithTexts(DialogContext* context, const char* name, const std::vector<std::string>& texts);
void FillDialogArrayFromText(DialogContext* context, const char* name, TbHandle text, int16_t mode);

constexpr TbTypeCode kTextListType = TbFourCC("TXT#");
