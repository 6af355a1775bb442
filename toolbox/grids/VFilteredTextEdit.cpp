/*
 * Lets a text-edit frame type through a compiled filter that it owns, working in Macintosh
 * characters on both sides of the filter calls. CompileFilter must come before filtered input;
 * while fFilter is null, text and keys go straight to the base frame. With a mask, SetText and
 * HandleKey have the filter lay out the whole text, put the result back through the base SetText
 * and select one character at the caret. Without a mask, the filter only accepts or refuses
 * printable keys. GetUnfilteredText goes the other way and takes the literals out again.
 */
#include "toolbox/grids/VFilteredTextEdit.h"

#include <vector>

#include "toolbox/grids/GridFilterServices.h"
#include "toolbox/text/TextKeyTypes.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

enum : uint8_t { kMacBackspace = 8, kMacLeft = 28, kMacRight = 29, kMacUp = 30, kMacDown = 31, kMacDelete = 127 };
constexpr uint8_t kFirstPrintable = 32;

// The key as the filter reads it: the editing keys by their Macintosh codes, printable keys by their
// character; 0 for a key the filter has no say in (Tab, Return, Home, End, commands).
uint8_t FilterCharacterOf(const VKeySwitch& key) {
  if (key.IsCommand()) return 0;
  switch (key.GetKeyType()) {
    case kTypeBackspace: return kMacBackspace;
    case kTypeDelete: return kMacDelete;
    case kTypeLeft: return kMacLeft;
    case kTypeRight: return kMacRight;
    case kTypeUp: return kMacUp;
    case kTypeDown: return kMacDown;
    default: break;
  }
  // The plain character is tested before its Macintosh form, so a control key cannot turn into a
  // printable code in the conversion.
  if (key.GetCharacter() < kFirstPrintable) return 0;
  const uint8_t mac = key.GetMacChar();
  return mac >= kFirstPrintable && mac != kMacDelete ? mac : 0;
}

bool IsPrintable(uint8_t c) { return c >= kFirstPrintable && c != kMacDelete; }

}  // namespace

std::string MacTextOf(const VString& text) {
  // The extra byte holds the terminating zero; the returned string takes only the text's own
  // length.
  std::vector<char> bytes(size_t(text.GetLength()) + 1);
  text.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetMac);
  return std::string(bytes.data(), text.GetLength());
}

void SetFromMacText(VString& text, const std::string& mac) { text.FromCString(mac.c_str(), kCharSetMac); }

VFilteredTextEdit::VFilteredTextEdit(VFrame* parent, uint32_t options, const VShape* shape)
    : VFrameTextEdit(parent, options, shape, nullptr) {}

VFilteredTextEdit::~VFilteredTextEdit() { Installed<GridFilterServices>().disposeFilter(fFilter); }

void VFilteredTextEdit::CompileFilter(const VString& filterText) {
  const GridFilterServices& filters = Installed<GridFilterServices>();
  filters.disposeFilter(fFilter);
  fFilter = nullptr;
  fFilterText = MacTextOf(filterText);
  // An empty filter text leaves the editor unfiltered, with the old filter already disposed of.
  if (fFilterText.empty()) return;
  std::string mask;
  fFilter = filters.compileFilter(fFilterText, &mask);
  if (fFilter && !mask.empty()) {
    VText shown;
    SetFromMacText(shown, mask);
    // The base SetText is called directly, so the mask is not run through the filter and a waiting
    // report flag is not used up.
    VFrameTextEdit::SetText(shown, 0);
  }
}

void VFilteredTextEdit::SetText(const VString& text, int16_t mode) {
  // The pointer is cleared before anything else, so one SetReportFlag serves one SetText and the
  // caller's bool is not written again later.
  bool* report = fReportFlag;
  fReportFlag = nullptr;
  const GridFilterServices& filters = Installed<GridFilterServices>();
  if (!fFilter || !filters.hasMask(fFilter)) {
    VFrameTextEdit::SetText(text, mode);
    if (report) *report = false;
    return;
  }
  std::string shown;
  int32_t caret = 0;
  filters.showThroughFilter(fFilter, MacTextOf(text), &shown, &caret);
  VText laid;
  SetFromMacText(laid, shown);
  VFrameTextEdit::SetText(laid, 0);
  SetSelection(caret, caret + 1);
  if (report) *report = true;
}

int32_t VFilteredTextEdit::GetUnfilteredText(VString& text) {
  VText shown;
  GetText(shown, 0, -1);
  if (!fFilter) {
    text.AssignString(shown);
    return text.GetLength();
  }
  std::string value;
  Installed<GridFilterServices>().unfilterText(fFilter, MacTextOf(shown), &value);
  SetFromMacText(text, value);
  return text.GetLength();
}

int16_t VFilteredTextEdit::HandleKey(VKeySwitch& key) {
  const uint8_t c = fFilter ? FilterCharacterOf(key) : 0;
  if (c == 0) return VFrameTextEdit::HandleKey(key);
  const GridFilterServices& filters = Installed<GridFilterServices>();
  int32_t first = 0, last = 0;
  GetSelection(&first, &last);
  if (!filters.hasMask(fFilter)) {
    // Only what the filter takes is typed; the editing keys always edit.
    if (IsPrintable(c)) {
      VText text;
      GetText(text, 0, -1);
      // The filter works on a copy that is then dropped: only its verdict counts, and the base
      // frame does the typing.
      std::string typed = MacTextOf(text);
      int32_t caret = first;
      if (filters.filterKey(fFilter, c, &typed, &caret, last - first) != kGridFilterKeyTaken) return kKeyHandled;
    }
    return VFrameTextEdit::HandleKey(key);
  }
  VText text;
  GetText(text, 0, -1);
  std::string shown = MacTextOf(text);
  const std::string before = shown;
  int32_t caret = first;
  filters.filterKey(fFilter, c, &shown, &caret, last - first);
  if (shown != before) {
    VText laid;
    SetFromMacText(laid, shown);
    VFrameTextEdit::SetText(laid, 0);
    // A key that only moves the caret leaves the text equal to before and does not mark it
    // modified.
    fModified = 1;
  }
  // The character at the caret stays selected: the next key types over it.
  SetSelection(caret, caret + 1);
  Invalidate(kRedrawLater);
  return kKeyHandled;
}
