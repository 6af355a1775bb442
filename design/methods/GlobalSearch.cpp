/*
 * Searches the design's tables, menus, lists, methods, triggers and pictures for one text and
 * gathers the hits in fResults. ApplySearchKind turns the chosen kind into scope flags, and it has
 * to run before a matcher is built, because the constructor reads the flags once and prepares its
 * patterns from them. GlobalSearchRun then goes through numbered phases, each Step doing one piece
 * of work, so that Run can stop on a time limit and be called again to continue. fPhase and
 * fPosition hold the place between calls. The matcher decides what matches and keeps the count of
 * matches in fCount.
 */
#include "design/methods/GlobalSearch.h"

#include <algorithm>
#include <cstring>

#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/LineStream.h"
#include "design/methods/CommentRecord.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/PictureIndexEntries.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/LanguageTextCompare.h"
#include "language/core/MenuDefinitionFormat.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTime.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/VSharedUniString.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr char kWildcard = '@';
// The length of a Pascal string is one byte, so a name or pattern passed in that form cannot hold
// more than 255 characters.
constexpr int16_t kLongestName = 255;
// Subtables lie at most this deep: a damaged descriptor that names itself is not followed forever.
constexpr int kDeepestSubtable = 8;

// A design object the component manager lets the search see (all of them without one).
bool ListedObject(TbTypeCode type, int16_t number) { return !TheModuleMgr() || TheModuleMgr()->IsObjectListed(type, number); }

