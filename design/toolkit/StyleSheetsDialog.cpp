// StyleSheetsDialog: the list's items carry their entry's table index as reference, so a rename in
// place reaches the entry at acceptance and a deletion renumbers the items after it.
#include "design/toolkit/StyleSheetsDialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "design/toolkit/DesignToolkitState.h"
#include "design/toolkit/StyleSheetTable.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// The trailing number in an object's name, not the resource or array it uses, decides which case
// of Event it reaches, so objects of this form cannot be renamed freely.
constexpr char kForm[] = "Styles";
constexpr int16_t kInUseTexts = 301, kStyleInUseText = 11;
constexpr int16_t kMacFontNames = 805, kWindowsSpecialFonts = 808;
constexpr int16_t kFaceNames = 51, kSizeTexts = 134, kNewStyleTexts = 163;
constexpr int16_t kRevertText = 1, kNewStyleName = 2;
constexpr int32_t kSizes[] = {6, 8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 36};
// Indexed by pop-up item less one, in the order of the names Fill gives tPlatform17; the two lists
// must change together. Item 2, "Mac OSX", is platform code 3.
constexpr int16_t kPlatformOfItem[] = {kStylePlatformMacOld, kStylePlatformMacX, kStylePlatformWindows,
                                       kStylePlatformWindowsXP};
// The four blocks the summary arrays show, in their order.
constexpr int16_t kSummaryBlocks[] = {4, 3, 2, 1};
constexpr int kFaceBits = 5;
constexpr int16_t kDialogWindowType = 5;

bool IsWindows(int16_t platform) { return platform == kStylePlatformWindows || platform == kStylePlatformWindowsXP; }

std::string Text(int16_t list, int16_t index) { return TbIndText(list, index); }

// Reads texts from 1 until the first empty one, so a gap in the list hides whatever follows it;
// 255 texts at most.
std::vector<std::string> AllTexts(int16_t list) {
  std::vector<std::string> texts;
  for (int16_t n = 1; n < 256; ++n) {
    std::string t = Text(list, n);
    if (t.empty()) break;
    texts.push_back(std::move(t));
  }
  return texts;
}

std::string PascalText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// The buffer needs limit + 1 bytes, and limit may not pass 255, the most a length byte can tell.
// Longer text is cut.
void ToPascal(const std::string& text, unsigned char* out, size_t limit) {
  out[0] = uint8_t(std::min(text.size(), limit));
  std::memcpy(out + 1, text.data(), out[0]);
}

// Copies the two bytes instead of casting the pointer, so the field needs no alignment.
int16_t Word(const uint8_t* at) {
  int16_t w;
  std::memcpy(&w, at, 2);
  return w;
}
void PutWord(uint8_t* at, int16_t w) { std::memcpy(at, &w, 2); }

// The state of one editing session. Changes go straight into table, while undo holds its bytes
// from before the dialog. The pop-ups and check boxes hold the values of one block only, that of
// current() and platform(), until StoreEditors writes them back; names stay in the list items
// until Accept. When busy is set the table is held elsewhere and the editors only show it. counter
// is the last style number given out.
struct Editor {
  DialogContext* c = nullptr;
  TbHandle table = nullptr;
  TbHandle undo = nullptr;
  HierList* list = nullptr;
  bool busy = false;
  int32_t counter = -1;
  std::vector<std::string> fonts;  // the font pop-up's elements
  std::vector<std::string> sizes;  // the size pop-up's

  // Both selections live in the shared toolkit state and are returned by reference. The platform
  // therefore carries over to the next opening, while Fill sets the style anew.
  int32_t& current() { return TheDesignToolkitState().currentStyle; }
  int16_t& platform() { return TheDesignToolkitState().currentStylePlatform; }

  void SetList() { SetDialogVariableLong(c, "tStyles4", int32_t(HierListReference(list))); }

  // Falls back to index 0 when nothing is selected or the reference lies outside the table; an
  // empty table has no entry there either, so callers still test for null.
  int32_t SelectedIndex() {
    HierItem chosen = GetHierListSelectedItem(list);
    const int32_t index = chosen ? GetHierListItemReference(chosen) : 0;
    return StyleEntry(table, index) ? index : 0;
  }

