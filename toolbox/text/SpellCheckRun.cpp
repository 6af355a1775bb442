/*
 * Walks a holder's text through the spelling library. Prepare has to run first; NextError then
 * fetches blocks and sends requests until a word is reported, and leaves the walk standing on that
 * word. Ignore or Change, directly or through the methods built on them, moves past it before the
 * next NextError. Two places are tracked together: the request runs through a copy of the block,
 * while the position and the end count in the holder's own text, so they drift apart once a
 * replacement changes the length.
 */
#include "toolbox/text/SpellCheckRun.h"

#include <algorithm>
#include <cstring>

#include "toolbox/text/SpellingBinding.h"

namespace {

// Below 32767, because a request carries its length as an int16_t.
constexpr int32_t kLongestBlock = 32000;
constexpr int32_t kMostChecksAfterAWord = 100;
constexpr int16_t kStateStart = 2, kStateAfterError = 1;

// Taken as uint8_t so that characters above 127 do not turn negative and pass as blanks.
bool EndsSentenceOrWord(uint8_t c) { return c <= 32 || c == '!' || c == '.' || c == '?'; }

}  // namespace

bool VStringSpellClient::ReplaceRange(const std::string& text, int32_t first, int32_t last) {
  first = std::clamp(first, 0, int32_t(fText.size()));
  // A last before first becomes first, so a reversed range inserts. In a text of 10 characters,
  // 8..20 replaces 8..10.
  last = std::clamp(last, first, int32_t(fText.size()));
  fText.replace(size_t(first), size_t(last - first), text);
  return true;
}

bool VStringSpellClient::SelectRange(int32_t first, int32_t last) {
  selectedFirst = first;
  selectedLast = last;
  return true;
}

void VStringSpellClient::GetCheckRange(int32_t* first, int32_t* last) {
  *first = 0;
  *last = int32_t(fText.size());
}

void VStringSpellClient::GetTextRange(int32_t first, int32_t last, std::string* text) {
  first = std::clamp(first, 0, int32_t(fText.size()));
  last = std::clamp(last, first, std::min(int32_t(fText.size()), first + kLongestBlock));
  *text = fText.substr(size_t(first), size_t(last - first));
  if (int32_t(text->size()) < kLongestBlock) return;
  // A full block is cut after its last word or sentence end, so that no word is split.
  for (size_t i = text->size(); i-- > 0;)
    if (EndsSentenceOrWord(uint8_t((*text)[i]))) {
      // The separator stays in the block. A full block without any separator is left whole, and a
      // word may then be split.
      text->resize(i + 1);
      return;
    }
}

// The run holds a reference of its own beside the maker's, and the destructor gives it back; the
// client must not be null.
VNLSAPISpellChecker::VNLSAPISpellChecker(VNLSAPISpellCheckerCom* client) : fClient(client) { fClient->Retain(); }

VNLSAPISpellChecker::~VNLSAPISpellChecker() {
  Release();
  fClient->ReleaseRef();
}

// An empty buffer is how NextError knows that no run is prepared, so it returns false from here
// until the next Prepare.
void VNLSAPISpellChecker::Release() { fSuggestions.clear(); }

bool VNLSAPISpellChecker::Prepare() {
  if (!IsSpellingAvailable()) return false;
  fPosition = 0;
  fRequest = SpellRequest{};
  fResult = SpellResult{};
  fSuggestions.assign(kSpellSuggestionBuffer, 0);
  fResult.areaSize = kSpellSuggestionArea;
  fResult.suggestions = fSuggestions.data();
  fResult.areaEnd = fSuggestions.data() + kSpellSuggestionArea;
  fClient->GetCheckRange(&fPosition, &fEnd);
  // No text is fetched yet, which lets CheckRange still move the position and the end after
  // Prepare.
  needBlock = true;
  fFinished = false;
  fRequest.state = kStateStart;
  return true;
}

// The request and the position move on by count characters.
void VNLSAPISpellChecker::Advance(int32_t count) {
  count = std::clamp(count, 0, int32_t(fRequest.length));
  fAt += count;
  fRequest.text = fText.data() + fAt;
  fRequest.length = int16_t(fRequest.length - count);
  fPosition += count;
}