std::string PString(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// Text beyond 255 bytes is cut off without notice; out must have room for 256 bytes, the length
// byte included.
void ToPascal(const std::string& text, unsigned char* out) {
  const size_t n = std::min<size_t>(text.size(), kLongestName);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

// Gives the form in which a field is shown in the results: table People and field Name give
// "[People]Name".
std::string FieldText(const std::string& table, const unsigned char* field) { return "[" + table + "]" + PString(field); }

}  // namespace

// Returned by reference to the method editor's state, so a change made by one caller is seen by
// the next.
GlobalSearchSettings& TheGlobalSearchSettings() { return TheMethodEditorState().globalSearch; }

// An out-of-range kind is brought to the nearest valid one. The scope flags other than forms and
// methods are all cleared first, so each case only names what it turns on; forms and methods come
// from the caller, and must be assigned before the switch because the object name kind overrides
// both.
void ApplySearchKind(GlobalSearchSettings& s, int16_t kind, bool searchForms, bool searchMethods) {
  s.kind = std::clamp<int16_t>(kind, kSearchKindExpression, kSearchKindAnyText);
  s.forms = searchForms;
  s.methods = searchMethods;
  s.menus = s.lists = s.names = s.comments = s.variables = s.fields = s.texts = s.objects = s.help = s.spare =
      s.tokens = s.methodNames = false;
  switch (s.kind) {
    case kSearchKindExpression: s.menus = s.names = s.variables = s.fields = s.tokens = true; break;
    case kSearchKindVariable: s.variables = s.tokens = true; break;
    case kSearchKindField: s.names = s.fields = s.tokens = true; break;
    case kSearchKindObjectName:
      s.objects = true;
      s.forms = true;
      s.methods = false;
      break;
    case kSearchKindComment: s.comments = s.tokens = true; break;
    default:
      s.menus = s.lists = s.names = s.comments = s.variables = s.fields = s.texts = s.objects = s.help = s.spare =
          s.methodNames = true;
      break;
  }
  // Whole words and case belong to the kinds that compare names.
  if (s.kind >= kSearchKindComment) s.wholeWord = s.caseSensitive = false;
  // Case counts only together with whole words: the patterns used without whole words carry
  // wildcards, while the case-sensitive name comparisons are plain equality and would take the
  // wildcard as an ordinary character.
  if (!s.wholeWord) s.caseSensitive = false;
}

GlobalSearchMatcher::GlobalSearchMatcher(const GlobalSearchSettings& s)
    : fCaseSensitive(s.caseSensitive), fWholeWord(s.wholeWord), fTokens(s.tokens), fComments(s.comments),
      fVariables(s.variables), fFields(s.fields) {
  // Two characters are kept free for the wildcards: a text of 300 characters is cut to 253, and
  // the pattern with its two wildcards is then exactly the 255 that ToPascal can hold.
  const std::string text = s.text.substr(0, kLongestName - 2);
  fText = text;
  fTextPattern = kWildcard + text + kWildcard;
  // For the text "Total", whole words compare names with "Total" itself; otherwise the pattern is
  // "@Total@", which finds it anywhere in a name.
  fNamePattern = s.wholeWord ? text : fTextPattern;
  if (!fTokens || text.empty()) return;
  // The search text read as one line of the language.
  VText converted;
  converted.FromChars(text.data(), 0, int32_t(text.size()), kCharSetMac);
  std::u16string units;
  // Characters of a VText are numbered from 1, hence the loop up to and including the length.
  for (int32_t i = 1; i <= converted.GetLength(); ++i) units += converted.GetUniChar(i);
  CParser parser;
  parser.Parse(nullptr, VSharedUniString(units.data(), int32_t(units.size())), true, nullptr);
  // The records are copied because the parser, a local object, is gone when the constructor ends.
  // The end-of-line record is left out: with it, the pattern could match only at the end of a
  // line. With no stream the pattern stays empty, and MatchTokenLine then finds nothing except in
  // comments.
  if (TbHandle stream = parser.Stream()) {
    int32_t at = 0;
    for (TokenRecord r = ReadRecord(stream, &at); r.Kind() != kTokenEndOfLine; r = ReadRecord(stream, &at))
      fPatternTokens.emplace_back(r.bytes, r.bytes + kTokenRecordSize);
  }
}

GlobalSearchMatcher::~GlobalSearchMatcher() = default;

// Unlike MatchName and MatchText this does not raise fCount; SearchInMethod counts the line once
// it is known to match.
bool GlobalSearchMatcher::Contains(const uint8_t* text, int32_t length) const {
  if (fText.empty() || length <= 0) return false;
  if (fCaseSensitive)
    return std::string(reinterpret_cast<const char*>(text), size_t(length)).find(fText) != std::string::npos;
  return CompareTextRuns(text, reinterpret_cast<const uint8_t*>(fTextPattern.data()), length,
                         int32_t(fTextPattern.size())) == 0;
}

// Names of tokens: equal with whole words, else the line's contains the pattern's.
bool GlobalSearchMatcher::NameRule(const uint8_t* line, const uint8_t* pattern) const {
  // Both names start with their length byte. The limit keeps the copies below within their 32-byte
  // buffers, so kTokenNameLimit must not exceed 31.
  const int32_t n = std::min<int32_t>(line[0], kTokenNameLimit), m = std::min<int32_t>(pattern[0], kTokenNameLimit);
  if (fWholeWord) {
    if (fCaseSensitive) return n == m && std::memcmp(line + 1, pattern + 1, size_t(n)) == 0;
    unsigned char a[32], b[32];
    a[0] = uint8_t(n), b[0] = uint8_t(m);
    std::memcpy(a + 1, line + 1, size_t(n));
    std::memcpy(b + 1, pattern + 1, size_t(m));
    return CompareText255(a, b, true) == 0;
  }
  std::string wild = kWildcard + std::string(reinterpret_cast<const char*>(pattern + 1), size_t(m)) + kWildcard;
  return CompareTextRuns(line + 1, reinterpret_cast<const uint8_t*>(wild.data()), n, int32_t(wild.size())) == 0;
}

// Compares one token of a line with one of the pattern, in three ways: a search for variables
// only, a search for fields only, and otherwise kind against kind and content against content.
bool GlobalSearchMatcher::MatchToken(const uint8_t* line, const uint8_t* pattern) const {
  const uint8_t kind = line[0], wanted = pattern[0];
  // These two kinds are treated as one family when whole words are off.
  auto isLocal = [](uint8_t k) { return k == kTokenLocalVariable || k == kTokenInterprocessVariable; };
  if (fVariables && !fFields) {
    if (kind == kTokenProcessVariable) {
      unsigned char name[256], patternText[256];
      // A process variable is compared with the whole search text, not with the pattern's token,
      // so the text need not itself have been parsed as a process variable: "Total" finds vTotal
      // when whole words are off.
      ToPascal(std::string(reinterpret_cast<const char*>(line + 3), std::min<int32_t>(line[2], kTokenNameLimit)), name);
      ToPascal(fNamePattern, patternText);
      return fCaseSensitive ? std::string(reinterpret_cast<const char*>(name + 1), name[0]) == fNamePattern
                            : CompareText255(name, patternText, true) == 0;
    }
    if (isLocal(kind) && (!fWholeWord || kind == wanted)) return NameRule(line + 2, pattern + 2);
    return false;
  }
  if (fFields && !fVariables) {
    if (kind != kTokenField) return false;
    int16_t table = 0, field = 0;
    // A field token holds the field number at byte 2 and the table number at byte 4, both copied
    // out rather than read through a cast pointer.
    std::memcpy(&field, line + 2, 2);
    std::memcpy(&table, line + 4, 2);
    TbHandle d = TableDescriptor(table);
    if (!d) return false;
    unsigned char tableName[256], fieldName[32];
    StructureTableName(table, tableName);
    DescriptorFieldName(d, field, fieldName);
    // The name is built with its table, so a whole-word search has to give "[People]Name" in full,
    // while "Name" is enough without whole words. The pattern's token plays no part here.
    const std::string full = "[" + PString(tableName) + "]" + PString(fieldName);
    unsigned char name[256], patternText[256];
    ToPascal(full, name);
    ToPascal(fNamePattern, patternText);
    return fCaseSensitive ? full == fNamePattern : CompareText255(name, patternText, true) == 0;
  }
  // From here on the kinds must agree, except that without whole words a local variable may match
  // an interprocess one and the reverse.
  if (kind != wanted && !(!fWholeWord && isLocal(kind) && isLocal(wanted))) return false;
  switch (kind) {
    case kTokenOperator: return line[2] == pattern[2];
    case kTokenCommand:
    case kTokenParameter: return std::memcmp(line + 2, pattern + 2, 2) == 0;
    case kTokenConstant:
      if (line[2] != pattern[2]) return false;
      if (line[2] == kConstantString) return NameRule(line + 4, pattern + 4);
      // Constants with a fixed-size value match when all ten bytes from byte 4 are the same; a
      // constant type not named here never matches.
      if (line[2] == kConstantReal || line[2] == kConstantDate || line[2] == kConstantLong ||
          line[2] == kConstantTime || line[2] == kConstantLong8)
        return std::memcmp(line + 4, pattern + 4, 10) == 0;
      return false;
    case kTokenField: {
      int16_t depth = 0;
      std::memcpy(&depth, line + 6, 2);
      // The field, table and depth take 6 bytes from byte 2, and each level adds 2: a depth of 1
      // compares 8 bytes. The clamp keeps a bad depth from carrying the comparison past the end of
      // the record.
      depth = std::clamp<int16_t>(depth, 0, int16_t((kTokenRecordSize - 8) / 2));
      return std::memcmp(line + 2, pattern + 2, size_t(6 + 2 * depth)) == 0;
    }
    case kTokenProcessVariable:
    case kTokenMethod:
    case kTokenPluginRoutine:
    case kTokenNamedConstant:
    case kTokenLocalVariable:
    case kTokenInterprocessVariable: return NameRule(line + 2, pattern + 2);
    case kTokenComment:
    case kTokenUntokenised: return NameRule(line + 4, pattern + 4);
    // Other kinds carry nothing that is compared; being of the same kind is enough.
    default: return true;
  }
}

// Returns whether the line matches, without raising fCount or disposing of the line; both are left
// to the caller.
bool GlobalSearchMatcher::MatchTokenLine(TbHandle line) {
  if (!line) return false;
  std::vector<std::vector<uint8_t>> tokens;
  int32_t at = 0;
  for (TokenRecord r = ReadRecord(line, &at); r.Kind() != kTokenEndOfLine; r = ReadRecord(line, &at))
    tokens.emplace_back(r.bytes, r.bytes + kTokenRecordSize);
  if (fComments) {
    // A comment's text is looked at directly, its length at byte 4 and its characters from byte 5,
    // because the tokens parsed from the search text need not be a comment.
    for (const auto& t : tokens)
      if (t[0] == kTokenComment && Contains(t.data() + 5, std::min<int32_t>(t[4], kTokenRecordSize - 5))) return true;
    if (!fVariables && !fFields) return false;
  }
  // An empty pattern would count as fully matched at the first token of any line.
  if (fPatternTokens.empty()) return false;
  // The pattern's tokens must follow one another in the line without a gap, but may start at any
  // token. With two pattern tokens and a line of five, a start at the last token matches one at
  // most and so fails.
  for (size_t start = 0; start < tokens.size(); ++start) {
    size_t i = 0;
    while (i < fPatternTokens.size() && start + i < tokens.size() &&
           MatchToken(tokens[start + i].data(), fPatternTokens[i].data()))
      ++i;
    if (i == fPatternTokens.size()) return true;
  }
  return false;
}

bool GlobalSearchMatcher::MatchName(const unsigned char* name) {
  // An empty text without whole words gives the pattern "@@", which would match every name.
  if (fNamePattern.empty() || fNamePattern == std::string(2, kWildcard)) return false;
  bool matched;
  if (fCaseSensitive) {
    matched = PString(name) == fNamePattern;
  } else {
    unsigned char pattern[256];
    ToPascal(fNamePattern, pattern);
    matched = CompareText255(name, pattern, true) == 0;
  }
  if (matched) ++fCount;
  return matched;
}

bool GlobalSearchMatcher::MatchText(const uint8_t* text, int32_t length) {
  // Two characters or fewer means that the pattern is only its wildcards, that is, an empty search
  // text.
  if (fTextPattern.size() <= 2 || length <= 0) return false;
  const bool matched = CompareTextRuns(text, reinterpret_cast<const uint8_t*>(fTextPattern.data()), length,
                                       int32_t(fTextPattern.size())) == 0;
  if (matched) ++fCount;
  return matched;
}

// Returns the number, from 1, of the first matching line, or 0 when none matches or the method has
// no code. A method adds at most one to fCount, however many of its lines would match.
int32_t GlobalSearchMatcher::SearchInMethod(int16_t methodNumber) {
  int16_t lineCount = 0;
  int32_t header[2] = {0, 0};
  TbHandle code = LoadMethodCode(methodNumber, &lineCount, header);
  if (!code) return 0;
  // The count may be negative, and its magnitude is used; it is widened before the sign change
  // because 32768 does not fit in 16 bits. The size of the handle limits it too, so that no line
  // handle is read past the end.
  const int32_t count = std::min<int32_t>(lineCount < 0 ? -int32_t(lineCount) : lineCount,
                                          TbGetHandleSize(code) / int32_t(sizeof(TbHandle)));
  int32_t found = 0;
  // The loop goes on after a match because each line handle has to be disposed of here; leaving
  // early would leak the remaining ones.
  for (int32_t i = 0; i < count; ++i) {
    TbHandle line = nullptr;
    std::memcpy(&line, *code + int64_t(i) * int64_t(sizeof(TbHandle)), sizeof line);
    if (!found && line && fTokens) {
      if (MatchTokenLine(line)) {
        found = i + 1;
        // Counted here because MatchTokenLine does not count, whereas MatchText in the other
        // branch does so itself.
        ++fCount;
      }
    } else if (!found && line) {
      // Without tokens the line is written back as text, so the search can match across several
      // tokens or within part of one.
      CTokens2Text writer(line, nullptr);
      VSharedUniString styled;
      writer.GetText(styled);
      const std::string text = PlainMacText(styled);
      if (MatchText(reinterpret_cast<const uint8_t*>(text.data()), int32_t(text.size()))) found = i + 1;
    }
    if (line) TbDisposeHandle(line);
  }
  TbDisposeHandle(code);
  return found;
}

bool GlobalSearchMatcher::SearchInComment(uint32_t type, int16_t number) {
  TbHandle resource = GetPseudoResource(type, number, true);
  if (!resource || !*resource) return false;
  CommentContent content;
  if (!ReadCommentRecord(reinterpret_cast<const uint8_t*>(*resource), size_t(TbGetHandleSize(resource)), &content))
    return false;
  return MatchText(content.text.data(), int32_t(content.text.size()));
}

GlobalSearchRun::GlobalSearchRun(const GlobalSearchSettings& settings) : fSettings(settings), fMatcher(settings) {
  // An empty text ends the run before it begins, and the first Step returns false.
  if (settings.text.empty()) fPhase = kPhaseDone;
  else LoadMethodNameList();
}

// Both positions go back to 0 since the next phase counts its own objects. Phase 2 has no step, so
// phase 1 is followed by 3.
void GlobalSearchRun::Next() {
  fPosition = 0;
  ++fPhase;
  fFormPosition = 0;
  if (fPhase == 2) ++fPhase;
}

// Does one piece of work and returns false once the run is done. A phase without a case moves on
// to the next one, and calling again after the end changes nothing.
bool GlobalSearchRun::Step() {
  switch (fPhase) {
    case 1: TableStep(); break;
    case 3: MenuStep(); break;
    case 4: ListStep(); break;
    case 5: FormStep(); break;
    case 6: MethodStep(); break;
    case 7: TriggerStep(); break;
    case 8: PictureStep(); break;
    default:
      if (fPhase < kPhaseDone) Next();
      break;
  }
  return !Done();
}

void GlobalSearchRun::Run(uint32_t ticks) {
  const uint32_t start = TbTickCount();
  // The time is looked at after each step, so every call makes some progress, and a long step such
  // as the menus can overrun the limit. With ticks at 0 the run goes on to its end.
  while (Step())
    if (ticks && TbTickCount() - start >= ticks) break;
}

void GlobalSearchRun::TableStep() {
  if (fPosition >= DescriptorTableCount()) return Next();
  // fPosition counts tables from 0 while tables are numbered from 1; the results below carry the
  // value counted from 0.
  const int16_t table = int16_t(fPosition + 1);
  TbHandle d = TableDescriptor(table);
  unsigned char name[256];
  StructureTableName(table, name);
  if (d && name[0]) {
    const std::string tableName = PString(name);
    if (fSettings.names && fMatcher.MatchName(name))
      fResults.push_back(SearchResult{kResultTable, tableName, fPosition, 0, 0, {}});
    // The fields, and those of its subtables named under the same table.
    auto visit = [&](auto& self, TbHandle descriptor, int depth) -> void {
      // The table itself is depth 0. A generic lambda cannot call itself by name, hence the self
      // argument.
      if (!descriptor || depth > kDeepestSubtable) return;
      for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
        unsigned char field[32];
        DescriptorFieldName(descriptor, f, field);
        const uint8_t type = FieldType(descriptor, f);
        if (fSettings.names && fMatcher.MatchName(field))
          fResults.push_back(SearchResult{int16_t(kResultFieldBase + type), FieldText(tableName, field), fPosition,
                                          f - 1, 0, {}});
        // Fields found in a subtable are reported with the outer table's name and position, but
        // with their own index in the subtable.
        if (type == kFieldSubtable) self(self, DescriptorSubtable(descriptor, f), depth + 1);
      }
    };
    visit(visit, d, 0);
  }
  // Advanced only now, because the results above record the current position, and also for a table
  // without a name or descriptor, which would otherwise hold the run here forever.
  ++fPosition;
}

