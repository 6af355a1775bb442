/*
 * Lets a spelling dialog read, select and correct the text of a text-edit frame. SpellCheck wraps
 * the frame in a client and hands it to the installed dialog service, which reaches the text
 * through the client's overrides. Corrections go straight into the frame, so later ranges refer to
 * the changed text.
 */
#include "toolbox/text/VFrameTextEditSpellCheck.h"

#include "toolbox/text/SpellingDialogServices.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/VText.h"

namespace {

constexpr int32_t kLongestBlock = 32000;
constexpr char16_t kLastAnsi = 255;

bool EndsWord(char16_t c) { return c <= 32 || c == '!' || c == '.' || c == '?' || c > kLastAnsi; }

bool NoDialog(VNLSAPISpellCheckerCom*) { return false; }

}  // namespace

// The standard service shows nothing, so with it SpellCheck returns false.
template <>
const SpellingDialogServices ServiceHook<SpellingDialogServices>::kStandard = {.runDialog = NoDialog};

bool VFrameTextEditSpellCheckerCom::ReplaceRange(const std::string& text, int32_t first, int32_t last) {
  fFrame->SetSelection(first, last);
  VText replacement;
  replacement.FromCString(text.c_str(), kCharSetAnsi);
  fFrame->SetText(replacement, kTextReplaceSelection);
  fFrame->fModified = 1;
  return true;
}

bool VFrameTextEditSpellCheckerCom::SelectRange(int32_t first, int32_t last) {
  fFrame->SetSelection(first, last);
  fFrame->fModified = 1;
  return true;
}

void VFrameTextEditSpellCheckerCom::GetCheckRange(int32_t* first, int32_t* last) {
  VText text;
  fFrame->GetText(text, 0, -1);
  *first = 0;
  *last = text.GetLength();
}

void VFrameTextEditSpellCheckerCom::GetTextRange(int32_t first, int32_t last, std::string* out) {
  out->clear();
  if (last > first + kLongestBlock) last = first + kLongestBlock;
  VText text;
  fFrame->GetText(text, first, last);
  std::u16string chars;
  for (int32_t n = 1; n <= text.GetLength(); ++n) chars.push_back(text.GetUniChar(n));
  for (char16_t c : chars) out->push_back(c > kLastAnsi ? '*' : char(uint8_t(c)));
  // Only a full block is cut back; a shorter one is passed on whole. If the last word end is at
  // index 31990, 31991 characters stay; with no word end the block keeps its full length.
  if (int32_t(chars.size()) < kLongestBlock) return;
  for (size_t end = chars.size(); end > 0; --end)
    if (EndsWord(chars[end - 1])) {
      out->resize(end);
      return;
    }
}

// EndCheck puts back the value saved here, so the two must run as a pair, this one first.
void VFrameTextEditSpellCheckerCom::BeginCheck() {
  fSavedSelectionOption = fFrame->GetOption(kTextEditKeepSelection);
  fFrame->SetOption(kTextEditKeepSelection, 1);
}

void VFrameTextEditSpellCheckerCom::EndCheck() { fFrame->SetOption(kTextEditKeepSelection, fSavedSelectionOption); }

bool VFrameTextEdit::SpellCheck() {
  auto* client = new VFrameTextEditSpellCheckerCom(this);
  const bool shown = Installed<SpellingDialogServices>().runDialog(client);
  client->ReleaseRef();
  return shown;
}