  bool CurrentEditable() {
    const uint8_t* entry = StyleEntry(table, current());
    return !busy && entry && IsStyleEditable(Word(entry + kStyleNumberAt));
  }

  // For Windows the two special names must stay at places 1 and 2, because StoreEditors recognises
  // them by position. ShowStyle may add further names at the end, which leaves those places alone.
  void FillFonts() {
    fonts.clear();
    if (IsWindows(platform())) {
      fonts = {Text(kWindowsSpecialFonts, 1), Text(kWindowsSpecialFonts, 2)};
      for (int16_t i = 1; i <= TbCountFonts(); ++i) {
        unsigned char name[256] = {0};
        TbGetIndexedFontName(i, name);
        if (name[0] != 0) fonts.push_back(PascalText(name));
      }
    } else {
      fonts = AllTexts(kMacFontNames);
    }
    FillDialogArrayWithTexts(c, "tFont9", fonts);
  }

  // A block's font as the editors show it: a marker as its special name.
  std::string ShownFont(const uint8_t* block, int16_t blockPlatform) {
    const int16_t special = IsWindows(blockPlatform) ? kMacFontNames : kWindowsSpecialFonts;
    if (block[0] == kSpecialFontOne) return Text(special, 1);
    if (block[0] == kSpecialFontTwo) return Text(special, 2);
    return StyleBlockFontName(block);
  }

  // Shows the stored entry, overwriting whatever the editors hold, so unsaved values must go
  // through StoreEditors first. The summary arrays get four blocks, the editors only the block of
  // platform().
  void ShowStyle() {
    uint8_t* entry = StyleEntry(table, current());
    if (!entry) return;
    HandleStateSaver lock(table);
    for (int n = 0; n < 4; ++n) {
      const uint8_t* block = StyleBlock(entry, kSummaryBlocks[n]);
      unsigned char text[256];
      ToPascal(ShownFont(block, kSummaryBlocks[n]), text, 255);
      SetDialogArrayElementText(c, "tFont", n + 1, text);
      ToPascal(std::to_string(block[kBlockSizeAt]), text, 255);
      SetDialogArrayElementText(c, "tSize", n + 1, text);
      SetDialogArrayElementNumber(c, "tFace", n + 1, block[kBlockFaceAt]);
    }
    const uint8_t* block = StyleBlock(entry, platform());
    const std::string font = ShownFont(block, platform());
    auto found = std::find(fonts.begin(), fonts.end(), font);
    // A font the pop-up lacks, such as one not installed here, is added; otherwise the selection
    // would be 0 and the name would not show. The push may move the vector's elements, so the
    // iterator is taken again.
    if (found == fonts.end() && !font.empty()) {
      fonts.push_back(font);
      FillDialogArrayWithTexts(c, "tFont9", fonts);
      found = fonts.end() - 1;
    }
    SetDialogArraySelection(c, "tFont9", found == fonts.end() ? 0 : int32_t(found - fonts.begin()) + 1);
    ShowSize(block[kBlockSizeAt]);
    ShowFace(block[kBlockFaceAt]);
  }

  // Compares by the digits of each text, not the text itself, since added entries carry a suffix.
  // With the starting list, size 13 finds no match and becomes the thirteenth element.
  void ShowSize(int32_t size) {
    for (size_t n = 0; n < sizes.size(); ++n)
      if (DigitsOf(sizes[n]) == size) {
        SetDialogArraySelection(c, "tSize10", int32_t(n) + 1);
        return;
      }
    // A size the list lacks is added so that it shows.
    sizes.push_back(std::to_string(size) + Text(kSizeTexts, 3));
    FillDialogArrayWithTexts(c, "tSize10", sizes);
    SetDialogArraySelection(c, "tSize10", int32_t(sizes.size()));
  }

  // Bit n of the face belongs to check box 12 + n, and box 11 is on only for face 0. Face 5 has
  // bits 0 and 2, so boxes 12 and 14 are checked.
  void ShowFace(int32_t face) {
    SetDialogVariableLong(c, "vCurFace", face);
    SetDialogVariableLong(c, "cbFace11", face == 0);
    for (int bit = 0; bit < kFaceBits; ++bit)
      SetDialogVariableLong(c, ("cbFace" + std::to_string(12 + bit)).c_str(), (face >> bit) & 1);
  }

