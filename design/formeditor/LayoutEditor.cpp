/*
 * Keeps one form in memory while it is edited, from its stored bytes through changes to its
 * objects and pages back to bytes. The current page's chain is worked on through fFirst and fLast,
 * while its entry in fPages may lag behind: StoreChain writes the two ends back and TakeChain
 * reads them, so whatever copies, moves or reorders fPages stores first. Page commands begin an
 * undo step before they change anything, whereas the object commands here leave that to their
 * caller. Saving runs from WriteForm through StoreForm to the table's form list. Methods of
 * deleted objects are only listed, and the destructor deletes them once no unsaved change is left.
 */
#include "design/formeditor/LayoutEditor.h"

#include "design/formeditor/FormEditorSettings.h"

#include "design/formeditor/DefaultObjects.h"

#include "design/formeditor/FormEditorState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "design/formeditor/OlderForm.h"
#include "design/methods/CommentEditor.h"
#include "design/methods/CommentRecord.h"
#include "design/methods/ObjectMethods.h"
#include "language/core/ApplicationServices.h"
#include "design/formobjects/LayoutObjectIterator.h"
#include "design/formobjects/ObjectStream.h"
#include "design/formobjects/PluginAreaServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/PStrings.h"

namespace {

// Tops up to 4 units apart count as one row: with one object at 100, a top of 104 is still beside
// it and 105 is below it.
constexpr int16_t kEntryOrderSlack = 4;

constexpr int16_t kDefaultItems = 803;
constexpr int16_t kFormNotSavedMessage = 16;
constexpr char kNumberPlaceholder = '%';
constexpr int16_t kLongestFieldLabel = 65;

// Copied byte by byte, since an entry may start at an address that does not suit a 16-bit read.
int16_t EntryWord(const uint8_t* entry, int32_t at) {
  int16_t value;
  std::memcpy(&value, entry + at, 2);
  return value;
}

// The current user's settings of a form: 'f' and the user's number (1 for none) as the type.
constexpr int32_t kWindowSettingsSize = 48;
// Reading accepts both marks, but SaveWindowSettings writes only the first.
constexpr int16_t kSettingsFormatMark = 2004, kPreviousSettingsFormatMark = 13877;
// The editor's default display options ('FOpt' 1005 to 1011) a new editor takes, by their number there.
constexpr struct {
  int16_t option;
  uint8_t bit;
} kDefaultDisplayOptions[] = {{1, LayoutEditor::kShowFormArea}, {2, LayoutEditor::kShowRulers},
                              {3, LayoutEditor::kShowPageLimits}, {4, LayoutEditor::kShowInheritedForm},
                              {6, LayoutEditor::kShowPage0}};
// Settings of another format: the rulers, page 0, the form area and the inherited form (and the
// option without an item).
constexpr uint8_t kOtherFormatDisplay = 167;
// Byte offsets in the settings resource. The display byte at 47 is the last of the 48, so one
// check against kWindowSettingsSize covers the reads of all these fields.
enum : int32_t {
  kSettingsRect = 0,
  kSettingsRulerUnit = 8,
  kSettingsFormatMarkAt = 30,
  kSettingsFormKind = 34,
  kSettingsDisplay = 47
};
constexpr int16_t kLeastWindowWidth = 666, kLeastWindowHeight = 400, kLeastUserModeHeight = 366;

// The letter fills the top byte and the user number the low 16 bits: user 3 gives 0x66000003. The
// cast to 16 bits keeps a number from spilling into the letter.
TbTypeCode WindowSettingsType() {
  const auto currentUser = Installed<ApplicationServices>().currentUserId;
  int16_t user = currentUser ? currentUser() : 0;
  if (user <= 0) user = 1;
  return TbTypeCode(0x66000000u | uint32_t(uint16_t(user)));
}

// Writes the structure through when it is this machine's own; a server's takes the change from its clients.
bool WriteThrough() {
  // A file that is not local counts as success without being written here, so false means that an
  // actual write failed.
  return !IsLocalPseudoResFile(CurPseudoResFile()) || UpdatePseudoResFile(CurPseudoResFile());
}

// The item of list 803 that holds a class code's base name; 0 for a code without one.
int16_t BaseNameItem(int16_t code) {
  switch (code) {
    case kCodeField: return 33;
    case kCodeRect: return 34;
    case kCodeText: return 35;
    case kCodeLine: return 36;
    case kCodeVariable: return 37;
    case kCodePicture: return 38;
    case kCodeSubForm: return 39;
    case kCodeMatrix: return 40;
    case kCodeOval: return 41;
    case kCodeRoundRect: return 42;
    case kCodeGroup: return 43;
    case kCodeGroupBox: return 44;
    default: return 0;
  }
}

// The base name with the number in place of its placeholder (behind it when it has none).
std::string NumberedName(int16_t item, int32_t number) {
  // The string comes with its length in the first byte, hence text + 1. Only the first placeholder
  // is replaced: "Object%" with 12 becomes "Object12".
  unsigned char text[256];
  GetIndexedString(text, kDefaultItems, item);
  std::string base(reinterpret_cast<const char*>(text + 1), text[0]);
  if (base.empty()) base = "Object%";
  const size_t at = base.find(kNumberPlaceholder);
  const std::string digits = std::to_string(number);
  return at == std::string::npos ? base + digits : base.substr(0, at) + digits + base.substr(at + 1);
}

// The order of the tests matters: the cast is valid only once IsEditable has answered true.
bool Enterable(const LayoutObject* o) {
  return o->IsEditable() && !o->IsListBox() && static_cast<const EditableObject*>(o)->flags[kObjectFlagEnterable];
}

// B belongs before A: tops within the slack ordered by left, else by top.
bool Before(const LayoutObject* b, const LayoutObject* a) {
  // With a at top 100, left 50 and b at top 97, left 20, dv is -3, the lefts decide and b goes
  // first. With b at top 90, dv is -10 and its left no longer matters. Equal lefts in one row give
  // false, so such a pair is never swapped back and forth.
  const int32_t dv = b->bounds.top - a->bounds.top;
  if (dv >= -kEntryOrderSlack && dv <= kEntryOrderSlack) return b->bounds.left < a->bounds.left;
  return dv < 0;
}

// The rectangle given the size the object accepts, its top-left corner kept.
TbRect ConstrainedFromTopLeft(const LayoutObject* o, const TbRect& r) {
  int16_t width = int16_t(r.right - r.left), height = int16_t(r.bottom - r.top);
  o->ConstrainSize(&width, &height, false);
  return TbRect{r.top, r.left, int16_t(r.top + height), int16_t(r.left + width)};
}

}  // namespace

