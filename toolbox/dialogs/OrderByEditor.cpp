// OrderByEditor: a modal dialog of the porting layer built from an item list made here. Each hit
// of an item changes the criteria being edited, which the dialog's criteria text shows; only OK
// hands them back.
#include "toolbox/dialogs/OrderByEditor.h"

#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/dialogs/ADialOrderBy.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogItemList.h"

namespace {

// Rectangles here run top, left, bottom, right, so an item must stay below 220 in its first and
// third numbers and below 420 in the others.
constexpr int16_t kWidth = 420;
constexpr int16_t kHeight = 220;
constexpr uint8_t kReturnKey = 13;

// The order of the puts gives the items their numbers: OK first as 1, the criteria text last as 7,
// matching the enum in the header. An item inserted in between would shift every later number.
TbHandle ItemList() {
  static const unsigned char kEmpty[] = "";
  // Room for the 2-byte count and eight items of 14 fixed bytes and 256 of text, 2162 bytes in
  // all; the seven put below fit whatever their text.
  TbHandle items = TbNewHandleClear(2 + 8 * (14 + 256));
  if (!items) return nullptr;
  uint8_t* at = reinterpret_cast<uint8_t*>(*items);
  // The list begins with the number of items less one, so seven items are stored as 6.
  PutDialogBig16(at, 7 - 1);
  PutDialogItem(at, kTbButtonItem, TbRect{185, 330, 205, 400}, reinterpret_cast<const unsigned char*>("\x02OK"));
  PutDialogItem(at, kTbButtonItem, TbRect{185, 245, 205, 315}, reinterpret_cast<const unsigned char*>("\x06" "Cancel"));
  PutDialogItem(at, kTbButtonItem, TbRect{50, 290, 70, 400}, reinterpret_cast<const unsigned char*>("\x09" "Ascending"));
  PutDialogItem(at, kTbButtonItem, TbRect{80, 290, 100, 400}, reinterpret_cast<const unsigned char*>("\x0A" "Descending"));
  PutDialogItem(at, kTbButtonItem, TbRect{110, 290, 130, 400}, reinterpret_cast<const unsigned char*>("\x06" "Remove"));
  PutDialogItem(at, kTbEditTextItem, TbRect{20, 20, 36, 270}, kEmpty);
  PutDialogItem(at, kTbStaticTextItem | kTbItemDisabled, TbRect{50, 20, 175, 270}, kEmpty);
  // Each put moves at past what it wrote, so its distance from the start is the size in use.
  TbSetHandleSize(items, int32_t(at - reinterpret_cast<uint8_t*>(*items)));
  return items;
}

// This dialog offers what the engine's sort takes: every type but pictures, subtables and blobs.
bool TypedHere(uint8_t type) { return type != 3 && type != 7 && type != 30 && type != 255; }

// Folds only A to Z; accented Mac Roman letters must match exactly.
unsigned char Lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

// The field named by the text: the one of that name, else the first whose name begins with it.
const OrderByField* FindField(const OrderByContext& context, const unsigned char* text) {
  // An empty text would count as the beginning of every name and pick the first field.
  if (text[0] == 0) return nullptr;
  const OrderByField* begins = nullptr;
  for (const OrderByField& f : context.fields) {
    // A name shorter than the text cannot begin with it, and skipping it here keeps the comparison
    // inside the name.
    if (f.name[0] < text[0] || !TypedHere(f.type)) continue;
    bool same = true;
    for (int i = 1; i <= text[0] && same; ++i) same = Lower(f.name[i]) == Lower(text[i]);
    if (!same) continue;
    // An exact name wins even after an earlier partial match: with fields "Name2" and "Name",
    // typing "name" returns the second.
    if (f.name[0] == text[0]) return &f;
    if (!begins) begins = &f;
  }
  return begins;
}

// The first byte of text is its length and grows with each character; part is bare characters
// without a length. At 255 the rest is dropped, since the length byte can count no further.
void Append(unsigned char* text, const unsigned char* part, int length) {
  for (int i = 0; i < length && text[0] < 255; ++i) text[++text[0]] = part[i];
}

// "Name ascending; City descending", cut at 255 characters.
void DescribeLines(const OrderByContext& context, const std::vector<OrderByLine>& lines, unsigned char* text) {
  static const unsigned char kFormula[] = "(formula)";
  static const unsigned char kAscending[] = " ascending";
  static const unsigned char kDescending[] = " descending";
  static const unsigned char kSeparator[] = "; ";
  text[0] = 0;
  for (size_t n = 0; n < lines.size(); ++n) {
    const OrderByLine& line = lines[n];
    if (n > 0) Append(text, kSeparator, 2);
    const OrderByField* named = nullptr;
    if (line.isField)
      for (const OrderByField& f : context.fields)
        if (f.field == line.field && f.table == line.table) named = &f;
    // A field that is not among the context's fields is described as "(formula)" too.
    if (named) {
      Append(text, named->name + 1, named->name[0]);
    } else {
      // sizeof counts the literal's closing zero, which must not get into the text.
      Append(text, kFormula, int(sizeof kFormula - 1));
    }
    if (line.ascending) {
      Append(text, kAscending, int(sizeof kAscending - 1));
    } else {
      Append(text, kDescending, int(sizeof kDescending - 1));
    }
  }
}

// Return with a field name typed adds it; on an empty name it is OK, as in any dialog.
bool ReturnAddsTheTypedField(TbDialogPtr dialog, TbEventRecord* event, int16_t* itemHit) {
  // Answering false leaves the event to TbModalDialog's own handling; a held Return, arriving as
  // auto-key, is treated like a pressed one.
  if (event->what != kTbKeyDown && event->what != kTbAutoKey) return false;
  if (uint8_t(event->message & 0xFF) != kReturnKey) return false;
  unsigned char typed[256] = {0};
  TbGetDialogItemText(dialog, kOrderByFieldName, typed);
  if (typed[0] == 0) return false;
  *itemHit = kOrderByAddAscending;
  return true;
}

}  // namespace