  // The face kept from the check boxes, as the form keeps it: plain clears the others.
  void FaceClicked(int number) {
    // vCurFace, not the boxes, is the source of the value. With face 1, a click on box 14 flips
    // bit 2 and gives 5; a second click gives 1 again.
    int32_t face = GetDialogVariableLong(c, "vCurFace");
    if (number == 11) face = 0;
    else face ^= 1 << (number - 12);
    ShowFace(face);
  }

  // Gathers all digits of the text and gives 0 when there are none. Digits are no longer taken
  // once the number reaches 1000, so the result stays below 10000 and cannot overflow.
  static int32_t DigitsOf(const std::string& text) {
    int32_t n = 0;
    for (char ch : text)
      if (std::isdigit(static_cast<unsigned char>(ch)) && n < 1000) n = n * 10 + (ch - '0');
    return n;
  }

  // Writes the pop-ups and check boxes to the block they were filled from. It has to run before
  // current() or platform() changes, or the values would land in another style or platform. A
  // style that may not be edited is left untouched.
  void StoreEditors() {
    if (!CurrentEditable()) return;
    uint8_t* entry = StyleEntry(table, current());
    HandleStateSaver lock(table);
    uint8_t* block = StyleBlock(entry, platform());
    // A selection of 0, or one past the list, keeps the block's font as it is.
    const int32_t chosen = GetDialogArraySelection(c, "tFont9");
    if (chosen >= 1 && chosen <= int32_t(fonts.size())) {
      const std::string& name = fonts[size_t(chosen - 1)];
      const int16_t special = IsWindows(platform()) ? kMacFontNames : kWindowsSpecialFonts;
      if (IsWindows(platform()) && chosen <= 2) {
        // The marker takes the place of the name's length byte, so it is written after the name
        // has been emptied; the other order would lose it.
        SetStyleBlockFontName(block, {});
        block[0] = chosen == 1 ? kSpecialFontOne : kSpecialFontTwo;
      } else if (name == Text(special, 1)) {
        SetStyleBlockFontName(block, {});
        block[0] = kSpecialFontOne;
      } else {
        SetStyleBlockFontName(block, name);
      }
    }
    const int32_t size = GetDialogArraySelection(c, "tSize10");
    if (size >= 1 && size <= int32_t(sizes.size()))
      block[kBlockSizeAt] = uint8_t(std::min(DigitsOf(sizes[size_t(size - 1)]), 255));
    // The size above is held to 255 because the block keeps it in one byte: a text reading 300 is
    // stored as 255. The face is a byte as well.
    block[kBlockFaceAt] = uint8_t(GetDialogVariableLong(c, "vCurFace"));
  }

  void UpdateEnabled() {
    const int32_t listed = CountHierListItems(list);
    const bool editable = CurrentEditable();
    // One listed style must always remain, so deletion needs at least two; DeleteStyle tests the
    // same rule itself.
    EnableDialogObject(c, "bDel6", listed > 1 && editable);
    EnableDialogObject(c, "bDup7", listed >= 1 && !busy);
    EnableDialogObject(c, "bNew5", !busy);
    EnableDialogObject(c, "bRevert3", !busy);
    for (const char* name : {"tPlatform17", "tFont9", "tSize10", "cbFace11", "cbFace12", "cbFace13", "cbFace14",
                             "cbFace15", "cbFace16"})
      EnableDialogObject(c, name, editable);
  }

