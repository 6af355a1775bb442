// StylePropertiesPage: items carry the style's place as their reference, sub-items the same
// negated, so a sub-item finds its style; the list's order is the order written back.
#include "app/shell/StylePropertiesPage.h"

#include <algorithm>
#include <cstring>

#include "design/toolkit/StyleSheetsDialog.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Shows the named styles of one stored resource as an editable two-level list, each name a top
// item with its text as the child, and writes the list back. LoadStylesPage must come first: it
// fills the page's handle, busy flag and list, on which the events, saving and closing depend.
// Between loading and saving the list holds the working data, and the resource is rebuilt from it
// whole. A busy page can be looked at, but events and saving leave it alone.
constexpr TbTypeCode kStylesType = TbFourCC("STQ9");
constexpr int16_t kStylesId = 0;
constexpr size_t kCountBytes = 2, kNameField = 32, kTextField = 81;
constexpr int16_t kTextLimit = 80;

// The length byte is capped by the limit, so a damaged one cannot make the read run on: 200 with a
// limit of 80 gives 80 characters.
std::string PascalField(const uint8_t* field, size_t limit) {
  const size_t length = std::min<size_t>(field[0], limit);
  return std::string(reinterpret_cast<const char*>(field + 1), length);
}

// Longer text is cut. Bytes after the text are not touched, so the caller supplies a zeroed field.
void PutPascalField(uint8_t* field, const std::string& text, size_t limit) {
  const size_t length = std::min(text.size(), limit);
  field[0] = uint8_t(length);
  std::memcpy(field + 1, text.data(), length);
}

void ToPascal(const std::string& text, unsigned char* out) {
  out[0] = uint8_t(std::min<size_t>(text.size(), 255));
  std::memcpy(out + 1, text.data(), out[0]);
}

