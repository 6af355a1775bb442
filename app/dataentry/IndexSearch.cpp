// The window is a dialog of the porting layer built for one page at a time: turning the page makes
// the next page's dialog, the values typed on every page kept here. Tab and Return move to the next
// box of the page (the last back to the first), Enter accepts.
#include "app/dataentry/IndexSearch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/dataentry/QueryEditor.h"
#include "language/commands/CommandSupport.h"
#include "language/core/TableDescriptors.h"
#include "language/core/StructureCache.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbScreenDevices.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogItemList.h"

namespace {

constexpr int16_t kWidth = 490;
constexpr int16_t kHeight = 290;
constexpr int16_t kNoIndexItem = 4, kAcceptItem = 5, kCancelItem = 6;
constexpr int16_t kNextPageItem = 4, kPreviousPageItem = 5;
constexpr int16_t kLabelWidth = 150;
constexpr int16_t kTop = 40;
constexpr int16_t kMargin = 20;
constexpr uint8_t kTabKey = 9, kReturnKey = 13, kEnterKey = 3;
// Items of a page's dialog: accept, cancel, next, previous, the title, then a label and a box per field.
enum : int16_t { kAccept = 1, kCancel = 2, kNext = 3, kPrevious = 4, kTitle = 5, kFirstField = 6 };

// Both arrays are Pascal strings, so a zeroed text is an empty box. The text outlives each page's
// dialog: MakePage fills the box from it and Keep writes it back.
struct SearchField {
  int16_t number;
  uint8_t type;
  int16_t characters;  // the box holds this many capital W
  unsigned char name[256];
  unsigned char text[256];
};

bool Qualifies(uint8_t type) {
  switch (type) {
    case kFieldAlpha: case kFieldReal: case kFieldDate: case kFieldInteger: case kFieldLong: case kFieldTime:
    case kFieldLong8: return true;
    default: return false;
  }
}

std::vector<SearchField> IndexedFields(int16_t table) {
  std::vector<SearchField> fields;
  TbHandle d = GetTableDescriptor(table);
  // Fields are numbered from 1. Without a descriptor the list stays empty, which the caller treats
  // as a table with no indexed field.
  for (int16_t f = 1; d && f <= DescriptorFieldCount(d); ++f) {
    const uint8_t type = FieldType(d, f);
    if (!Qualifies(type) || (uint16_t(FieldWord(d, f, kFieldEntryFlags)) & kFieldFlagIndexed) == 0) continue;
    SearchField s{f, type, 10, {0}, {0}};
    // One character more than the field's length, up to 31: length 20 gives 21, length 80 gives
    // 31. It sets only the box's width on screen.
    if (type == kFieldAlpha) s.characters = int16_t(std::min<int>(FieldWord(d, f, kFieldEntryAlphaLength) + 1, 31));
    if (type == kFieldInteger) s.characters = 5;
    DescriptorFieldName(d, f, s.name);
    fields.push_back(s);
  }
  return fields;
}

void Text(int16_t list, int16_t item, unsigned char* text) { TbGetIndString(text, list, item); }

// The window's place: centred in the main screen, its top at half the spare height plus 20.
TbRect Place() {
  TbRect area{0, 0, 480, 640};
  if (TbGDHandle device = TbGetMainDevice(); device && *device) area = (*device)->gdRect;
  // A 480 by 640 screen gives top 95 + 20 = 115 and left 75.
  const int16_t top = int16_t(area.top + (area.bottom - area.top - kHeight) / 2 + 20);
  const int16_t left = int16_t(area.left + (area.right - area.left - kWidth) / 2);
  return TbRect{top, left, int16_t(top + kHeight), int16_t(left + kWidth)};
}

// Runs one modal dialog per page over a single list of fields. Run comes before Criteria, because
// typed text reaches fFields only through Keep.
class IndexSearchWindow {
 public:
  IndexSearchWindow(int16_t table, std::vector<SearchField> fields) : fTable(table), fFields(std::move(fields)) {
    TbFontInfo info{};
    TbGetFontInfo(&info);
    fRowHeight = int16_t(info.ascent + info.descent + info.leading + 15);
    // Rows of 31 give 220 / 31 = 7 per page, and 15 fields then need (15 + 6) / 7 = 3 pages. The
    // minimum of 1 keeps a very tall font from causing a division by zero in the page count.
    fPerPage = std::max<int16_t>(1, int16_t((kHeight - 70) / fRowHeight));
    fPages = int16_t((int32_t(fFields.size()) + fPerPage - 1) / fPerPage);
    fWideChar = std::max<int16_t>(1, TbStringWidth(reinterpret_cast<const unsigned char*>("\x01W")));
  }