  void AddStyle(bool duplicate) {
    if (busy) return;
    const int32_t from = current();
    std::string name;
    if (duplicate) {
      HierItem chosen = GetHierListSelectedItem(list);
      // The name comes from the list item, not the entry, because a rename in place does not reach
      // the entry before Accept.
      unsigned char text[256] = {0};
      if (chosen) GetHierListItemText(chosen, text);
      name = PascalText(text);
    }
    // Growing a handle may move its data, so entry pointers are taken only after this call. The
    // new entry is the last one, and the indexes the list items carry stay valid.
    if (!AppendStyleEntries(table, 1)) return;
    const int32_t index = StyleEntryCount(table) - 1;
    HandleStateSaver lock(table);
    uint8_t* entry = StyleEntry(table, index);
    if (duplicate) {
      if (const uint8_t* source = StyleEntry(table, from)) std::memcpy(entry, source, kStyleEntrySize);
    } else {
      name = Text(kNewStyleTexts, kNewStyleName);
      // The model is copied only when it holds a whole entry's bytes; otherwise the appended entry
      // stays empty apart from its block count, name and number.
      if (TbHandle model = TbGetResource(kOlderStyleTableType, kDefaultStyleId);
          model && *model && TbGetHandleSize(model) >= kStyleEntrySize)
        std::memcpy(entry, *model, kStyleEntrySize);
      PutWord(entry + kStyleBlockCountAt, kStyleBlocks);
    }
    SetStyleEntryName(entry, name);
    // The number is written after the copy, which brought the source's own number along and would
    // leave two styles with one number. After a highest number of 7 the new style gets 8.
    counter = counter == -2 ? 0 : counter + 1;
    PutWord(entry + kStyleNumberAt, int16_t(counter));
    current() = index;
    unsigned char text[kStyleNameRoom];
    ToPascal(StyleEntryName(entry), text, kStyleNameRoom - 1);
    HierItem item = AppendHierListTopItem(list, text, 0);
    if (item) {
      SetHierListItemReference(item, index);
      // Lets the new item be renamed in place.
      reinterpret_cast<HierListItem*>(*item)->enterable = 1;
      RebuildHierListLines(list);
      SelectHierListItem(list, item, false, nullptr);
    }
    SetList();
  }

  void DeleteStyle() {
    if (!CurrentEditable() || CountHierListItems(list) <= 1) return;
    // The entry goes first, then its item, then the references above it drop by one. Deleting
    // index 2 of five leaves references 0, 1, 3 and 4, which become 0, 1, 2 and 3. Renumbering
    // before the item is found would give two items the reference 2.
    const int32_t index = current();
    DeleteStyleEntries(table, index, 1);
    HierItem gone = nullptr;
    for (HierItem item = list->firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next)
      if (GetHierListItemReference(item) == index) gone = item;
    // Deleted after the walk, since the walk reads the next item from the one it stands on.
    if (gone) DeleteHierListItem(list, gone);
    for (HierItem item = list->firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next)
      if (const int32_t ref = GetHierListItemReference(item); ref > index) SetHierListItemReference(item, ref - 1);
    RebuildHierListLines(list);
    HierItem chosen = GetHierListSelectedItem(list);
    if (!chosen && list->firstItem) {
      chosen = list->firstItem;
      SelectHierListItem(list, chosen, false, nullptr);
    }
    current() = chosen ? GetHierListItemReference(chosen) : 0;
    SetList();
  }

  void Revert() {
    if (busy || !undo) return;
    unsigned char message[256];
    ToPascal(Text(kNewStyleTexts, kRevertText), message, 255);
    if (!ShowConfirmDialog(DialogWindow(c), message)) return;
    // The list is rebuilt after the bytes are back, because its names and references describe the
    // edited table. counter is not set back, so numbers given before the revert are not given
    // again. The undo copy stays for a later revert or cancel.
    RestoreUndo();
    FillStyleList(list, true);
    RebuildHierListLines(list);
    if (list->firstItem) SelectHierListItem(list, list->firstItem, false, nullptr);
    SetList();
    current() = SelectedIndex();
    ShowStyle();
  }

  void RestoreUndo() {
    const int32_t size = TbGetHandleSize(undo);
    // Styles added or deleted since the copy change the size, so it is set first: with one style
    // added to three, 1508 bytes go back to 1132. If the handle did not take the size, nothing is
    // copied, which avoids writing past its end.
    TbSetHandleSize(table, size);
    if (TbGetHandleSize(table) != size) return;
    std::memcpy(*table, *undo, size_t(size));
  }