std::string ItemText(HierItem item) {
  unsigned char text[256] = {0};
  GetHierListItemText(item, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Each call uses up one reference, and the pair shares it by sign: with 5 for the style, its text
// gets -5. The counter must stay above 0, as zero has no distinct negative. Null means that no
// style was added; if just the child fails, the style stays without one and is saved with an empty
// text.
HierItem AddStyle(StylesPage* page, const NamedStyle& style) {
  unsigned char text[256];
  ToPascal(style.name, text);
  HierItem item = AppendHierListTopItem(page->list, text, 0);
  if (!item) return nullptr;
  const int32_t reference = page->nextReference++;
  SetHierListItemReference(item, reference);
  ToPascal(style.text, text);
  HierItem sub = AppendHierListChild(page->list, item, text, 0);
  if (sub) SetHierListItemReference(sub, -reference);
  for (HierItem h : {item, sub})
    if (h) reinterpret_cast<HierListItem*>(*h)->enterable = !page->busy;
  return item;
}

void EnableButtons(DialogContext* c, const StylesPage& page) {
  EnableDialogObject(c, "baddstyles", !page.busy);
  EnableDialogObject(c, "bdelstyles", !page.busy);
  // The style sheet editor does not work on this list, so its button stays enabled on a busy page
  // too.
  EnableDialogObject(c, "bEditStyle", true);
}

}  // namespace

std::vector<NamedStyle> ReadNamedStyles(const uint8_t* bytes, size_t size) {
  std::vector<NamedStyle> styles;
  if (!bytes || size < kCountBytes) return styles;
  uint16_t count = 0;
  std::memcpy(&count, bytes, sizeof count);
  // Only whole entries count: a stored count of 10 with room for 3 entries gives 3.
  const size_t fits = (size - kCountBytes) / kNamedStyleBytes;
  for (size_t n = 0; n < std::min<size_t>(count, fits); ++n) {
    const uint8_t* entry = bytes + kCountBytes + n * kNamedStyleBytes;
    styles.push_back({PascalField(entry, kStyleNameLimit), PascalField(entry + kNameField, kStyleTextLimit)});
  }
  return styles;
}

std::vector<uint8_t> WriteNamedStyles(const std::vector<NamedStyle>& styles) {
  // Zero filling leaves the unused tail of each field defined, whatever the length of its text.
  std::vector<uint8_t> bytes(kCountBytes + kNamedStyleBytes * styles.size(), 0);
  const uint16_t count = uint16_t(styles.size());
  std::memcpy(bytes.data(), &count, sizeof count);
  for (size_t n = 0; n < styles.size(); ++n) {
    uint8_t* entry = bytes.data() + kCountBytes + n * kNamedStyleBytes;
    PutPascalField(entry, styles[n].name, kStyleNameLimit);
    PutPascalField(entry + kNameField, styles[n].text, kStyleTextLimit);
  }
  return bytes;
}

void LoadStylesPage(DialogContext* c, StylesPage* page) {
  page->stored = FetchPseudoResource(kStylesType, kStylesId, &page->busy, true);
  // Neither found nor busy means there is no list yet. An empty one, just a zero count, is created
  // and fetched so that SaveStylesPage has a handle to resize.
  if (!page->stored && !page->busy) {
    const uint16_t none = 0;
    if (WriteNewPseudoResource(&none, int32_t(sizeof none), kStylesType, kStylesId, 0))
      page->stored = FetchPseudoResource(kStylesType, kStylesId, &page->busy, true);
  }
  std::vector<NamedStyle> styles;
  if (page->stored && *page->stored) {
    HandleStateSaver lock(page->stored);
    // The entries are copied into strings, so the list can still be filled after the handle is
    // given up below.
    styles = ReadNamedStyles(reinterpret_cast<const uint8_t*>(*page->stored), size_t(TbGetHandleSize(page->stored)));
  }
  // Held by another user, the list is shown as it is and never written.
  if (page->busy && page->stored) {
    ReleasePseudoResourceLockOfHandle(page->stored);
    // Cleared so that CloseStylesPage does not release the same handle again.
    page->stored = nullptr;
  }
  page->list = new HierList();
  InitHierList(page->list, false, kTextLimit);
  page->list->editable = !page->busy;
  for (const NamedStyle& s : styles) AddStyle(page, s);
  // The dialog reaches the list through this reference, which CloseStylesPage sets back to 0
  // before the list goes.
  SetDialogVariableLong(c, "HLstyles", int32_t(HierListReference(page->list)));
  EnableButtons(c, *page);
}

void StylesPageEvent(DialogContext* c, StylesPage* page, const std::string& name) {
  if (page->busy || !page->list) return;
  if (name == "baddstyles") {
    // An empty style still gets both its items, so expanding it gives the user a name and a text
    // to fill in.
    HierItem item = AddStyle(page, {});
    if (!item) return;
    SetHierListItemExpanded(item, page->list, true);
    SelectHierListItem(page->list, item, true, nullptr);
    unsigned char object[16];
    CopyCStringToPascal("HLstyles", object);
    FocusDialogObject(c, object);
  } else if (name == "bdelstyles") {
    HierItem chosen = GetHierListSelectedItem(page->list);
    if (!chosen) return;
    const int32_t reference = GetHierListItemReference(chosen);
    // A selected text leads back to its style: -5 looks up 5, and the whole style is deleted
    // rather than its text alone.
    if (reference < 0) chosen = GetHierListItemByRef(page->list, -reference, true);
    if (chosen) DeleteHierListItem(page->list, chosen);
  }
}

bool StyleSheetButton(const std::string& name) {
  if (name != "bEditStyle") return false;
  OpenStyleSheetEditor();
  return true;
}

// Returns 0 when there is nothing it may write, otherwise the error of the step that failed or of
// the final file update.
int16_t SaveStylesPage(DialogContext*, StylesPage* page) {
  if (page->busy || !page->stored || !page->list) return 0;
  std::vector<NamedStyle> styles;
  // Walks the top level by its next links, so the order on screen becomes the stored order.
  // References are not saved; loading hands out new ones.
  for (HierItem item = page->list->firstItem; item; item = reinterpret_cast<HierListItem*>(*item)->next) {
    NamedStyle s{ItemText(item), {}};
    if (HierItem sub = GetHierListItemChildren(item)) s.text = ItemText(sub);
    styles.push_back(std::move(s));
  }
  const std::vector<uint8_t> bytes = WriteNamedStyles(styles);
  TbSetHandleSize(page->stored, int32_t(bytes.size()));
  // The size is read back because the copy below would overrun a block that failed to grow; -108
  // is the Mac OS code for not enough memory.
  if (TbGetHandleSize(page->stored) != int32_t(bytes.size())) return int16_t(-108);
  {
    HandleStateSaver lock(page->stored);
    std::memcpy(*page->stored, bytes.data(), bytes.size());
  }
  // The file is updated only after the handle is marked as changed; if marking fails, its error is
  // returned at once.
  if (!ChangedPseudoResource(page->stored)) return PseudoResError;
  UpdatePseudoResFile(CurPseudoResFile());
  return PseudoResError;
}

void CloseStylesPage(DialogContext* c, StylesPage* page) {
  if (page->list) {
    SetDialogVariableLong(c, "HLstyles", 0);
    // The list is taken off the dialog before it is disposed of, so no form object still refers to
    // it; the object itself came from new in LoadStylesPage and is deleted last.
    DetachHierListFromFormObject(page->list, kAnyFormObject);
    DisposeHierList(page->list);
    delete page->list;
    page->list = nullptr;
  }
  // Both pointers end null, so closing twice does no harm.
  if (page->stored) ReleasePseudoResourceLockOfHandle(page->stored);
  page->stored = nullptr;
}
