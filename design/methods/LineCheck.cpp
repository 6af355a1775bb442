/*
 * Judges tokenised lines in two separate ways. LineMessage looks only at the sequence of token
 * kinds and picks a message number, while ValidateLine walks the stored bytes record by record and
 * returns a damage code. CheckLine serves either that message or the syntax of the command around
 * the caret, which CommandAtCaret finds with a stack of open calls. ValidateMethod runs
 * ValidateLine over a loaded method, and CheckFormula needs both kinds of check to pass.
 */
#include "design/methods/LineCheck.h"

#include <cstring>

#include "design/methods/CParser.h"
#include "design/methods/CommandSyntax.h"
#include "design/methods/LineStream.h"
#include "design/methods/MethodTexts.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/TableDescriptors.h"
#include "language/core/TokenReader.h"
#include "toolbox/streams/CPseudoResFile.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// Low enough to stay negative whatever follows: a stored line holds at most 31723 token bytes at
// two or more per record, so fewer than 16000 openings can be added to it.
constexpr int32_t kBefore = -99999;
constexpr int16_t kDeepestPath = 5;

// Relies on the numeric order of the token kinds: a kind inserted inside either range becomes a
// keyword here.
bool IsKeyword(uint8_t k) { return (k >= kTokenWhile && k <= kTokenEndCase) || (k >= kTokenFor && k <= kTokenUntil); }

// LineMessage allows these at most one other token beside comments on their line. While, For and
// Until are left out, so any number of tokens may follow them.
bool ClosesOrSwitches(uint8_t k) {
  return k == kTokenEndWhile || k == kTokenElse || k == kTokenEndIf || k == kTokenCaseOf || k == kTokenEndCase ||
         k == kTokenEndFor || k == kTokenRepeat;
}

// A pair of counters: a closing token before any opening one marks the line for good.
struct Balance {
  int32_t open = 0;
  int32_t close = 0;
  void Open() { ++open; }
  void Close() {
    // For a closing token followed by an opening one, open goes to -99999 and then -99998 while
    // close is 1, so MoreClosing holds although there is one of each.
    if (open == 0) open = kBefore;
    ++close;
  }
  bool MoreClosing() const { return close > open; }
  bool MoreOpening() const { return open > close; }
};

// Reads the field at byte 2, the table at 4, the path's depth at 6 and the path itself from 8.
// Table 0 means the default table; without one there is no descriptor to check against, and the
// field passes.
bool ValidField(TbHandle defaultTable, const uint8_t* t) {
  int16_t field, table, depth;
  std::memcpy(&field, t + 2, 2);
  std::memcpy(&table, t + 4, 2);
  std::memcpy(&depth, t + 6, 2);
  if (field < 0 || table < 0 || depth < 0) return false;
  TbHandle d = nullptr;
  if (table > 0) {
    if (table > DescriptorTableCount()) return false;
    d = TableDescriptor(table);
    if (field > DescriptorFieldCount(d)) return false;
  } else if (defaultTable) {
    d = defaultTable;
    if (field > DescriptorFieldCount(d)) return false;
  }
  if (depth > kDeepestPath || !d) return true;
  int16_t last = field;
  // Each level needs the current field to be a subtable before entering it. With depth 2 and path
  // 3, 1, the field itself and field 3 of its subtable must both be subtables, while the final
  // field 1 only has to exist.
  for (int16_t level = 0; level < depth; ++level) {
    if (FieldType(d, last) != kSubtableFieldType) return false;
    d = DescriptorSubtable(d, last);
    std::memcpy(&last, t + 8 + 2 * level, 2);
    if (last < 1 || last > DescriptorFieldCount(d)) return false;
  }
  return true;
}