// Every bar's menus, in one step: each menu's title, then its items' texts.
void GlobalSearchRun::MenuStep() {
  if (fSettings.menus) {
    TbHandle index = GetPseudoResource(kMenuBarIndexType, 0, true);
    const int32_t indexSize = index && *index ? TbGetHandleSize(index) : 0;
    int16_t bars = 0;
    if (indexSize >= 2) std::memcpy(&bars, *index, 2);
    bars = int16_t(std::clamp<int32_t>(bars, 0, indexSize / 2 - 1));
    for (int16_t b = 1; b <= bars; ++b) {
      int16_t barNumber = 0;
      std::memcpy(&barNumber, *index + 2 * b, 2);
      // An entry of -1 names no bar; it gets size 0 and is passed over by the test that follows.
      TbHandle bar = barNumber == -1 ? nullptr : GetPseudoResource(kBarDefinitionType, barNumber, true);
      const int32_t barSize = bar && *bar ? TbGetHandleSize(bar) : 0;
      if (barSize < kBarHeadBytes) continue;
      int16_t menus = 0;
      std::memcpy(&menus, *bar, 2);
      // The stored count is limited to the entries that fit in the block, so a damaged count
      // cannot lead the reads past its end.
      menus = int16_t(std::clamp<int32_t>(menus, 0, (barSize - kBarHeadBytes) / kBarEntryBytes));
      for (int16_t m = 0; m < menus; ++m) {
        int16_t menuNumber = 0;
        std::memcpy(&menuNumber, *bar + kBarHeadBytes + kBarEntryBytes * m, 2);
        // A menu that belongs to several bars is searched once for each of them, and its matches
        // are listed each time.
        TbHandle menu = GetPseudoResource(kMenuDefinitionType, menuNumber, true);
        const int32_t menuSize = menu && *menu ? TbGetHandleSize(menu) : 0;
        if (menuSize < kMenuHeadBytes) continue;
        unsigned char title[kMenuTitleBytes + 1];
        title[0] = uint8_t(std::min<int32_t>(uint8_t((*menu)[kMenuTitleAt]), kMenuTitleBytes - 1));
        std::memcpy(title + 1, *menu + kMenuTitleAt + 1, title[0]);
        // Position 0 stands for the title; items are recorded from 1, so the third item of a menu
        // gives 3.
        if (fMatcher.MatchName(title)) fResults.push_back(SearchResult{kResultMenu, PString(title), menuNumber, 0, 0, {}});
        int16_t items = 0;
        std::memcpy(&items, *menu, 2);
        items = int16_t(std::clamp<int32_t>(items, 0, (menuSize - kMenuHeadBytes) / kMenuItemBytes));
        for (int16_t i = 0; i < items; ++i) {
          const char* record = *menu + kMenuHeadBytes + kMenuItemBytes * i;
          unsigned char text[64];
          text[0] = uint8_t(std::min<int32_t>(uint8_t(record[0]), 62));
          std::memcpy(text + 1, record + 1, text[0]);
          if (fMatcher.MatchName(text))
            fResults.push_back(SearchResult{kResultMenu, PString(text), menuNumber, i + 1, 0, {}});
        }
      }
    }
  }
  Next();
}