bool VNLSAPISpellChecker::FetchBlock() {
  needBlock = false;
  if (fPosition >= fEnd) return false;
  fClient->GetTextRange(fPosition, fEnd, &fText);
  fAt = 0;
  fRequest.text = fText.data();
  fRequest.length = int16_t(std::min<size_t>(fText.size(), size_t(INT16_MAX)));
  return true;
}

bool VNLSAPISpellChecker::NextError() {
  if (fSuggestions.empty()) return false;
  for (;;) {
    if (needBlock && !FetchBlock()) return false;
    if (fRequest.length == 0) {
      fFinished = true;
      return false;
    }
    fResult.code = 0;
    const SpellStatus status = SpellCheckRequest(kSpellCheckNext, &fRequest, &fResult);
    if (status != 0 || fResult.code == kSpellNothingFound || fResult.code == kSpellNothingMore) {
      // A failed request counts as nothing found. The length is above 0 here, so the walk gains
      // ground even if the library fails each time, and the loop ends.
      Advance(fRequest.length);
      needBlock = true;
      continue;
    }
    if (fResult.length < 0) fResult.length = 1;
    // The offset counts from the request's start. At position 40, offset 5 and length 4 put the
    // walk at 45 and select 45..49; CurrentWord, Ignore and Change rely on standing there.
    Advance(fResult.offset);
    fRequest.state = kStateAfterError;
    fClient->SelectRange(fPosition, fPosition + fResult.length);
    if (fResult.code != kSpellReplace) return true;
    // A word of the replacement list is replaced without stopping.
    Change(std::string(fSuggestions.data(), strnlen(fSuggestions.data(), kSpellSuggestionArea)));
  }
}

std::string VNLSAPISpellChecker::CurrentWord() const {
  if (!fRequest.text || fResult.length <= 0) return std::string();
  return std::string(fRequest.text, size_t(std::min<int32_t>(fResult.length, fRequest.length)));
}

void VNLSAPISpellChecker::Ignore() {
  fClient->UnmarkError(fPosition, fPosition + fResult.length);
  Advance(fResult.length);
}

void VNLSAPISpellChecker::IgnoreAll() {
  // The word is read before Ignore, which moves the request past it.
  AddToSpellList(kSpellIgnoreList, CurrentWord(), nullptr);
  Ignore();
}

// With "teh" at 10 changed to "their", the request moves 3 characters in the old block, the
// position becomes 15 and the end grows by 2.
void VNLSAPISpellChecker::Change(const std::string& replacement) {
  const int32_t length = fResult.length;
  fClient->ReplaceRange(replacement, fPosition, fPosition + length);
  // The request walks the old block; the position and the end follow the new text.
  const int32_t before = fPosition;
  Advance(length);
  fPosition = before + int32_t(replacement.size());
  fEnd += int32_t(replacement.size()) - length;
}

void VNLSAPISpellChecker::ChangeAll(const std::string& replacement) {
  // Later occurrences come back as kSpellReplace, which NextError changes by itself.
  AddToSpellList(kSpellReplaceList, CurrentWord(), replacement.c_str());
  Change(replacement);
}

void VNLSAPISpellChecker::AddWord() {
  AddToUserDictionary(CurrentWord());
  fClient->UnmarkError(fPosition, fPosition + fResult.length);
  Ignore();
}

std::vector<std::string> VNLSAPISpellChecker::Suggestions() {
  std::vector<std::string> list;
  GetSuggestionsList(CurrentWord(), &list);
  return list;
}

bool VNLSAPISpellChecker::CheckRange(int32_t first, int32_t last) {
  if (!Prepare()) return true;
  fClient->BeginCheck();
  // Prepare has set the client's whole check range; it is narrowed before the first NextError
  // fetches text.
  fPosition = first;
  fEnd = last;
  int32_t checksAfterAWord = 0;
  bool reported = false;
  while (NextError()) {
    fClient->MarkError(fPosition, fPosition + fResult.length);
    reported = true;
    Ignore();
    if (reported && ++checksAfterAWord >= kMostChecksAfterAWord && needBlock) break;
  }
  Release();
  return true;
}