// The stack of the command calls open at a point of the line, innermost on top.
class CommandCalls {
 public:
  bool Empty() const { return !fTop; }
  int16_t Innermost() const { return fTop ? fTop->fCommand : 0; }
  void Step(const CToken& token) {
    const TokenRecord& r = token.Record();
    switch (r.Kind()) {
      // The new entry takes ownership of the old top, so the whole stack hangs from fTop.
      case kTokenCommand: fTop = std::make_unique<CCurrentCommand>(std::move(fTop), token.Start(), r.Word(2)); break;
      case kTokenOpen:
        if (fTop) ++fTop->fParentheses;
        break;
      case kTokenClose:
        // A call without parentheses ends where its enclosing call's parenthesis closes.
        while (fTop && fTop->fParentheses == 0) Pop();
        // In A(B) the loop above has removed B, which opened no parenthesis; A's count then falls
        // from 1 to 0 and A ends too. A call with inner parentheses still open stays.
        if (fTop && --fTop->fParentheses == 0) Pop();
        break;
      case kTokenSeparator:
        // In A(B;C) the separator ends B, whose count is 0, but leaves A, whose parenthesis is
        // still open.
        if (fTop && fTop->fParentheses == 0) Pop();
        break;
      case kTokenAssign:
        while (fTop) Pop();
        break;
      default: break;
    }
  }
  // Unlinked one by one: a long line's stack never recurses through its links.
  ~CommandCalls() {
    while (fTop) Pop();
  }

 private:
  // The link is moved out before the old entry is deleted, so that entry dies with an empty link
  // and takes no other with it. fTop must not be null.
  void Pop() { fTop = std::move(fTop->fEnclosing); }
  std::unique_ptr<CCurrentCommand> fTop;
};

}  // namespace

// The command whose call is open where the caret stands: the stack of the calls of the tokens that
// end at or before it, so a nested call's syntax shows inside its parentheses and the enclosing
// call's after them.
int16_t CommandAtCaret(const CParser& parser, int32_t caret) {
  if (caret <= 0) return 0;
  CommandCalls calls;
  for (int32_t i = 0; i < parser.TokenCount() && parser.GetToken(i)->End() <= caret; ++i) calls.Step(*parser.GetToken(i));
  return calls.Innermost();
}

// The flag hasSyntax only echoes wantSyntax; it does not tell whether a command was found. The
// return value does, since text starts empty and stays so without a command or message.
bool CheckLine(const CParser& parser, VSharedUniString& text, int32_t caret, bool* hasSyntax, bool wantSyntax) {
  text = VSharedUniString();
  if (hasSyntax) *hasSyntax = wantSyntax;
  if (wantSyntax) {
    const int16_t command = CommandAtCaret(parser, caret);
    if (command > 0) GetCommandSyntax(command, text);
  } else if (const int16_t item = LineMessage(parser)) {
    unsigned char message[256];
    GetIndexedString(message, kLineMessagesList, item);
    std::u16string units;
    // The message is a Pascal string: byte 0 is its length and the characters start at 1.
    for (int32_t i = 1; i <= message[0]; ++i) units.push_back(MacToUnicode(message[i]));
    text = VSharedUniString(units.data(), int32_t(units.size()));
  }
  return text.GetLength() > 0;
}

// Gathers everything in one pass, then returns the first message that applies, so the order of the
// returns is their priority. With an Else as the second of two tokens the result is 12; with a
// third token it is 11, although both flags are set. Comments count for nothing, so a keyword
// after a comment still stands first.
int16_t LineMessage(const std::vector<uint8_t>& kinds) {
  bool unknown = false, keywordWithMore = false, misplacedKeyword = false;
  Balance parentheses, braces, brackets;
  int32_t index = 0, nonComments = 0;
  for (uint8_t k : kinds) {
    if (k == kTokenComment) continue;
    ++nonComments;
    switch (k) {
      case kTokenOpen: parentheses.Open(); break;
      case kTokenClose: parentheses.Close(); break;
      case kTokenOpenIndex: braces.Open(); break;
      case kTokenCloseIndex: braces.Close(); break;
      case kTokenOpenChar: brackets.Open(); break;
      case kTokenCloseChar: brackets.Close(); break;
      case kTokenUntokenised: unknown = true; break;
      default: break;
    }
    if (IsKeyword(k)) {
      if (ClosesOrSwitches(k)) keywordWithMore = true;
      if (index > 0) misplacedKeyword = true;
    }
    ++index;
  }
  if (unknown) return 8;
  if (keywordWithMore && nonComments > 2) return 11;
  if (misplacedKeyword) return 12;
  if (parentheses.MoreClosing() || parentheses.open < 0) return 3;
  if (parentheses.MoreOpening()) return 4;
  if (braces.MoreClosing() || braces.open < 0) return 1;
  if (braces.MoreOpening()) return 2;
  if (brackets.MoreClosing() || brackets.open < 0) return 5;
  if (brackets.MoreOpening()) return 6;
  return 0;
}