  // Whether the values were accepted.
  bool Run() {
    for (;;) {
      TbDialogPtr dialog = MakePage();
      if (!dialog) return false;
      int16_t hit = 0;
      for (;;) {
        hit = 0;
        TbModalDialog(Keys, &hit);
        // The dialog may be gone after the modal call, so this is tested before its record is
        // touched. A hit of 0 also leaves the page, and Run then returns false.
        if (!TbIsDialog(dialog) || hit == kAccept || hit == kCancel || hit == 0) break;
        if (hit == kNext && fPage + 1 < fPages) break;
        if (hit == kPrevious && fPage > 0) break;
        // Boxes are items 7, 9, 11 and so on, each after its label, so an odd distance from 6
        // means a box.
        if (hit >= kFirstField && (hit - kFirstField) % 2 == 1) Record(dialog)->editField = hit;
      }
      if (TbIsDialog(dialog)) {
        // The text must be read before the dialog is disposed, on a page turn as much as on
        // accept.
        Keep(dialog);
        TbDisposeDialog(dialog);
      }
      if (hit == kNext) ++fPage;
      else if (hit == kPrevious) --fPage;
      else return hit == kAccept;
    }
  }

  // The criteria of the boxes that hold text, in field order, each field equal to its value.
  QueryEditorState Criteria() const {
    QueryEditorState state;
    state.table = fTable;
    for (const SearchField& f : fFields) {
      // An empty box puts no condition on its field; it does not search for an empty value.
      if (f.text[0] == 0) continue;
      AddQueryLine(state);
      SetQueryLineField(state, f.number);
      SetQueryLineOperator(state, kQueryOperatorEqual);
      unsigned char value[256];
      value[0] = uint8_t(std::min<int>(f.text[0], kQueryLineTextLimit));
      std::copy(f.text + 1, f.text + 1 + value[0], value + 1);
      SetQueryLineText(state, value);
    }
    return state;
  }

 private:
  static TbDialogRecord* Record(TbDialogPtr dialog) { return reinterpret_cast<TbDialogRecord*>(dialog); }

  // Tab and Return go to the next box of the page, the last one back to the first; Enter accepts.
  static bool Keys(TbDialogPtr dialog, TbEventRecord* event, int16_t* itemHit) {
    if (event->what != kTbKeyDown && event->what != kTbAutoKey) return false;
    const uint8_t c = uint8_t(event->message & 0xFF);
    if (c == kEnterKey) {
      *itemHit = kAccept;
      return true;
    }
    // False leaves the event to the modal dialog's own handling, so ordinary characters still
    // reach the box.
    if (c != kTabKey && c != kReturnKey) return false;
    TbDialogRecord* d = Record(dialog);
    if (d->itemCount < kFirstField + 1) return false;
    // The step of 2 skips the label. With two fields the boxes are 7 and 9; from 9 the step gives
    // 11, past the last item, so it wraps to 7.
    int16_t next = int16_t(d->editField + 2);
    if (next > d->itemCount) next = kFirstField + 1;
    d->editField = next;
    TbDrawDialog(dialog);
    *itemHit = next;  // a hit of the box now current
    return true;
  }