// Not the same set as TypedHere: 2 and 10 are refused here but accepted by FindField, while 255 is
// refused only there.
bool IsUnsortableFieldType(uint8_t type) {
  return type == 2 || type == 3 || type == 7 || type == 10 || type == 30;
}

// RunOrderByDialog goes first, and its answer is final when it gives one; an empty optional leads
// to the dialog built here. False also stands for a dialog that could not be made.
bool RunOrderByEditor(OrderByContext& context) {
  if (!AlertsAllowed()) return false;
  if (const std::optional<bool> answer = RunOrderByDialog(context)) return *answer;
  TbHandle items = ItemList();
  if (!items) return false;
  const TbRect bounds{60, 60, int16_t(60 + kHeight), int16_t(60 + kWidth)};
  TbDialogPtr dialog = TbNewDialog(&bounds, reinterpret_cast<const unsigned char*>("\x08Order by"), true, 1,
                                   kTbInFrontOfAll, false, 0, items);
  // Released before the null check, so that a failed creation does not leak the list.
  TbDisposeHandle(items);
  if (!dialog) return false;
  // Editing works on a copy, which is what lets a cancel leave context.lines alone. Formula
  // handles are copied as pointers, so removing a line here does not dispose its formula.
  std::vector<OrderByLine> lines = context.lines;
  unsigned char text[256];
  DescribeLines(context, lines, text);
  TbSetDialogItemText(dialog, kOrderByCriteria, text);
  bool accepted = false;
  for (;;) {
    int16_t hit = 0;
    TbModalDialog(ReturnAddsTheTypedField, &hit);
    // The dialog may be gone after the modal call; accepted is still false then, and the second
    // check below avoids disposing it again.
    if (!TbIsDialog(dialog)) break;
    // hit is reset to 0 each round, so a modal call that reports no item ends the loop as a cancel
    // instead of spinning.
    if (hit == kOrderByOk || hit == kOrderByCancel || hit == 0) {
      accepted = hit == kOrderByOk;
      break;
    }
    if (hit == kOrderByAddAscending || hit == kOrderByAddDescending) {
      unsigned char typed[256] = {0};
      TbGetDialogItemText(dialog, kOrderByFieldName, typed);
      const OrderByField* field = FindField(context, typed);
      if (!field) {
        // The typed text stays in the field to be corrected, because continue skips the clearing
        // below.
        TbSysBeep(1);
        continue;
      }
      // The values follow OrderByLine's order: ascending, isField, field number, then table
      // number.
      lines.push_back(OrderByLine{uint8_t(hit == kOrderByAddAscending ? 1 : 0), 1, field->field, field->table,
                                  nullptr});
      const unsigned char empty[1] = {0};
      TbSetDialogItemText(dialog, kOrderByFieldName, empty);
    } else if (hit == kOrderByRemoveLast && !lines.empty()) {
      lines.pop_back();
    } else {
      // Reached by hits in the entry field and by Remove with no lines left; the criteria text
      // needs no redrawing.
      continue;
    }
    DescribeLines(context, lines, text);
    TbSetDialogItemText(dialog, kOrderByCriteria, text);
  }
  if (TbIsDialog(dialog)) TbDisposeDialog(dialog);
  if (accepted) context.lines = lines;
  return accepted;
}
