// TbDialogs: the layer's dialogs: a window whose record also holds its items (kind, local
// rectangle, text, and the highlight state of controls), read from the classic big-endian item
// list. The modal-dialog call goes through the trap table and takes its events through the
// table's event calls, so that inside a process it reads the process's own queue.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

enum : int16_t {
  kTbUserItem = 0,
  kTbHelpItem = 1,
  kTbButtonItem = 4,
  kTbCheckBoxItem = 5,
  kTbRadioItem = 6,
  kTbResourceControlItem = 7,
  kTbStaticTextItem = 8,
  kTbEditTextItem = 16,
  kTbIconItem = 32,
  kTbPictureItem = 64,
  kTbItemDisabled = 128,
};

constexpr uint8_t kTbInactiveHilite = 255;

struct TbDialogItem {
  int16_t kind;  // without the disabled bit
  uint8_t enabled;
  uint8_t hilite;  // controls: 0 active, 255 inactive
  int16_t value;   // check boxes and radio buttons: 1 marked, 0 not
  TbRect rect;     // local
  TbStr255 text;
  int16_t resourceNumber;  // icons and pictures: the number their data gives
};

struct TbDialogRecord {
  TbWindowRecord window;  // first: a dialog is its window
  int16_t itemCount;
  TbDialogItem* items;
  int16_t editField;  // item number of the edit field that takes keys, 0 = none
};

using TbDialogPtr = TbWindowPtr;
using TbModalFilterProc = bool (*)(TbDialogPtr dialog, TbEventRecord* event, int16_t* itemHit);
using TbModalDialogProc = void (*)(TbModalFilterProc filter, int16_t* itemHit);

// The alert texts: in the static texts of a dialog made afterwards, ^0 to ^3 stand for them (the
// result cut to 255 characters). A null text leaves that one as it was; all are empty at first.
void TbParamText(const unsigned char* text0, const unsigned char* text1, const unsigned char* text2,
                 const unsigned char* text3);

// Null when the item list cannot be read or the window cannot be made.
TbDialogPtr TbNewDialog(const TbRect* bounds, const unsigned char* title, bool visible, int16_t procID,
                        TbWindowPtr behind, bool goAwayFlag, int32_t refCon, TbHandle items);
// From the 'DLOG' resource of that number and its 'DITL' item list, both read in their file
// (big-endian) form. Storage is not taken: the layer keeps dialog records itself.
TbDialogPtr TbGetNewDialog(int16_t dialogID, void* storage, TbWindowPtr behind);
void TbDisposeDialog(TbDialogPtr dialog);
bool TbIsDialog(TbWindowPtr window);

bool TbIsDialogEvent(const TbEventRecord* event);
// Handles an event for a dialog; true when an enabled item was hit (Return or Enter hit item 1,
// Escape item 2). An update is drawn and answers false.
bool TbDialogSelect(const TbEventRecord* event, TbDialogPtr* dialog, int16_t* itemHit);
// Draws every item in the dialog's port (TbDialogItemDrawing); an item whose text or highlight
// changes is drawn again at once, as an edit text is when typing changes it.
void TbDrawDialog(TbDialogPtr dialog);

void TbModalDialog(TbModalFilterProc filter, int16_t* itemHit);  // through the trap table
void TbOwnModalDialog(TbModalFilterProc filter, int16_t* itemHit);

int16_t TbCountDialogItems(TbDialogPtr dialog);
bool TbGetDialogItem(TbDialogPtr dialog, int16_t item, int16_t* kind, TbRect* rect);
void TbGetDialogItemText(TbDialogPtr dialog, int16_t item, unsigned char* text);
void TbSetDialogItemText(TbDialogPtr dialog, int16_t item, const unsigned char* text);
uint8_t TbGetDialogItemHilite(TbDialogPtr dialog, int16_t item);
void TbSetDialogItemHilite(TbDialogPtr dialog, int16_t item, uint8_t hilite);
// A check box's or radio button's mark (0 for any other item); the owner sets it when clicked.
int16_t TbGetDialogItemValue(TbDialogPtr dialog, int16_t item);
void TbSetDialogItemValue(TbDialogPtr dialog, int16_t item, int16_t value);