// The resource number says where the form's bytes are kept. The form number identifies the form in
// the table's list, its window settings and the structure's own form. Given as 0, it takes the
// resource number's value.
LayoutEditor::LayoutEditor(int16_t resourceNumber, int16_t formNumber)
    : fResourceNumber(resourceNumber), fFormNumber(formNumber ? formNumber : resourceNumber) {}

LayoutEditor::~LayoutEditor() {
  // A deletion that was never saved leaves the stored form still calling the method; copies made for
  // objects the stored form never got go all the same.
  if (!fModified) {
    // Must run while the pages still exist, because it spares each method that an object on them
    // still holds.
    DeleteListedMethods();
  } else {
    for (int16_t method : fCopiedMethods) DeleteObjectMethod(method);
  }
  ClearPages();
}

// Takes in page 0 and, through GetLayoutObjectAt, the current page's live chain. A number held by
// two objects appears twice, which the membership test in DeleteListedMethods does not mind.
std::vector<int16_t> LayoutEditor::HeldObjectMethods() const {
  std::vector<int16_t> held;
  for (size_t page = 0; page < fPages.Count(); ++page) {
    LayoutObjectIterator it(GetLayoutObjectAt(int16_t(page)), false, true, true);
    for (; it.current; it.current = it.following, it.Advance())
      if (it.current->IsEditable())
        if (const int16_t method = static_cast<EditableObject*>(it.current)->objectMethod) held.push_back(method);
  }
  return held;
}

// 0 stands for an object without a method. A number is listed once however often its objects are
// deleted.
void LayoutEditor::AddMethodToDelete(int16_t method) {
  if (method == 0) return;
  if (std::find(fMethodsToDelete.begin(), fMethodsToDelete.end(), method) == fMethodsToDelete.end())
    fMethodsToDelete.push_back(method);
}

// Takes back AddMethodToDelete, for a method that is to stay after all. The list of copied methods
// is not touched.
void LayoutEditor::KeepMethod(int16_t method) {
  fMethodsToDelete.erase(std::remove(fMethodsToDelete.begin(), fMethodsToDelete.end(), method), fMethodsToDelete.end());
}

void LayoutEditor::DeleteListedMethods() {
  std::vector<int16_t> listed;
  // Swapping empties the member first, so a second call finds nothing left to delete.
  listed.swap(fMethodsToDelete);
  listed.insert(listed.end(), fCopiedMethods.begin(), fCopiedMethods.end());
  fCopiedMethods.clear();
  const std::vector<int16_t> held = HeldObjectMethods();
  std::sort(listed.begin(), listed.end());
  // Unique drops only neighbouring duplicates, so the sort has to come first. Listed 7 and 3 with
  // a copied 7 become 3 and 7, and if an object still holds 7, only 3 is deleted.
  listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
  for (int16_t method : listed)
    if (std::find(held.begin(), held.end(), method) == held.end()) DeleteObjectMethod(method);
}

void LayoutEditor::StoreChain() {
  // Without pages the current page is 0 and the count is 0, so the test also covers an empty
  // editor.
  if (size_t(fCurrentPage) < fPages.Count()) {
    fPages[size_t(fCurrentPage)].first = fFirst;
    fPages[size_t(fCurrentPage)].last = fLast;
  }
}

void LayoutEditor::TakeChain() {
  if (size_t(fCurrentPage) < fPages.Count()) {
    fFirst = fPages[size_t(fCurrentPage)].first;
    fLast = fPages[size_t(fCurrentPage)].last;
  } else {
    fFirst = fLast = nullptr;
  }
}

void LayoutEditor::ClearPages() {
  // Objects linked or unlinked at the chain's ends since the last store must be known to the page
  // entry before it is cleared. The pointers are then nulled, as the chain they led to is gone.
  StoreChain();
  fPages.Clear();
  fFirst = fLast = nullptr;
  fCurrentPage = 0;
}

// Appends an empty page and makes it current, without an undo step or a change mark, unlike
// AddPageAtEnd. The result is 0 in every case.
int16_t LayoutEditor::AddPage() {
  StoreChain();
  fPages.Resize(fPages.Count() + 1);
  fCurrentPage = int16_t(fPages.Count() - 1);
  TakeChain();
  return 0;
}

// Leaves the selection alone, which SortEntryOrder relies on as it passes through the pages. A
// page out of range is ignored.
void LayoutEditor::SetCurrentPage(int16_t page) {
  if (page < 0 || size_t(page) >= fPages.Count()) return;
  StoreChain();
  fCurrentPage = page;
  TakeChain();
}

void LayoutEditor::GoToPage(int16_t page) {
  if (page < 0 || size_t(page) >= fPages.Count() || page == fCurrentPage) return;
  // Deselecting works on the current chain, so it has to happen before the switch; afterwards the
  // page left behind would keep its selection.
  SelectOnly(nullptr);
  SetCurrentPage(page);
}

bool LayoutEditor::AddPageAtEnd() {
  // The snapshot copies the pages as they are now, so it comes before the first change.
  BeginUndoStep("Add Page");
  StoreChain();
  SelectOnly(nullptr);
  fPages.Insert(fPages.Count());
  fCurrentPage = int16_t(fPages.Count() - 1);
  TakeChain();
  SetModified();
  return true;
}