  void Accept() {
    // The names edited in place go to their entries.
    HandleStateSaver lock(table);
    for (HierItem item = list->firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
      uint8_t* entry = StyleEntry(table, GetHierListItemReference(item));
      if (!entry) continue;
      unsigned char text[256] = {0};
      GetHierListItemText(item, text);
      SetStyleEntryName(entry, PascalText(text));
      PutWord(entry + kStyleBlockCountAt, kStyleBlocks);
    }
    // Cuts off any bytes behind the last counted entry; three entries leave 4 + 3 * 376 = 1132.
    TbSetHandleSize(table, kStyleTableHead + StyleEntryCount(table) * kStyleEntrySize);
    // The word at offset 2 carries the counter only while the file is written, and gets the entry
    // size back right after. The order of these four calls matters: the update must see the
    // counter, and the table in memory must not keep it.
    PutWord(reinterpret_cast<uint8_t*>(*table) + 2, int16_t(counter));
    ChangedPseudoResource(table);
    UpdatePseudoResFile(CurPseudoResFile());
    PutWord(reinterpret_cast<uint8_t*>(*table) + 2, int16_t(kStyleEntrySize));
    // The editors store fonts by name only, so the font numbers have to be worked out again before
    // the windows are redrawn with the changed styles.
    ResolveStyleFontNumbers(table);
    for (TbWindowPtr w = TbFrontWindow(); w; w = TbGetNextWindow(w)) TbInvalWindowRect(w, nullptr);
  }

  void Event(int number) {
    switch (number) {
      case 1: StoreEditors(); break;
      case 3: Revert(); break;
      case 4:
        StoreEditors();
        // The editors still belong to the old style when the list selection changes, hence the
        // store before current() moves.
        current() = SelectedIndex();
        ShowStyle();
        break;
      case 5:
      case 7:
        StoreEditors();
        AddStyle(number == 7);
        ShowStyle();
        break;
      case 6:
        // No store comes first, as the editors' values belong to the entry being removed.
        DeleteStyle();
        ShowStyle();
        break;
      case 11: case 12: case 13: case 14: case 15: case 16: FaceClicked(number); break;
      case 17: {
        StoreEditors();
        platform() = StylePlatformOfItem(GetDialogArraySelection(c, "tPlatform17"));
        SetDialogVariableLong(c, "vCurPlatform", StylePlatformItem(platform()));
        // The font list depends on the platform and ShowStyle searches it, so it is refilled
        // between the two.
        FillFonts();
        ShowStyle();
        break;
      }
      default: break;
    }
    if (number != 0) UpdateEnabled();
  }

  void Fill() {
    list = new HierList();
    InitHierList(list, false, kStyleNameRoom - 1);
    list->editable = !busy;
    FillStyleList(list, true);
    RebuildHierListLines(list);
    if (list->firstItem) SelectHierListItem(list, list->firstItem, false, nullptr);
    // The first item need not stand for entry 0: styles that are not listed have no item, so its
    // reference is read.
    current() = list->firstItem ? GetHierListItemReference(list->firstItem) : 0;
    SetList();
    SetDialogVariableLong(c, "vCurStyle", 1);
    SetDialogVariableString(c, "tPreview8", "");
    sizes.clear();
    for (int32_t s : kSizes) sizes.push_back(std::to_string(s));
    FillDialogArrayWithTexts(c, "tSize10", sizes);
    // A negative platform means none has been chosen yet.
    if (platform() < 0) platform() = RunningStylePlatform();
    FillFonts();
    FillDialogArrayWithTexts(c, "tPlatform17", {"Mac OS9", "Mac OSX", "Windows 98/2000", "Windows XP"});
    SetDialogArraySelection(c, "tPlatform17", StylePlatformItem(platform()));
    SetDialogVariableLong(c, "vCurPlatform", StylePlatformItem(platform()));
    std::vector<std::string> faces = {Text(kFaceNames, 6)};
    for (int16_t n = 1; n <= kFaceBits; ++n) faces.push_back(Text(kFaceNames, n));
    FillDialogArrayWithTexts(c, "tFaceName", faces);
    SetDialogVariableLong(c, "vCurFace", 0);
    // The summary arrays need their four elements before ShowStyle sets them one by one.
    const std::vector<std::string> four(4);
    FillDialogArrayWithTexts(c, "tFont", four);
    FillDialogArrayWithTexts(c, "tSize", four);
    NewDialogLongArray(c, "tFace");
    for (int32_t n = 1; n <= 4; ++n) SetDialogArrayElementNumber(c, "tFace", n, 0);
    ShowStyle();
    UpdateEnabled();
  }
};

// The number that ends an object's name; 0 without one.
int NameNumber(const std::string& name) {
  // "cbFace12" gives 12 and "tFont" gives 0, which Event ignores. More than four digits also give
  // 0, which keeps stoi in range.
  size_t at = name.size();
  while (at > 0 && std::isdigit(static_cast<unsigned char>(name[at - 1]))) --at;
  if (at == name.size() || name.size() - at > 4) return 0;
  return std::stoi(name.substr(at));
}

}  // namespace