// Each list's name, then its items at every depth; a list whose component hides it is passed over.
void GlobalSearchRun::ListStep() {
  if (fSettings.lists) {
    for (const auto& [number, name] : ChoiceListIndexEntries()) {
      if (!ListedObject(kChoiceListType, number)) continue;
      // The comparison sees at most 255 bytes of the name, but the result keeps it whole.
      unsigned char pascal[256];
      pascal[0] = uint8_t(std::min<size_t>(name.size(), 255));
      std::memcpy(pascal + 1, name.data(), pascal[0]);
      if (fMatcher.MatchName(pascal)) fResults.push_back(SearchResult{kResultList, name, number, 0, 0, {}});
      ChoiceListMatches(number, [&](const unsigned char* text) {
        if (fMatcher.MatchName(text)) fResults.push_back(SearchResult{kResultList, PString(text), 0, 0, 0, {}});
        return false;
      });
    }
  }
  Next();
}

void GlobalSearchRun::PictureStep() {
  if (fSettings.objects)
    for (const PictureIndexEntry& e : PictureIndexEntries(GetPseudoResource(kPictureIndexType, kPictureIndexNumber, true)))
      if (fMatcher.MatchName(e.name)) fResults.push_back(SearchResult{kResultPicture, PString(e.name), e.number, 0, 0, {}});
  Next();
}