bool LayoutEditor::InsertPageHere() {
  // Page 0 lies under the other pages and nothing may be inserted before it.
  if (fCurrentPage < 1) return false;
  BeginUndoStep("Insert Page");
  SelectOnly(nullptr);
  StoreChain();
  // The new page takes the current index and the later ones move up: on page 2 of 0 to 3, the
  // empty page becomes 2 and the old page 2 becomes 3. The chain had to be stored before this, or
  // it would land in the new entry. TakeChain then shows the empty page, as fCurrentPage has not
  // changed.
  fPages.Insert(size_t(fCurrentPage));
  TakeChain();
  SetModified();
  return true;
}

bool LayoutEditor::DeleteCurrentPage() {
  // Page 0 cannot be deleted, nor the last page besides it: a count of 2 means page 0 and page 1.
  if (fCurrentPage < 1 || fPages.Count() < 3) return false;
  BeginUndoStep("Delete Page");
  StoreChain();
  // The object methods of the page's objects go when the editor ends with the deletion saved.
  LayoutObjectIterator it(fFirst, false, true, true);
  for (; it.current; it.current = it.following, it.Advance())
    if (it.current->IsEditable()) AddMethodToDelete(static_cast<EditableObject*>(it.current)->objectMethod);
  // Nulled before the entry goes, so that no working pointer leads to the erased page's objects.
  fFirst = fLast = nullptr;
  fPages.Erase(size_t(fCurrentPage));
  // Deleting page 3 leads to page 2. Deleting page 1 stays at 1, which is by then the former page
  // 2.
  fCurrentPage = int16_t(std::max<int32_t>(fCurrentPage - 1, 1));
  TakeChain();
  SetModified();
  return true;
}

int16_t LayoutEditor::FormMethodNumber() const {
  TableFormEntry entry;
  if (!fHasFormEntry || !ReadTableFormEntry(fFormEntry.data(), int64_t(fFormEntry.size()), &entry)) return 0;
  return entry.methodNumber;
}

// -1 asks for the current page. That page is answered from fFirst in either case, since its entry
// in fPages may be out of date. Null means an empty page or one out of range.
LayoutObject* LayoutEditor::GetLayoutObjectAt(int16_t page) const {
  if (page == -1) return fFirst;
  if (page < 0 || size_t(page) >= fPages.Count()) return nullptr;
  return page == fCurrentPage ? fFirst : fPages[size_t(page)].first;
}

void LayoutEditor::BeginUndoStep(const std::string& label) {
  // CopyPages sees only fPages, so the live ends must be in it first. Callers run this before
  // their change, as the snapshot is the state undo returns to.
  StoreChain();
  fUndo.BeginStep(label, FormSnapshot{CopyPages(fPages), fHeader, fCurrentPage, EntrySnapshot()});
}

// False as the argument means redo. Both ways exchange the present state for the stored one, so
// each step can be taken back again.
bool LayoutEditor::Undo(bool undo) {
  if (undo ? !fUndo.CanUndo() : !fUndo.CanRedo()) return false;
  StoreChain();
  // The pages are moved into the snapshot, not copied. The history has the objects from here on,
  // which is why fFirst and fLast are nulled at once.
  FormSnapshot now{std::move(fPages), fHeader, fCurrentPage, EntrySnapshot()}, back;
  fFirst = fLast = nullptr;
  if (undo) fUndo.TakeUndo(std::move(now), &back);
  else fUndo.TakeRedo(std::move(now), &back);
  fPages = std::move(back.pages);
  fHeader = std::move(back.header);
  // The restored state should name one of its own pages; page 0 is taken if it does not.
  fCurrentPage = size_t(back.currentPage) < fPages.Count() ? back.currentPage : int16_t(0);
  // The entry is restored only when the snapshot holds one of the full size.
  if (back.formEntry.size() == fFormEntry.size()) std::copy(back.formEntry.begin(), back.formEntry.end(), fFormEntry.begin());
  // What the window shows is no step of the form's history.
  if (fHasFormEntry) fFormEntry[kFormEntryDisplay] = fDisplay;
  TakeChain();
  // Counts as a change even when the step leads back to the state last saved.
  SetModified();
  return true;
}

int32_t LayoutEditor::LoadFormData(const uint8_t* data, int32_t size) {
  // Another form: the steps of the one before cannot be undone on it.
  fUndo.Clear();
  ClearPages();
  FormPages pages;
  FormHeader header;
  fOlder = ::IsOlderForm(data, size, &fOlderBig);
  // The second byte of an older form is remembered so that WriteForm can put it back.
  if (fOlder) fOlderSecond = data[1];
  const int32_t err = fOlder ? ReadOlderForm(data, size, this, &pages)
                             : ReadStoredFormChunks(data, size, this, &pages, &header);
  // By now the undo steps and the old pages are already gone, so a failed read leaves the editor
  // without pages. RevertToStructureForm therefore tries the data on another editor first.
  if (err < 0) return err;
  fPages = std::move(pages);
  fHeader = std::move(header);
  // A user edits every layer of the form whatever its designer left shown.
  if (fUserMode)
    for (FormLayer& layer : fHeader.layers) layer.visible = layer.active = true;
  // There is at least a page 0 and a page 1, and editing starts on page 1. The other methods count
  // on this, as in DeleteCurrentPage's limit of 3.
  if (fPages.Count() < 2) fPages.Resize(2);
  fCurrentPage = 1;
  TakeChain();
  fModified = false;
  return 0;
}