  TbDialogPtr MakePage() {
    const int32_t first = int32_t(fPage) * fPerPage;
    const int32_t count = std::min<int32_t>(fPerPage, int32_t(fFields.size()) - first);
    // Worst-case size: 14 fixed bytes and up to 256 of text per item, with one item to spare.
    // Seven fields reserve 2 + 20 * 270 = 5402 bytes, and the surplus is cut once the items are
    // written.
    TbHandle items = TbNewHandleClear(2 + (kFirstField + 2 * count) * (14 + 256));
    if (!items) return nullptr;
    uint8_t* at = reinterpret_cast<uint8_t*>(*items);
    // A dialog item list starts with its item count less one: two fields make 9 items, stored as
    // 8.
    PutDialogBig16(at, int16_t(kFirstField - 1 + 2 * count - 1));
    unsigned char accept[256], cancel[256], next[256], previous[256], title[256];
    Text(kIndexSearchTexts, kAcceptItem, accept);
    Text(kIndexSearchTexts, kCancelItem, cancel);
    Text(kIndexSearchPageTexts, kNextPageItem, next);
    Text(kIndexSearchPageTexts, kPreviousPageItem, previous);
    StructureTableName(fTable, title);
    const int16_t bottom = kHeight - 12;
    // Items are numbered in the order they are put, so these five must follow kAccept to kTitle,
    // or Run would act on the wrong button.
    PutDialogItem(at, kTbButtonItem, TbRect{int16_t(bottom - 20), kWidth - 90, bottom, kWidth - 12}, accept);
    PutDialogItem(at, kTbButtonItem, TbRect{int16_t(bottom - 20), kWidth - 176, bottom, kWidth - 98}, cancel);
    PutDialogItem(at, kTbButtonItem, TbRect{int16_t(bottom - 20), 100, bottom, 178}, next);
    PutDialogItem(at, kTbButtonItem, TbRect{int16_t(bottom - 20), 12, bottom, 90}, previous);
    PutDialogItem(at, kTbStaticTextItem | kTbItemDisabled, TbRect{8, kMargin, 32, kWidth - kMargin}, title);
    for (int32_t i = 0; i < count; ++i) {
      const SearchField& f = fFields[size_t(first + i)];
      const int16_t top = int16_t(kTop + fRowHeight * i);
      // With a W of 10, a box of 5 ends at 20 + 150 + 50 = 220; one of 31 would reach 480 and is
      // held at 470.
      const int16_t right = int16_t(std::min<int32_t>(kMargin + kLabelWidth + fWideChar * f.characters, kWidth - kMargin));
      PutDialogItem(at, kTbStaticTextItem | kTbItemDisabled, TbRect{top, kMargin, int16_t(top + 16), kMargin + kLabelWidth - 8},
                    f.name);
      PutDialogItem(at, kTbEditTextItem, TbRect{top, kMargin + kLabelWidth, int16_t(top + 18), right}, f.text);
    }
    TbSetHandleSize(items, int32_t(at - reinterpret_cast<uint8_t*>(*items)));
    const TbRect bounds = Place();
    TbDialogPtr dialog = TbNewDialog(&bounds, title, true, 1, kTbInFrontOfAll, false, 0, items);
    TbDisposeHandle(items);
    if (!dialog) return nullptr;
    if (fPage + 1 >= fPages) TbSetDialogItemHilite(dialog, kNext, kTbInactiveHilite);
    if (fPage == 0) TbSetDialogItemHilite(dialog, kPrevious, kTbInactiveHilite);
    return dialog;
  }

  // What the page's boxes hold, kept with their fields.
  void Keep(TbDialogPtr dialog) {
    // These bounds must match MakePage's, or text would be stored under another field. Run
    // therefore changes fPage only after Keep.
    const int32_t first = int32_t(fPage) * fPerPage;
    const int32_t count = std::min<int32_t>(fPerPage, int32_t(fFields.size()) - first);
    for (int32_t i = 0; i < count; ++i)
      TbGetDialogItemText(dialog, int16_t(kFirstField + 2 * i + 1), fFields[size_t(first + i)].text);
  }

  int16_t fTable;
  std::vector<SearchField> fFields;
  int16_t fRowHeight = 31;
  int16_t fPerPage = 1;
  int16_t fPages = 1;
  int16_t fPage = 0;
  int16_t fWideChar = 10;
};

}  // namespace

int16_t SearchByIndexedFields(int16_t table) {
  // Cleared first, so that each early return below leaves OK at 0.
  SetOK(false);
  std::vector<SearchField> fields = IndexedFields(table);
  if (fields.empty()) {
    unsigned char message[256];
    Text(kIndexSearchTexts, kNoIndexItem, message);
    ShowAttentionAlert(message);
    return 0;
  }
  if (!AlertsAllowed()) return -1;
  IndexSearchWindow window(table, std::move(fields));
  if (!window.Run()) return 0;
  QueryEditorState state = window.Criteria();
  // Accepting with all boxes empty gives no criteria, so no query is run.
  if (state.lines.empty()) return 0;
  int16_t error = 0;
  const bool found = PerformQuery(state, &error) >= 0;
  SetOK(found);
  return found ? 1 : 0;
}