void GlobalSearchRun::MethodStep() {
  if (!fSettings.methods || fPosition >= ProjectMethodCount()) return Next();
  const ProjectMethodEntry entry = ProjectMethodAt(int16_t(fPosition + 1));
  // Advanced before the early return, so that an entry numbered 0 is passed over instead of being
  // met again at each step.
  ++fPosition;
  if (entry.number == 0) return;
  const std::string name = PString(entry.name);
  if (fSettings.methodNames && fMatcher.MatchName(entry.name)) {
    fResults.push_back(SearchResult{kResultMethod, name, entry.number, 0, 0, {}});
  } else if (const int32_t line = fMatcher.SearchInMethod(entry.number)) {
    fResults.push_back(SearchResult{kResultMethod, name, entry.number, 0, line, {}});
  }
  if (fSettings.comments && fMatcher.SearchInComment(kCommentMethod, entry.number))
    fResults.push_back(SearchResult{kResultComment, name, 3, entry.number, 0, {}});
}

void GlobalSearchRun::TriggerStep() {
  if (!fSettings.methods || fPosition >= DescriptorTableCount()) return Next();
  // Advanced before the tests, so a table without a trigger costs one step and is left behind.
  const int16_t table = int16_t(++fPosition);
  TbHandle d = TableDescriptor(table);
  const int16_t method = d ? DescriptorTriggerMethod(d) : 0;
  if (method <= 0) return;
  unsigned char name[256];
  StructureTableName(table, name);
  // The match is listed as a method, under the name of the table that owns the trigger.
  if (const int32_t line = fMatcher.SearchInMethod(method))
    fResults.push_back(SearchResult{kResultMethod, PString(name), method, 0, line, {}});
}