bool LayoutEditor::LoadForm() {
  fHasFormEntry = false;
  if (fTable >= 1 && fTable <= DescriptorTableCount()) {
    TbHandle list = TableFormList(TableDescriptor(fTable));
    const int32_t size = list && *list ? TbGetHandleSize(list) : 0;
    const int32_t count = size >= kFormListHeadSize ? EntryWord(reinterpret_cast<const uint8_t*>(*list), 0) : 0;
    // The loop is bounded by the stored count and by the handle's real size, so a count too large
    // for the data does not lead past its end.
    for (int32_t i = 0; i < count && kFormListHeadSize + int64_t(i + 1) * kFormListEntrySize <= size; ++i) {
      const uint8_t* entry = reinterpret_cast<const uint8_t*>(*list) + kFormListHeadSize + int64_t(i) * kFormListEntrySize;
      if (EntryWord(entry, kFormEntryNumber) != fFormNumber) continue;
      std::memcpy(fFormEntry.data(), entry, kFormListEntrySize);
      fHasFormEntry = true;
      break;
    }
  }
  // The display options: page 0 and the inherited form as the editor's preferences give them, the others
  // as the entry keeps them; or all as the current user last left them on the form.
  uint8_t display = fHasFormEntry ? fFormEntry[kFormEntryDisplay] : 0;
  // Each option in the table sets or clears its own bit. Bits not in the table keep the entry's
  // value, or 0 without an entry.
  for (const auto& [option, bit] : kDefaultDisplayOptions)
    display = GetDefaultDisplayOption(option) ? uint8_t(display | bit) : uint8_t(display & ~bit);
  // The user's settings replace the whole byte worked out above. A resource shorter than 48 bytes
  // is passed over as if there were none.
  if (TbHandle h = fFormNumber ? GetPseudoResource(WindowSettingsType(), fFormNumber, false) : nullptr;
      h && *h && TbGetHandleSize(h) >= kWindowSettingsSize) {
    int16_t mark = 0;
    std::memcpy(&mark, *h + kSettingsFormatMarkAt, 2);
    display = mark == kSettingsFormatMark || mark == kPreviousSettingsFormatMark
                  ? reinterpret_cast<const uint8_t*>(*h)[kSettingsDisplay]
                  : kOtherFormatDisplay;
  }
  SetDisplayOptions(display);
  // A source of its own takes the place of the form resource. Its handle belongs to this method
  // and is disposed of after reading, whereas the resource's handle further down is left to its
  // file.
  if (fSource.load) {
    TbHandle data = fSource.load();
    if (!data) return false;
    const bool loaded = *data && LoadFormData(reinterpret_cast<const uint8_t*>(*data), TbGetHandleSize(data)) == 0;
    TbDisposeHandle(data);
    return loaded;
  }
  if (fResourceNumber == 0) return false;
  TbHandle data = GetPseudoResource(kTypeForm, fResourceNumber, false);
  if (!data || !*data) return false;
  return LoadFormData(reinterpret_cast<const uint8_t*>(*data), TbGetHandleSize(data)) == 0;
}

bool LayoutEditor::WriteForm(std::vector<uint8_t>* out) {
  StoreChain();
  // An unchanged form keeps its order, and with it its bytes.
  if (!fHeader.manualEntryOrder && fModified) SortEntryOrder(false);
  // A form read in an older format is written back in that format, and fHeader is not passed to
  // its writer.
  if (fOlder) {
    if (!WriteOlderForm(out, fPages, fOlderBig)) return false;
    if (!fOlderBig && out->size() > 1) (*out)[1] = fOlderSecond;
    return true;
  }
  fHeader.version = kStoredVersion;
  return WriteStoredForm(out, fPages, fHeader) == 0;
}

bool LayoutEditor::SaveForm() {
  std::vector<uint8_t> bytes;
  // Fails without a message, and does so before fSource.store is tried, so an editor with its own
  // source needs a resource number too.
  if (fResourceNumber == 0) return false;
  if (!WriteForm(&bytes)) {
    ShowErrorMessage(kFormNotSavedMessage, kChunkNoMemory);
    return false;
  }
  const bool saved = StoreForm(bytes);
  if (!saved) {
    // A failure without a resource error is reported as lack of memory.
    ShowErrorMessage(kFormNotSavedMessage, PseudoResError ? PseudoResError : int16_t(kChunkNoMemory));
    return false;
  }
  // A form kept by its own source leaves the table's form list as it is.
  if (!fSource.store) UpdateTableFormEntry();
  return true;
}

void LayoutEditor::UpdateTableFormEntry() {
  if (!fHasFormEntry || fTable < 1 || fTable > DescriptorTableCount()) return;
  // The entry holds the opposite sense of the header's flag: 1 means that the order is worked out
  // automatically.
  fFormEntry[kFormEntryAutomaticOrder] = fHeader.manualEntryOrder ? 0 : 1;
  TbHandle list = TableFormList(TableDescriptor(fTable));
  const int32_t size = list && *list ? TbGetHandleSize(list) : 0;
  if (size < kFormListHeadSize) return;
  bool changed = false;
  {
    // The raw pointers into the list are used only inside this block, which ends before the list
    // is reported as changed.
    HandleStateSaver lock(list);
    uint8_t* bytes = reinterpret_cast<uint8_t*>(*list);
    const int32_t count = EntryWord(bytes, 0);
    for (int32_t i = 0; i < count && kFormListHeadSize + int64_t(i + 1) * kFormListEntrySize <= size; ++i) {
      uint8_t* entry = bytes + kFormListHeadSize + int64_t(i) * kFormListEntrySize;
      if (EntryWord(entry, kFormEntryNumber) != fFormNumber) continue;
      // The form method may have been made or removed while the form was open: the list's number stands.
      const int16_t method = EntryWord(entry, kFormEntryMethod);
      std::memcpy(entry, fFormEntry.data(), kFormListEntrySize);
      std::memcpy(entry + kFormEntryMethod, &method, 2);
      changed = true;
    }
  }
  if (!changed) return;
  // The list in memory has changed whether or not it could be written, so the descriptor change is
  // noted in both cases.
  if (ChangedPseudoResource(list)) WriteThrough();
  NoteDescriptorChange();
}