int16_t StylePlatformOfItem(int32_t item) {
  return item >= 1 && item <= 4 ? kPlatformOfItem[item - 1] : RunningStylePlatform();
}

// A code without an item, such as 1, gives item 3, so the way back does not always return the same
// code.
int32_t StylePlatformItem(int16_t platform) {
  for (int32_t n = 0; n < 4; ++n)
    if (kPlatformOfItem[n] == platform) return n + 1;
  return 3;
}

// Loads the table, tries to obtain it for writing, takes the undo copy, and then runs the dialog's
// steps through Editor::Event. Only event 1 counts as acceptance; a cancel or an abort request
// puts the copy back.
bool OpenStyleSheetEditor() {
  if (!gCurrentTaskUser || gCurrentTaskUser->fAbortRequested) return false;
  Editor e;
  e.table = LoadStyleSheets();
  if (!e.table) return false;
  UpdatePseudoResFile(CurPseudoResFile());
  if (TbHandle fetched = FetchPseudoResource(kStyleTableType, kStyleTableId, &e.busy, true); fetched && !e.busy) {
    e.table = fetched;
    // The fetched handle replaces the loaded one in the shared state too, so that style look-ups
    // and the editor work on the same table.
    TheDesignToolkitState().styleTable = fetched;
  }
  ResolveStyleFontNumbers(e.table);
  // The counter starts from the word read with the table and is raised to the highest number in
  // use: 5 read and a style numbered 9 make the next one 10. For -2 it starts at -1, so an empty
  // table's first style gets 0.
  const int16_t read = TheDesignToolkitState().styleEntrySizeRead;
  e.counter = read == -2 ? -1 : read;
  // A number the counter would give again would make two styles one.
  for (int32_t n = 0; n < StyleEntryCount(e.table); ++n)
    e.counter = std::max<int32_t>(e.counter, Word(StyleEntry(e.table, n) + kStyleNumberAt));
  if (e.busy) {
    unsigned char text[256];
    ToPascal(Text(kInUseTexts, kStyleInUseText), text, 255);
    ShowAttentionAlert(text);
  }
  // Copied before the dialog can change anything and after the font numbers are resolved, so a
  // restored table has them as well.
  e.undo = TbNewHandle(TbGetHandleSize(e.table));
  if (!e.undo) return false;
  std::memcpy(*e.undo, *e.table, size_t(TbGetHandleSize(e.table)));
  DialogContext* context = NewDialogContext(true);
  TbPort* savedPort = TbGetPort();
  DialogContext* c = context ? OpenDialog(kForm, nullptr, kDialogModal, kDialogWindowType, false, context, false) : nullptr;
  bool accepted = false;
  // A context whose dialog did not open is discarded here; otherwise CloseDialog ends the dialog.
  if (!c && context) DiscardDialogContext(context);
  if (c) {
    e.c = c;
    if (!c->closed) {
      RetainDialog(c);
      e.Fill();
      ReleaseDialog(c);
      unsigned char object[32];
      bool cancelled = false;
      while (!RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested) {
        const int number = NameNumber(PascalText(object));
        RetainDialog(c);
        e.Event(number);
        const bool ok = number == 1;
        ReleaseDialog(c);
        if (ok) {
          accepted = true;
          break;
        }
      }
      // Held by another designer, nothing of it is written.
      if (accepted && !e.busy) e.Accept();
      else e.RestoreUndo();
      // The form refers to the list through this variable, so it is cleared and the list detached
      // before the list is freed below.
      SetDialogVariableLong(c, "tStyles4", 0);
      DetachHierListFromFormObject(e.list, kAnyFormObject);
    }
    CloseDialog(c, false);
    TbSetPort(savedPort);
  }
  TbDisposeHandle(e.undo);
  if (e.list) {
    // Fill made the list with new, so its contents are disposed of first and the structure itself
    // deleted after.
    DisposeHierList(e.list);
    delete e.list;
  }
  if (!e.busy) ReleasePseudoResourceLockOfHandle(e.table);
  return accepted && !e.busy;
}