int16_t LineMessage(const CParser& parser) {
  if (parser.LineTooLong()) return kLineTooLongMessage;
  std::vector<uint8_t> kinds;
  for (int32_t i = 0; i < parser.TokenCount(); ++i) kinds.push_back(parser.GetToken(i)->Record().Kind());
  return LineMessage(kinds);
}

int16_t ValidateLine(TbHandle defaultTable, TbHandle line) {
  if (!line || !*line) return kLineUnreadable;
  const int32_t used = LineUsed(line);
  HandleStateSaver lock;
  // The pointer taken next goes into the block itself, which must not move while descriptors are
  // looked up during the walk.
  lock.SaveAndLock(line);
  const uint8_t* tokens = reinterpret_cast<const uint8_t*>(*line) + kLineHeadSize;
  for (int32_t at = 0; at < used;) {
    const uint8_t* t = tokens + at;
    const uint8_t k = t[0];
    if (k > kTokenNamedConstant) return kLineBadKind;
    const int32_t size = TokenSize(t, used - at);
    if (size <= 0) {
      if (k == kTokenInvalid) return kLineBadKind;
      // A constant whose first four bytes are present gets its own code; one cut shorter counts as
      // unreadable.
      if (k == kTokenConstant && used - at >= 4) return kLineBadConstant;
      return kLineUnreadable;
    }
    int16_t word;
    // Read for every kind, but in a two-byte record these bytes belong to whatever follows, so
    // only cases with longer records may use the word.
    std::memcpy(&word, t + 2, 2);
    switch (k) {
      case kTokenOperator:
        if (t[2] > 24) return kLineBadOperator;
        break;
      case kTokenCommand:
        if (word > CommandCount()) return kLineBadCommand;
        break;
      case kTokenParameter:
        if (word < -1) return kLineBadParameter;
        break;
      case kTokenField:
        if (!ValidField(defaultTable, t)) return kLineBadField;
        break;
      default: break;
    }
    at += size;
  }
  return kLineValid;
}

int16_t ValidateMethod(TbHandle defaultTable, int16_t methodNumber) {
  int16_t count = 0;
  int32_t header[2] = {0, 0};
  TbHandle code = LoadMethodCode(methodNumber, &count, header);
  if (!code) return kLineUnreadable;
  // A negative count stands for the same number of lines. The handle's size gives the entries
  // really there: with a count of -12 and room for 10, the eleventh line yields kLineMissing
  // unless an earlier one fails.
  const int32_t lines = count < 0 ? -int32_t(count) : count;
  const int32_t held = TbGetHandleSize(code) / int32_t(sizeof(TbHandle));
  int16_t result = kLineValid;
  for (int32_t i = 0; i < lines && result == kLineValid; ++i) {
    TbHandle line = nullptr;
    // The array is dereferenced anew for each line, so it may move while a line is being
    // validated.
    if (i < held) std::memcpy(&line, *code + int64_t(i) * int64_t(sizeof line), sizeof line);
    result = line && *line ? ValidateLine(defaultTable, line) : int16_t(kLineMissing);
  }
  // The loop stops through its condition instead of returning, so a failed method is released here
  // as well.
  DisposeHandleArray(&code, &count);
  // On a client the structure mirrors the server's file and keeps what it fetched in a cache file;
  // the structure's own file holds the method itself, which stays.
  if (gStructurePseudoResFile && gStructurePseudoResFile->GetCacheFile())
    gStructurePseudoResFile->GetCacheFile()->DropEntry(kMethodCodeType, methodNumber);
  return result;
}

bool CheckFormula(TbHandle defaultTable, TbHandle line) {
  // Must come first: ReadRecord reports a damaged record as the end of the line, so the loop below
  // would judge only the part before it. An empty stream passes both checks.
  if (ValidateLine(defaultTable, line) != kLineValid) return false;
  std::vector<uint8_t> kinds;
  int32_t position = 0;
  for (TokenRecord r = ReadRecord(line, &position); r.Kind() != kTokenEndOfLine; r = ReadRecord(line, &position))
    kinds.push_back(r.Kind());
  return LineMessage(kinds) == 0;
}