// Always gives a usable rectangle; the result tells whether it came from stored settings. Without
// them the corner is 20, 20 and the least size applies: right 686 and bottom 420, or 386 in user
// mode. A stored window smaller than that grows to the right and downwards.
bool LayoutEditor::GetWindowRect(TbRect* r) const {
  *r = TbRect{20, 20, 20, 20};
  TbHandle h = fFormNumber ? GetPseudoResource(WindowSettingsType(), fFormNumber, false) : nullptr;
  const bool stored = h && *h && TbGetHandleSize(h) >= kWindowSettingsSize;
  if (stored) std::memcpy(r, *h + kSettingsRect, sizeof(TbRect));
  r->right = int16_t(std::max<int32_t>(r->right, r->left + kLeastWindowWidth));
  r->bottom = int16_t(std::max<int32_t>(r->bottom, r->top + (fUserMode ? kLeastUserModeHeight : kLeastWindowHeight)));
  return stored;
}

void LayoutEditor::SaveWindowSettings(const TbRect& window) {
  if (fFormNumber == 0) return;
  const TbTypeCode type = WindowSettingsType();
  TbHandle h = GetPseudoResource(type, fFormNumber, false);
  const bool added = !h;
  if (added) {
    h = NewMemHandle(kWindowSettingsSize);
    if (!h) return;
    std::memset(*h, 0, kWindowSettingsSize);
  } else if (TbGetHandleSize(h) < kWindowSettingsSize) {
    // Shorter settings are lengthened, and the added bytes are zeroed so that no chance values are
    // stored. The new size is read back to see whether the growth succeeded.
    const int32_t had = TbGetHandleSize(h);
    TbSetHandleSize(h, kWindowSettingsSize);
    if (TbGetHandleSize(h) != kWindowSettingsSize) return;
    std::memset(*h + had, 0, size_t(kWindowSettingsSize - had));
  }
  // Taken only after the resizing, which may move the block.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(*h);
  std::memcpy(bytes + kSettingsRect, &window, sizeof(TbRect));
  std::memcpy(bytes + kSettingsFormatMarkAt, &kSettingsFormatMark, 2);
  // Without an entry these fields keep what they held, which is 0 in new settings.
  if (fHasFormEntry) {
    bytes[kSettingsRulerUnit] = fFormEntry[kFormEntryRulerUnit];
    std::memcpy(bytes + kSettingsFormKind, fFormEntry.data() + kFormEntryKind, 2);
  }
  bytes[kSettingsDisplay] = fDisplay;
  const bool stored = added ? AddPseudoResource(h, type, fFormNumber) : ChangedPseudoResource(h);
  if (!stored) {
    // A new handle that the file did not accept still belongs to this method. One that came from
    // the file must not be disposed of.
    if (added) DisposeMemHandle(h);
    return;
  }
  WriteThrough();
}

bool LayoutEditor::RevertToStructureForm() {
  // Read under the form number, not the resource number that saving writes to, so the user's own
  // stored form is not what comes back.
  TbHandle data = fFormNumber ? GetPseudoResource(kTypeForm, fFormNumber, false) : nullptr;
  if (!data || !*data) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*data);
  const int32_t size = TbGetHandleSize(data);
  // Read once aside first: a damaged form leaves the user's as it was.
  LayoutEditor probe(fFormNumber);
  if (probe.LoadFormData(bytes, size) != 0) return false;
  // The data is read again for this editor because objects are made for the editor that reads
  // them. This also clears the undo steps, so the return cannot be undone. SetModified follows
  // since loading resets the mark.
  if (LoadFormData(bytes, size) != 0) return false;
  SetModified();
  return true;
}

void LayoutEditor::ConvertFormComment() {
  if (fFormNumber != 0) StampAutomaticComment(kCommentForm, fFormNumber);
}

bool LayoutEditor::StoreForm(const std::vector<uint8_t>& bytes) {
  if (fSource.store) {
    if (!fSource.store(bytes)) return false;
    fModified = false;
    return true;
  }
  TbHandle data = GetPseudoResource(kTypeForm, fResourceNumber, false);
  if (!data) {
    data = NewMemHandle(int32_t(bytes.size()));
    if (!data) return false;
    std::memcpy(*data, bytes.data(), bytes.size());
    if (!AddPseudoResource(data, kTypeForm, fResourceNumber)) return false;
  } else {
    TbSetHandleSize(data, int32_t(bytes.size()));
    // The resizing is judged by reading the size back; copying into a block that did not grow
    // would write past its end.
    if (TbGetHandleSize(data) != int32_t(bytes.size())) return false;
    std::memcpy(*data, bytes.data(), bytes.size());
    if (!ChangedPseudoResource(data)) return false;
  }
  if (!WriteThrough()) return false;
  // Cleared only after the write succeeded. Until then the destructor must go on treating the
  // stored form as one that still calls the listed methods.
  fModified = false;
  return true;
}

// Takes over a run already linked from first to last. A null anchor puts it in front and -1 at the
// end. In an empty chain -1 becomes null through fLast, and both ends are then set from the run.
void LayoutEditor::InsertChainAfter(LayoutObject* first, LayoutObject* last, LayoutObject* anchor) {
  if (!first) return;
  if (anchor == reinterpret_cast<LayoutObject*>(-1)) anchor = fLast;
  LayoutObject* after = anchor ? anchor->next : fFirst;
  first->previous = anchor;
  last->next = after;
  if (anchor) anchor->next = first;
  else fFirst = first;
  if (after) after->previous = last;
  else fLast = last;
  // The walk stops at last, whose next already leads into the old chain; going on would take other
  // objects through it too. Objects linked at this level belong to no group.
  for (LayoutObject* o = first; o; o = o == last ? nullptr : o->next) o->group = nullptr;
  StoreChain();
}

// Only takes the object out of the chain. It is not deleted, so the caller has it from here on.
void LayoutEditor::UnlinkObject(LayoutObject* object) {
  UnlinkFromChain(fFirst, fLast, object);
  StoreChain();
}

void LayoutEditor::SelectAll(bool select) {
  for (LayoutObject* o = fFirst; o; o = o->next) {
    // An object with a layer number out of range is treated as one of layer 0. Selecting skips
    // inactive layers, while deselecting reaches objects on all of them.
    const bool active = fHeader.layers[o->layer < kLayerCount ? o->layer : 0].active;
    if (!select) o->selected = false;
    else if (active) o->Select();
  }
}

void LayoutEditor::SortEntryOrder(bool selectedOnly) {
  const int16_t kept = fCurrentPage;
  for (int16_t page = int16_t(fPages.Count() - 1); page >= 0; --page) {
    if (selectedOnly && page != kept) continue;
    SetCurrentPage(page);
    std::vector<LayoutObject*> chain;
    // The places of the enterable objects in the chain. Only these exchange contents, so all
    // others keep their position: in T, A, R, B with A and B enterable, a swap gives T, B, R, A.
    std::vector<size_t> slots;
    for (LayoutObject* o = fFirst; o; o = o->next) {
      if (Enterable(o) && (!selectedOnly || o->selected)) slots.push_back(chain.size());
      chain.push_back(o);
    }
    // Neighbouring enterable objects out of order change places, pass after pass (bounded: the
    // order with its slack of a few pixels is not transitive).
    bool moved = true;
    // Tops 0, 4, 8 with lefts 30, 20, 10 show why a bound is needed: the second goes before the
    // first, the third before the second, yet the first before the third. Without the limit these
    // three would change places for ever.
    for (size_t pass = 0; moved && pass <= slots.size(); ++pass) {
      moved = false;
      for (size_t i = 1; i < slots.size(); ++i) {
        // References into the chain itself, so the swap reorders the chain and not copies of its
        // pointers.
        LayoutObject*& a = chain[slots[i - 1]];
        LayoutObject*& b = chain[slots[i]];
        if (Before(b, a)) {
          std::swap(a, b);
          moved = true;
        }
      }
    }
    // The vector holds the objects while their links are rebuilt from nothing in the new order.
    fFirst = fLast = nullptr;
    for (LayoutObject* o : chain) AppendToChain(fFirst, fLast, o, nullptr);
    StoreChain();
  }
  SetCurrentPage(kept);
}

int16_t LayoutEditor::CountAllObjects() const {
  int32_t count = 0;
  for (size_t page = 0; page < fPages.Count(); ++page) {
    LayoutObjectIterator it(GetLayoutObjectAt(int16_t(page)), false, true, false);
    for (; it.current; it.current = it.following, it.Advance()) ++count;
  }
  // Counted in 32 bits and held at 32767, so that a huge form does not give a negative number.
  return int16_t(std::min<int32_t>(count, INT16_MAX));
}

LayoutObject* LayoutEditor::ObjectAt(TbPoint p) const {
  LayoutObject* found = nullptr;
  // The search goes on after a hit, so of several objects under the point the last one in the
  // chain is found. Those on inactive layers are passed over.
  for (LayoutObject* o = fFirst; o; o = o->next)
    if (o->ContainsPoint(p) && fHeader.layers[o->layer < kLayerCount ? o->layer : 0].active) found = o;
  return found;
}

void LayoutEditor::SelectOnly(LayoutObject* object) {
  // With null this deselects the whole current page.
  DeselectChainExcept(fFirst, object);
  if (object) object->Select();
}

bool LayoutEditor::HasSelection() const { return FirstSelected(fFirst) != nullptr; }

void LayoutEditor::MoveSelection(int16_t dh, int16_t dv) {
  if (dh == 0 && dv == 0) return;
  bool moved = false;
  for (LayoutObject* o = fFirst; o; o = o->next)
    if (o->selected) {
      o->MoveBy(dh, dv);
      moved = true;
    }
  if (moved) SetModified();
}

// Knob 2 drags the top alone, knob 5 the bottom and right, knob 8 the left alone. A number outside
// 1 to 8 drags no edge.
void LayoutEditor::KnobEdges(int16_t knob, bool* top, bool* left, bool* bottom, bool* right) {
  // Knobs clockwise from the top-left: which edges each one drags.
  static constexpr bool kTop[8] = {true, true, true, false, false, false, false, false};
  static constexpr bool kRight[8] = {false, false, true, true, true, false, false, false};
  static constexpr bool kBottom[8] = {false, false, false, false, true, true, true, false};
  static constexpr bool kLeft[8] = {true, false, false, false, false, false, true, true};
  const bool known = knob >= 1 && knob <= 8;
  const int i = known ? knob - 1 : 0;
  *top = known && kTop[i];
  *left = known && kLeft[i];
  *bottom = known && kBottom[i];
  *right = known && kRight[i];
}

TbRect LayoutEditor::ResizedBounds(const LayoutObject* o, int16_t knob, int16_t dh, int16_t dv) {
  TbRect r = o->bounds;
  bool top = false, left = false, bottom = false, right = false;
  KnobEdges(knob, &top, &left, &bottom, &right);
  if (top) r.top = int16_t(std::min<int32_t>(r.top + dv, r.bottom - 1));
  if (bottom) r.bottom = int16_t(std::max<int32_t>(r.bottom + dv, r.top + 1));
  // A dragged edge stops one unit short of the opposite one, so the rectangle never turns over:
  // left 10 dragged by 60 against right 50 stops at 49.
  if (left) r.left = int16_t(std::min<int32_t>(r.left + dh, r.right - 1));
  if (right) r.right = int16_t(std::max<int32_t>(r.right + dh, r.left + 1));
  // A size the object alters is laid off from the top-left corner, so the right and bottom edges
  // give way even when a top or left knob is dragged.
  return ConstrainedFromTopLeft(o, r);
}

void LayoutEditor::ResizeObject(LayoutObject* o, int16_t knob, int16_t dh, int16_t dv) {
  if (!o || knob < 1 || knob > 8) return;
  o->SetBounds(ResizedBounds(o, knob, dh, dv));
  SetModified();
}

LayoutObject* LayoutEditor::CreateObject(int16_t tool, const TbRect& r) {
  std::unique_ptr<LayoutObject> o;
  switch (tool) {
    case kToolField: {
      auto f = std::make_unique<FieldObject>(this);
      f->tableNumber = fTable;
      f->fieldNumber = 1;
      f->events[0] = kDefaultEvents;
      f->hasStoredEvents = true;
      f->font = fHeader.font;
      f->foreColor = kAutomaticFore;
      f->backColor = kAutomaticBack;
      f->borderStyle = 1;
      o = std::move(f);
      break;
    }
    case kToolText: {
      auto t = std::make_unique<TextObject>(this);
      t->font = fHeader.font;
      t->text = "Text";
      o = std::move(t);
      break;
    }
    case kToolRect: o = std::make_unique<RectObject>(this); break;
    case kToolLine: o = std::make_unique<LineObject>(this); break;
    case kToolOval: o = std::make_unique<OvalObject>(this); break;
    case kToolButton: {
      auto b = std::make_unique<VarObject>(this);
      b->objectType = 2;
      b->variableName = "";
      b->events[0] = kDefaultEvents;
      b->hasStoredEvents = true;
      b->font = fHeader.font;
      b->format = "Button";
      o = std::move(b);
      break;
    }
    case kToolPluginArea: {
      auto a = std::make_unique<VarObject>(this);
      a->SetKind(kKindPluginArea);
      a->hasStoredEvents = true;
      a->font = fHeader.font;
      o = std::move(a);
      break;
    }
    // An unknown tool ends here, before the form or its selection has been changed.
    default: return nullptr;
  }
  o->bounds = ConstrainedFromTopLeft(o.get(), r);
  o->layer = fHeader.currentLayer;
  // The colours the colour menu chose for new objects.
  const FormEditorState& state = TheFormEditorState();
  // These override the colours set for the tool above, the field's automatic ones included.
  if (state.defaultForeColor) o->foreColor = *state.defaultForeColor;
  if (state.defaultBackColor) o->backColor = *state.defaultBackColor;
  if (o->IsVariable()) {
    NameNewObject(o.get());
    // A variable takes the name just found, so object and variable start out with the same one.
    static_cast<VarObject*>(o.get())->variableName = o->name;
  } else {
    NameNewObject(o.get());
  }
  // In the design editor the kind's default object gives its attributes; what a user makes in the user
  // mode's editor is his, with the attributes a new object has.
  if (fUserMode) o->MarkUserCreated();
  else o = WithDefaults(std::move(o));
  // WithDefaults takes the object and hands one back, so the pointer is fetched only now. From
  // here on the chain owns it.
  LayoutObject* made = o.release();
  InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
  SelectOnly(made);
  SetModified();
  return made;
}

bool LayoutEditor::PlacedAsPicture(const LibraryPictureChoice& picture, bool shift, bool alt, int16_t* width,
                                   int16_t* height) {
  // A cell division counts only if each cell is at least one pixel wide and high. A picture of 96
  // by 32 in 4 columns and 1 row gives cells of 24 by 32. Alt without Shift takes the whole 96 by
  // 32 instead, and Shift overrides Alt.
  const bool cells = picture.cells && picture.columns >= 1 && picture.rows >= 1 &&
                     picture.width / picture.columns >= 1 && picture.height / picture.rows >= 1;
  const bool whole = !cells || (alt && !shift);
  *width = whole ? picture.width : int16_t(picture.width / picture.columns);
  *height = whole ? picture.height : int16_t(picture.height / picture.rows);
  return whole;
}

LayoutObject* LayoutEditor::PlaceLibraryPicture(const LibraryPictureChoice& picture, TbPoint at, bool shift,
                                                bool alt) {
  constexpr int16_t kPictureButtonKind = 18, kPicturePopUpKind = 29;
  if (picture.number < 0 || picture.width <= 0 || picture.height <= 0) return nullptr;
  std::unique_ptr<LayoutObject> o;
  int16_t width = 0, height = 0;
  if (PlacedAsPicture(picture, shift, alt, &width, &height)) {
    auto p = std::make_unique<LibraryImageObject>(this);
    p->libraryNumber = picture.number;
    // The object carries at most 31 bytes of the picture's name.
    p->libraryName = picture.name.substr(0, 31);
    o = std::move(p);
  } else {
    auto v = std::make_unique<VarObject>(this);
    v->SetKind(shift ? kPicturePopUpKind : kPictureButtonKind);
    v->hasStoredEvents = true;
    v->font = fHeader.font;
    // For 4 columns, 1 row and picture 12 the format is "4;1;?12;1", and with Shift
    // "4;1;?12;1;2;2;2".
    v->format = std::to_string(picture.columns) + ";" + std::to_string(picture.rows) + ";?" +
                std::to_string(picture.number) + ";1" + (shift ? ";2;2;2" : "");
    o = std::move(v);
  }
  // The size is the picture's or the cell's own: unlike in CreateObject, it is not passed through
  // ConstrainSize, nor are the kind's defaults applied.
  o->bounds = TbRect{at.v, at.h, int16_t(at.v + height), int16_t(at.h + width)};
  o->layer = fHeader.currentLayer;
  NameNewObject(o.get());
  if (o->IsVariable()) static_cast<VarObject*>(o.get())->variableName = o->name;
  if (fUserMode) o->MarkUserCreated();
  LayoutObject* made = o.release();
  InsertChainAfter(made, made, reinterpret_cast<LayoutObject*>(-1));
  SelectOnly(made);
  SetModified();
  return made;
}

void LayoutEditor::DeleteSelection() {
  for (LayoutObject* o = fFirst; o;) {
    // Fetched before the object is unlinked and deleted, after which its next could not be used.
    LayoutObject* following = o->next;
    if (o->selected) {
      // Unlinked before the walk for methods, which would otherwise run on to the objects that
      // follow and list theirs as well.
      UnlinkObject(o);
      // The object methods of the object and of the members of a group.
      LayoutObjectIterator it(o, false, true, true);
      for (; it.current; it.current = it.following, it.Advance())
        if (it.current->IsEditable()) AddMethodToDelete(static_cast<EditableObject*>(it.current)->objectMethod);
      delete o;
      SetModified();
    }
    o = following;
  }
}

void LayoutEditor::NameNewObject(LayoutObject* object) {
  const int16_t code = object->ClassCode();
  const int16_t item = BaseNameItem(code);
  // An object that has a name keeps it. One whose class has no base name or no counter stays
  // unnamed.
  if (!object->name.empty() || item == 0 || code < 0 || code >= kNameCounters) return;
  // A counter the form's other objects already use by name is taken further.
  for (;;) {
    // The counters are part of the header, so they advance even for a number found taken. From 4,
    // with another object already using number 5, the new one gets 6 and the counter stays there.
    const int32_t n = ++fHeader.nameCounters[size_t(code)];
    const std::string name = NumberedName(item, n);
    bool taken = false;
    for (size_t page = 0; page < fPages.Count() && !taken; ++page) {
      LayoutObjectIterator it(GetLayoutObjectAt(int16_t(page)), false, true, true);
      for (; it.current && !taken; it.current = it.following, it.Advance()) taken = it.current->name == name;
    }
    if (!taken) {
      object->SetName(name);
      return;
    }
  }
}

int16_t LayoutEditor::FormToWindow(int16_t c, bool horizontal) const {
  const int32_t origin = horizontal ? viewRect.left : viewRect.top;
  const int32_t scroll = horizontal ? hScroll : vScroll;
  // The 0.01 away from zero keeps a product that falls just short of a whole number from being cut
  // to the one before. At zoom 2 with origin 10, scroll -30 and inset 5, form 20 becomes 10 - 30 +
  // 5 + 40 = 25.
  const double scaled = c * fZoom + (c < 0 ? -0.01 : 0.01);
  // Far objects at a large zoom lie past what 16 bits hold: they stay far rather than wrap round.
  return int16_t(std::clamp<int32_t>(origin + scroll + viewInset + int32_t(std::trunc(scaled)), -32000, 32000));
}

int16_t LayoutEditor::WindowToForm(int16_t w, bool horizontal) const {
  const int32_t origin = horizontal ? viewRect.left : viewRect.top;
  const int32_t scroll = horizontal ? hScroll : vScroll;
  const int32_t d = w - origin - scroll - viewInset;
  // Takes the terms off in reverse: window 25 in that view is 40 from the origin and gives 20.
  // Below zoom 1 the way there and back is not exact: at 0.5, form 15 becomes 7, which gives 14.
  return int16_t(std::trunc(d * (1.0 / fZoom) + (d < 0 ? -0.01 : 0.01)));
}

// Keeps the fraction that WindowToForm cuts off: at zoom 8, 4 pixels from the origin are 0.5 here
// and 0 there.
double LayoutEditor::WindowToFormReal(int16_t w, bool horizontal) const {
  const int32_t origin = horizontal ? viewRect.left : viewRect.top;
  const int32_t scroll = horizontal ? hScroll : vScroll;
  return (w - origin - scroll - viewInset) * (1.0 / fZoom);
}

TbPoint LayoutEditor::FormToWindowPoint(TbPoint p) const {
  return TbPoint{FormToWindow(p.v, false), FormToWindow(p.h, true)};
}

TbPoint LayoutEditor::WindowToFormPoint(TbPoint p) const {
  return TbPoint{WindowToForm(p.v, false), WindowToForm(p.h, true)};
}

// Each edge is converted by itself rather than through a width, so rectangles that share an edge
// in the form share it in the window too.
TbRect LayoutEditor::FormToWindowRect(const TbRect& r) const {
  const TbPoint topLeft = FormToWindowPoint(TbPoint{r.top, r.left});
  const TbPoint bottomRight = FormToWindowPoint(TbPoint{r.bottom, r.right});
  return TbRect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

TbRect LayoutEditor::WindowToFormRect(const TbRect& r) const {
  const TbPoint topLeft = WindowToFormPoint(TbPoint{r.top, r.left});
  const TbPoint bottomRight = WindowToFormPoint(TbPoint{r.bottom, r.right});
  return TbRect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

// Joins the names as in "[People]Age", under a length limit. The label is emptied first, so a
// missing field name, table or table name leaves an empty string.
void LayoutEditor::BuildFieldLabel(const unsigned char* fieldName, unsigned char* label, int16_t table) {
  label[0] = 0;
  if (!fieldName || fieldName[0] == 0 || table < 1 || table > DescriptorTableCount()) return;
  unsigned char tableName[256];
  StructureTableName(table, tableName);
  if (tableName[0] == 0) return;
  ConcatPStrings(label, int16_t(kLongestFieldLabel + 1), '[', tableName, ']', fieldName, kPStringListEnd);
}

double LayoutEditor::NextZoom(bool smaller) const {
  static constexpr double kZooms[] = {0.5, 1, 2, 4, 8};
  for (size_t i = 0; i < 5; ++i) {
    // The exact comparison works because the listed factors are powers of two, which a double
    // holds without rounding. From 2 the steps lead to 4 or 1, and at either end the zoom stays. A
    // factor not in the list goes to 1.
    if (kZooms[i] != fZoom) continue;
    if (smaller) return i > 0 ? kZooms[i - 1] : fZoom;
    return i < 4 ? kZooms[i + 1] : fZoom;
  }
  return 1.0;
}
