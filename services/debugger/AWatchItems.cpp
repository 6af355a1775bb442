/*
 * Supplies the rows of the debugger's watch tree with their names, value texts, children and
 * stream forms. WatchCategories makes the top rows, and expanding a row adds the rows below it.
 * Most rows hold just an identity, such as a name, table and field numbers or element indexes, and
 * look their value up at each request in the running process, the engine or the call named by a
 * stack and frame. WatchItemFromToken and its relatives turn tokenised code into the same rows.
 * ReadContent and WriteContent of a row must agree item by item.
 */
#include "services/debugger/AWatchItems.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientLocalSets.h"
#include "language/core/ArrayElements.h"
#include "language/core/CodeDescriptors.h"
#include "language/core/FieldReferences.h"
#include "language/core/LanguageTask.h"
#include "language/core/References.h"
#include "language/core/ValueCopies.h"
#include "language/core/MethodCode.h"
#include "language/core/TokenReader.h"
#include "services/debugger/ABreakManager.h"
#include "language/core/NamedVariables.h"
#include "language/core/NamedConstants.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/VQ9Variables.h"
#include "language/core/ValueDisplayTexts.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/EngineBits.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Sets.h"
#include "services/debugger/ABreakManager.h"
#include "services/debugger/AStack.h"
#include "services/debugger/AWatchCache.h"
#include "services/debugger/ActivityGauges.h"
#include "services/debugger/DebugEvaluation.h"
#include "services/debugger/DebugHooks.h"
#include "services/debugger/DebugRequests.h"
#include "services/debugger/DebuggerState.h"
#include "app/connection/RequestCounters.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/NetworkCounters.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/PointerValues.h"
#include "language/commands/DatabaseAccess.h"
#include "language/core/DisplayFormats.h"
#include "platform/porting/TbTime.h"
#include "server/engine/EngineProcess.h"
#include "services/debugger/WebWatchServices.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/system/SchedulerAccounting.h"
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStreamVIT.h"

namespace {

// Sets and named selections are cut to this length in the server's lists, in the rows and in the
// stream alike. AWatchSet::GetValueText finds its set by comparing names, so a limit changed in
// one place alone would leave long names unmatched.
constexpr size_t kSetNameLimit = 80;
// With its length byte such a name fills 32 bytes. The semaphore and constant rows copy their
// whole name into a buffer of that size without a further check and so rely on every path that
// fills the name to cut it here.
constexpr size_t kObjectNameLimit = 31;
constexpr int16_t kMostSubtableLevels = 5;

// The first byte is the length and the characters follow without a terminator, so the pointer must
// not be null and the result has at most 255 characters.
std::string FromPascal(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string TableName(int16_t table) {
  if (table <= 0) return {};
  unsigned char name[256] = {0};
  // The buffer starts as zeros, so a table for which no name is written comes out as an empty
  // string, which Bracketed then replaces by the number.
  StructureTableName(table, name);
  return FromPascal(name);
}

// The larger of two counts, so a table known to one side alone is still reached. A number within
// the range may therefore have no descriptor, which is why the table rows ask TableDescriptor as
// well.
int16_t TableCount() { return std::max(PropertiesTableCount(), DescriptorTableCount()); }

// A table without a name is written by its number, as the language reads it too.
std::string Bracketed(int16_t table) {
  // A nameless table 3 gives "[3]", while table 0, which stands for no table, gives "[]".
  const std::string name = TableName(table);
  return "[" + (name.empty() && table > 0 ? std::to_string(table) : name) + "]";
}

// The stream form of a name: a length byte and at most `limit` characters.
int32_t PutName(VStreamVIT& stream, const std::string& name, size_t limit) {
  unsigned char p[256];
  // The length has to fit its single byte, whatever limit the caller gives. A set name of 100
  // characters with a limit of 80 is written as the byte 80 and its first 80 characters, without
  // an error.
  const size_t n = std::min({name.size(), limit, size_t(255)});
  p[0] = uint8_t(n);
  std::memcpy(p + 1, name.data(), n);
  return stream.PutString(p);
}

// On a stream error the caller's name stays as it was. Otherwise the name is cut to the same limit
// PutName applies, so rows read back keep to the buffer sizes the lookups count on.
int32_t ReadName(VStreamVIT& stream, std::string* name, size_t limit) {
  unsigned char p[256] = {0};
  const int32_t err = stream.GetString(p, 255);
  if (!err) *name = std::string(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], limit));
  // A name never holds a zero character: such a name read from outside names nothing.
  if (!err && name->find('\0') != std::string::npos) name->clear();
  return err;
}

// An item of the tools' texts.
std::string ToolText(int16_t item) {
  unsigned char text[256] = {0};
  TbGetIndString(text, kToolTextsList, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string KindNameText(uint8_t kind, int16_t size) {
  unsigned char text[256] = {0};
  KindName(kind, size, text, 255);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Rows from `first` on in the order of their names, as the language orders names.
void SortByName(WatchChildren* children, size_t first = 0) {
  // Just A to Z are folded; any other byte, accented letters included, is ordered by its raw
  // value.
  const auto lower = [](std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
  };
  // The sort is stable, so rows whose names differ in case alone keep the order in which they were
  // added, for fields the order of their numbers.
  std::stable_sort(children->begin() + std::ptrdiff_t(first), children->end(),
                   [&](const std::unique_ptr<AWatch>& a, const std::unique_ptr<AWatch>& b) {
                     return lower(a->GetName()) < lower(b->GetName());
                   });
}

// The indexes an indexable item writes first: the first, then the second.
int32_t PutIndexes(VStreamVIT& stream, int32_t first, int32_t second) {
  // The second index is not tried after a failed first one, and the first error is what the caller
  // gets. GetIndexes reads in the same order.
  const int32_t err = stream.PutLong(first);
  return err ? err : stream.PutLong(second);
}
int32_t GetIndexes(VStreamVIT& stream, int32_t* first, int32_t* second) {
  const int32_t err = stream.GetLong(first);
  return err ? err : stream.GetLong(second);
}

// A line of one token, the field's reference, evaluated as the language reads the field in the
// table's current record.
bool EvaluateField(int16_t table, int16_t field, MethodCall* frame, std::string* value, uint16_t flags) {
  // The field stands before the table, which is the order in which WatchItemFromToken reads them,
  // at bytes 2 and 4 of the token. The last word stays zero.
  const int16_t words[] = {field, table, 0};
  const int16_t bytes = int16_t(2 + sizeof words);
  TbHandle line = NewMemHandle(kCodeLineHeaderSize + bytes);
  if (!line) return false;
  std::memset(*line, 0, size_t(kCodeLineHeaderSize + bytes));
  // The header takes the length of the tokens at its byte 2: one token of 8 bytes, made of the
  // kind byte, a zero byte and the three words. The size of the handle and this figure must change
  // together.
  std::memcpy(*line + 2, &bytes, 2);
  (*line)[kCodeLineHeaderSize] = char(kTokenField);
  std::memcpy(*line + kCodeLineHeaderSize + 2, words, sizeof words);
  LangValue v;
  const bool ok = EvaluateDebugLine(line, frame, v);
  if (ok) *value = DebugValueText(v, flags);
  // The value and the line are given back whether or not the evaluation worked. On failure the
  // caller's text is left as it was.
  DisposeValue(v);
  TbDisposeHandle(line);
  return ok;
}

std::string ProcessName(int16_t n) {
  TaskUserBasic* record = GetProcessRecord(n);
  return record ? FromPascal(record->fName) : std::string();
}

// The process whose language number holds a semaphore, 0 when none.
int16_t ProcessOfLanguageNumber(int16_t language) {
  if (language <= 0) return 0;
  for (int16_t n = 1; n <= ProcessCount(); ++n) {
    // Ended processes are passed over, since their record could still carry a language number and
    // would then be taken for the holder.
    TaskUserBasic* record = ProcessIsAlive(n) ? GetProcessRecord(n) : nullptr;
    if (record && record->fLanguageNumber == language) return n;
  }
  return 0;
}

// The names come in the list's own order. AWatchSemaphores::NeedsRebuild compares the whole list,
// so it notices one semaphore replaced by another although the count is the same.
std::vector<std::string> SemaphoreNames() {
  std::vector<std::string> names;
  if (ASemaList* list = GetSemaphoreList(false))
    for (int32_t i = 0; i < list->GetCount(); ++i)
      if (ASemaphore* s = list->At(i)) names.push_back(FromPascal(s->GetName()));
  return names;
}

// The server's sets the process reaches, without those it keeps for itself: name, table, count.
std::vector<ClientListedSelection> ServerOwnSets() {
  std::vector<ClientListedSelection> sets;
  for (TbHandle set : ReachableSets()) {
    const std::string name = FromPascal(reinterpret_cast<const unsigned char*>(*set + kSetFieldName));
    // Sets without a name are left out, as are those whose name ends in a dot and a number, such
    // as "list.12"; IsServersOwnSetName gives the exact rule.
    if (name.empty() || IsServersOwnSetName(name)) continue;
    // The engine's count: the bits of the table's records, and in a transaction those of the
    // records made in it, which the set's transaction part holds.
    const unsigned char* named = reinterpret_cast<const unsigned char*>(*set + kSetFieldName);
    // The count is asked for with the full name still in the set, and the name is cut just for the
    // row.
    sets.push_back({name.substr(0, kSetNameLimit), SetTableOf(set), CountRecordsInSet(named)});
  }
  return sets;
}

std::vector<ClientListedSelection> ServerNamedSelections() {
  std::vector<ClientListedSelection> selections;
  for (const NamedSelection* kept : ReachableNamedSelections())
    selections.push_back({FromPascal(kept->name).substr(0, kSetNameLimit), kept->table, kept->count});
  return selections;
}

// The position is the scope number that VariableTable uses as well: 0 local, 1 process, 2
// interprocess. Changing the order would put headings over the wrong variables.
const char* const kScopeHeadings[] = {"Local variables", "Process variables", "Interprocess variables"};


// Local variables depend on the call being viewed, process variables on the running task, and
// interprocess variables on neither. Null is an ordinary result, for a call no longer in the
// chain, no task or an unknown scope, and callers have to test for it.
VQ9Variables* VariableTable(int16_t scope, AStack* stack, MethodCall* frame) {
  switch (scope) {
    case 0: return GetLocalVariables(stack, frame);
    case 1: return CurrentLanguageTask() ? CurrentLanguageTask()->processVariables : nullptr;
    case 2: return InterprocessVariables();
    default: return nullptr;
  }
}

}  // namespace

// Makes the row for one token, or returns null for a token that names no watchable object, such as
// an operator or a literal. A token has its kind in byte 0 and its content from byte 2 on, so the
// caller must pass a complete token.
std::unique_ptr<AWatch> WatchItemFromToken(const uint8_t* t) {
  // A name token keeps its length in byte 2 and its characters from byte 3. The length is held to
  // 31 so that a larger byte cannot make the read run far past the token.
  auto name = [t] { return std::string(reinterpret_cast<const char*>(t + 3), std::min<uint8_t>(t[2], 31)); };
  switch (t[0]) {
    case kTokenField: {
      int16_t field = 0, table = 0;
      // The numbers are copied bytewise because nothing ensures that a token lies at an address
      // aligned for 16-bit words.
      std::memcpy(&field, t + 2, 2);
      std::memcpy(&table, t + 4, 2);
      if (table > 0 && field > 0) return std::make_unique<AWatchField>(table, field);
      // A reference without its field part names the table.
      if (table > 0 && field == 0) return std::make_unique<AWatchFile>(table);
      return nullptr;
    }
    case kTokenLocalVariable: return std::make_unique<AWatchLocalVariable>(name());
    case kTokenProcessVariable: return std::make_unique<AWatchVariable>(1, name());
    case kTokenInterprocessVariable: {
      std::string n = name();
      // The row keeps the name without its prefix, and GetBaseName puts "<>" in front again. Left
      // in, the prefix would be shown twice.
      if (n.rfind("<>", 0) == 0) n.erase(0, 2);
      return std::make_unique<AWatchVariable>(2, n);
    }
    case kTokenNamedConstant: return std::make_unique<AWatchConstant>(name());
    case kTokenParameter: {
      int16_t number = -1;
      std::memcpy(&number, t + 2, 2);
      // Number 0 is accepted too, in line with InsertParameters, which lists slot 0 of the call.
      if (number >= 0) return std::make_unique<AWatchParameter>(number);
      return nullptr;
    }
    default: return nullptr;
  }
}

namespace {

// The tokens of a line in order, each a copy, the end of the line left out; at most what the line holds.
std::vector<std::vector<uint8_t>> LineTokens(TbHandle code) {
  std::vector<std::vector<uint8_t>> tokens;
  const int32_t size = code && *code ? TbGetHandleSize(code) : 0;
  int16_t position = 0;
  // A token takes at least one byte, so the size of the line bounds the rounds. Together with the
  // test for an unmoved position this ends the loop on damaged code too.
  for (int32_t guard = 0; guard <= size; ++guard) {
    const int16_t before = position;
    uint8_t copy[kTokenCopySize] = {};
    ReadTokenCopy(code, copy, &position);
    if (copy[0] == kTokenEndOfLine || position == before) break;
    // The length is held to the copy's size, because the copy has no bytes beyond that even if the
    // token claims more.
    const int32_t length = std::min<int32_t>(TokenSize(copy, kTokenCopySize), kTokenCopySize);
    if (length <= 0) break;
    tokens.emplace_back(copy, copy + length);
    // Untokenised text is kept as the last entry, so a line containing it does not pass for a
    // shorter, complete one in WatchItemFromTokens.
    if (copy[0] == kTokenUntokenised) break;
  }
  return tokens;
}

// The element number a numeric literal gives; false for any other token.
bool IndexLiteral(const std::vector<uint8_t>& t, int32_t* index) {
  // A constant token has its type in byte 2 and its value from byte 4 on. That makes 8 bytes for a
  // long and 12 for a real, and the sizes are tested before the value is copied.
  if (t.size() < 8 || t[0] != kTokenConstant) return false;
  if (t[2] == kConstantLong) {
    std::memcpy(index, t.data() + 4, 4);
    return true;
  }
  if (t[2] == kConstantReal && t.size() >= 12) {
    double value = 0;
    std::memcpy(&value, t.data() + 4, sizeof value);
    // A real counts as an index if it is whole and fits 32 bits: 3.0 gives 3, while 3.5 is turned
    // down. The test must come before the conversion, which is undefined for a value out of range;
    // a value that is not a number fails the first comparison.
    if (value != std::floor(value) || value < -2147483648.0 || value > 2147483647.0) return false;
    *index = int32_t(value);
    return true;
  }
  return false;
}

// A new line of these tokens; null without memory.
TbHandle LineOf(const std::vector<std::vector<uint8_t>>& tokens, size_t from, size_t to) {
  // Takes the tokens from the first position up to but not including the last, and closes them
  // with an end-of-line token. The new line belongs to the caller.
  TbHandle line = NewMemHandle(kCodeLineHeaderSize);
  if (!line) return nullptr;
  std::memset(*line, 0, kCodeLineHeaderSize);
  for (size_t i = from; i < to; ++i) AppendToken(line, tokens[i].data());
  AppendToken(line, EndOfLineToken());
  return line;
}

}  // namespace

// Takes over the code handle: it is disposed of here when a plain row results, and handed on to
// the expression otherwise. The caller must not use it after the call.
std::unique_ptr<AWatch> WatchItemFromTokens(TbHandle code) {
  if (!code) return nullptr;
  const std::vector<std::vector<uint8_t>> tokens = LineTokens(code);
  if (tokens.empty()) {
    DisposeMemHandleRef(&code);
    return nullptr;
  }
  std::unique_ptr<AWatch> item = WatchItemFromToken(tokens[0].data());
  // A single token that names an object becomes its plain row. A single token that names none,
  // such as a literal, goes on to become an expression.
  if (item && tokens.size() == 1) {
    DisposeMemHandleRef(&code);
    return item;
  }
  // A variable followed by {n} or {n}{m} and nothing more watches that element.
  auto* indexable = dynamic_cast<AWatchIndexable*>(item.get());
  int32_t first = 0, second = 0;
  // Tests for an opening brace, a literal index and a closing brace from the given position on,
  // after making sure that all three tokens exist.
  auto braced = [&](size_t at, int32_t* index) {
    return at + 2 < tokens.size() && tokens[at][0] == kTokenOpenIndex && IndexLiteral(tokens[at + 1], index) &&
           tokens[at + 2][0] == kTokenCloseIndex;
  };
  // The token counts ensure that nothing follows the indexes. In a{2} the name and three tokens
  // make 4; in a{2}{3} the second group starts at token 4 and the total is 7. With a further
  // token, as in a{2}+1, neither count fits and the line becomes an expression.
  if (indexable && braced(1, &first) && first >= 0) {
    if (tokens.size() == 4) {
      indexable->SetIndex(first);
      DisposeMemHandleRef(&code);
      return item;
    }
    if (tokens.size() == 7 && braced(4, &second) && second >= 0) {
      indexable->SetIndex(first);
      indexable->SetIndex2(second);
      DisposeMemHandleRef(&code);
      return item;
    }
  }
  // Reached for computed indexes such as a{i}, for negative ones, for objects that take no index
  // and for all longer code.
  return AWatchExpression::FromTokens(code);
}

// Positions count from 1. The number of tokens the row stands for is 1 unless a bracketed run is
// taken in, and it is set before any early return, so the caller can rely on it even when null
// comes back.
std::unique_ptr<AWatch> WatchItemAtTokenPosition(TbHandle code, int16_t position, int16_t* covered) {
  if (covered) *covered = 1;
  const std::vector<std::vector<uint8_t>> tokens = LineTokens(code);
  if (position < 1 || size_t(position) > tokens.size()) return nullptr;
  const size_t at = size_t(position - 1);
  std::unique_ptr<AWatch> item = WatchItemFromToken(tokens[at].data());
  if (!item || at + 1 == tokens.size()) return item;
  const uint8_t next = tokens[at + 1][0];
  // Three kinds of bracket can follow an object, and each must be closed by its own partner. Zero
  // means that none follows and the object stands alone.
  const uint8_t close = next == kTokenOpen ? kTokenClose : next == kTokenOpenIndex ? kTokenCloseIndex
                        : next == kTokenOpenChar ? kTokenCloseChar : 0;
  if (close == 0) return item;
  int32_t depth = 0;
  for (size_t k = at + 1; k < tokens.size(); ++k) {
    // Brackets of the opening kind alone are counted, so in a{b{1}} the first closing brace brings
    // the depth from 2 to 1 and the second ends the run.
    if (tokens[k][0] == next) ++depth;
    else if (tokens[k][0] == close && --depth == 0) {
      // The run from the object's token through the closing one, read as one row.
      TbHandle run = LineOf(tokens, at, k + 1);
      // The run is given up to WatchItemFromTokens, which disposes of it or passes it on, so it is
      // not released here. Without memory for it the row of the object alone is returned.
      std::unique_ptr<AWatch> whole = run ? WatchItemFromTokens(run) : nullptr;
      if (!whole) return item;
      // For a{2} with the object at index 0 the closing brace is token 3, which gives 3 + 1 - 0 =
      // 4 tokens covered.
      if (covered) *covered = int16_t(k + 1 - at);
      return whole;
    }
  }
  return item;  // the code ends inside the run
}

// Adds the objects named in the given line and the line before it, earlier line first. A frame
// that is not in the chain, or an entry without lines, adds nothing.
void InsertLineObjects(WatchChildren* children, AStack* stack, MethodCall* frame, int16_t line) {
  const AStackDesc* entry = stack && frame ? stack->FindFrame(frame) : nullptr;
  if (!entry || !entry->lines) return;
  for (int16_t l = int16_t(line - 1); l <= line; ++l) {
    // Lines count from 1, so on the first line the round for the line before is skipped, as is a
    // line past the end of the method.
    if (l < 1 || l > entry->lineCount) continue;
    TbHandle code = CodeLine(entry->lines, l);
    if (!code) continue;
    int16_t position = 0;
    for (int guard = 0; guard < 1000; ++guard) {
      // The pointer is cleared in each round, so a read that yields no token ends the loop instead
      // of handling the previous token again.
      const uint8_t* token = nullptr;
      ReadToken(code, &token, &position);
      if (!token || token[0] == kTokenEndOfLine || token[0] == kTokenUntokenised) break;
      std::unique_ptr<AWatch> item = WatchItemFromToken(token);
      if (!item) continue;
      // An object used twice, or in both lines, gets one row. The comparison also covers rows that
      // were in the list before the call.
      const bool known = std::any_of(children->begin(), children->end(),
                                     [&](const std::unique_ptr<AWatch>& other) { return other->IsSame(*item); });
      if (!known) children->push_back(std::move(item));
    }
  }
}

void AWatchLineObjects::ExpandingIn(AStack* stack, MethodCall* frame, int16_t line, WatchChildren* children) {
  InsertLineObjects(children, stack, frame, line);
}

void AWatchVariables::Expanding(WatchChildren* children) {
  children->emplace_back(new AWatchVarInterp);
  children->emplace_back(new AWatchVarProcess);
  // The remaining three rows describe a particular call, so they are left out of a view that has
  // none.
  if (!fLineObjects) return;
  children->emplace_back(new AWatchVarLocals);
  children->emplace_back(new AWatchVarParam);
  children->emplace_back(new AWatchSelf);
}

// The clamp protects the lookup of the heading alone. The kind and the stored scope keep the
// number given, and for a scope outside 0 to 2 VariableTable returns null, so the row opens empty.
AWatchVariableTable::AWatchVariableTable(int16_t scope)
    : AWatchCategory(kWatchVariableTable + scope, kScopeHeadings[std::clamp<int16_t>(scope, 0, 2)]), fScope(scope) {}

VQ9Variables* GetLocalVariables(AStack* stack, MethodCall* frame) {
  // The frame is looked up in the chain before its variables are asked for, so a frame whose call
  // has ended yields null.
  return stack && frame && stack->IndexOfFrame(frame) >= 0 ? stack->GetLocals(frame) : nullptr;
}

void InsertVariables(WatchChildren* children, VQ9Variables* table, int16_t kind) {
  constexpr int32_t kMostRows = 500;
  // Entries count from 1. A null table ends the loop before it starts, and a table with more than
  // 500 variables shows its first 500.
  for (int32_t i = 1; table && i <= table->Count() && i <= kMostRows; ++i) {
    TbHandle entry = table->EntryAt(i);
    // An entry too short to hold its fixed head is skipped, since the name is read from that head.
    if (!entry || TbGetHandleSize(entry) < kVariableEntryHead) continue;
    const auto* name = reinterpret_cast<const unsigned char*>(*entry);
    std::string text(reinterpret_cast<const char*>(name + 1), std::min<uint8_t>(name[0], 31));
    if (kind == 0) children->emplace_back(new AWatchLocalVariable(std::move(text)));
    else children->emplace_back(new AWatchVariable(kind, std::move(text)));
  }
}

void InsertParameters(WatchChildren* children, AStack* stack, MethodCall* frame) {
  if (!stack || !frame || stack->IndexOfFrame(frame) < 0 || !frame->params) return;
  // Slot 0 is listed besides the counted parameters, so a call with 2 parameters gives the rows 0,
  // 1 and 2. Slot accepts the same range.
  for (int16_t n = 0; n <= frame->paramCount; ++n) children->emplace_back(new AWatchVarParameter(n));
}

void AWatchVariableTable::ExpandingIn(AStack* stack, MethodCall* frame, int16_t, WatchChildren* children) {
  InsertVariables(children, VariableTable(fScope, stack, frame), fScope);
}

void AWatchVarParam::ExpandingIn(AStack* stack, MethodCall* frame, int16_t, WatchChildren* children) {
  InsertParameters(children, stack, frame);
}

uint8_t ElementKind(uint8_t array);

namespace {

// Bounds the rows under one value. A blob of 5000 bytes shows its bytes 0 to 99; an array of 5000
// elements shows its elements 0 to 100 after the row of the current element, because the last
// index is included there.
constexpr int32_t kMostValueRows = 100;

// The comparison relies on the array tags being consecutive numbers. A tag inserted between these
// two bounds would become a row array too.
bool IsRowArray(uint8_t tag) { return tag >= kLangRealArray && tag <= kLangBooleanArray; }
bool IsListedArray(uint8_t tag) {
  return (tag >= kLang2DArray && tag <= kLangBooleanArray) || tag == 26 || tag == kLangBlobArray;
}

// A text, or an element of an array of texts, is shown between the language's quotes.
std::string ElementText(const LangValue& value, int32_t element, uint16_t flags = 0) {
  unsigned char text[256];
  ValueToText(value, element, text, 255, flags);
  std::string shown(reinterpret_cast<const char*>(text + 1), text[0]);
  const bool array = IsLangArrayType(value.tag);
  // In an array just an element can be a text. The text for the array as a whole, or for its
  // current element, has a negative index and stays without quotes.
  const bool quoted = array ? element >= 0 && IsTextKind(ElementKind(value.tag)) : IsTextKind(value.tag);
  return quoted ? QuotedValueText(shown) : shown;
}

// The text typed for the value at the indexes, without the quotes its shown text had when that
// place holds a text.
std::string TypedText(const LangValue& value, int32_t index, int32_t index2, const std::string& text) {
  // Works out what the place holds in the same way as it was shown. In a two-dimensional array the
  // row has to be fetched first, because it is the row's tag that tells the kind of its elements.
  uint8_t kind = value.tag;
  if (kind == kLang2DArray && index >= 0 && index2 != -1) {
    // Without rows, or past the last one, there is no kind to judge by, and the text is returned
    // with its quotes.
    if (!value.array.handle || index > value.array.count) return text;
    LangValue row;
    GetArrayElement(value, index, -1, false, row);
    // A negative second index here means the row's current element, which is a number, so quotes
    // typed for it are no part of a text and are left alone.
    kind = index2 >= 0 ? ElementKind(row.tag) : kLangLong;
  } else if (IsLangArrayType(kind)) {
    kind = index >= 0 ? ElementKind(kind) : kLangLong;
  }
  return IsTextKind(kind) ? UnquotedValueText(text) : text;
}

}  // namespace

// The kind an element of an array of the tag has.
uint8_t ElementKind(uint8_t array) {
  switch (array) {
    case kLangRealArray: return kLangReal;
    // Elements of both whole-number arrays count as longs.
    case kLangIntegerArray:
    case kLangLongArray: return kLangLong;
    case kLangDateArray: return kLangDate;
    case kLangTextArray: return kLangText;
    case kLangPictureArray: return kLangPicture;
    case kLangPointerArray: return kLangPointer;
    case kLangStringArray: return kLangFixedString;
    case kLangBooleanArray: return kLangBoolean;
    // Any other tag comes back unchanged, so a plain value, a blob or a two-dimensional array can
    // be passed without a test beforehand.
    default: return array;
  }
}

std::string AWatchIndexable::GetNameIn(AStack* stack, MethodCall* frame) {
  std::string name = GetName();
  if (!(ViewOptions() & kWatchShowTypes)) return name;
  LangValue value;
  // The name alone is returned when the value cannot be read, so a variable that does not exist
  // yet still has its row.
  if (!GetLangValue(stack, frame, &value)) {
    DisposeValue(value);
    return name;
  }
  uint8_t kind = value.tag;
  // The kind is that of the place watched and not of the whole: the current element is an integer
  // and a byte of a blob a long, whatever the variable itself is.
  if (fIndex == kCurrentElement) {
    kind = kLangInteger;
  } else if (fIndex >= 0 && kind == kLangBlob) {
    kind = kLangLong;
  } else if (kind == kLang2DArray && fIndex >= 0 && value.array.handle && fIndex <= value.array.count) {
    // The rows are read where they lie, as consecutive records from 0 to the count. The test of
    // the index and the handle just before is what keeps this read inside the block.
    const LangValue* rows = reinterpret_cast<const LangValue*>(*value.array.handle);
    kind = fIndex2 != -1 ? ElementKind(rows[fIndex].tag) : rows[fIndex].tag;
  } else if (fIndex >= 0) {
    kind = ElementKind(kind);
  }
  int16_t size = 0;
  // The capacity is taken from the value before it is disposed of. The size stays 0 where none is
  // set.
  ValueCapacity(value, &size);
  DisposeValue(value);
  const std::string kindName = kind == kLangPointer ? ToolText(kToolTextPointerKind) : KindNameText(kind, size);
  return kindName.empty() ? name : name + ToolText(kToolTextKindSeparator) + kindName;
}

std::string AWatchIndexable::GetName() const {
  std::string name = GetBaseName();
  // With indexes 2 and 3 a variable $a is named $a{2}{3}. A first index below zero adds nothing,
  // while the second counts as absent at -1 alone.
  if (fIndex >= 0) name += "{" + std::to_string(fIndex) + "}";
  if (fIndex2 != -1) name += "{" + std::to_string(fIndex2) + "}";
  return name;
}

bool AWatchIndexable::GetValueText(AStack* stack, MethodCall* frame, std::string* text) {
  text->clear();
  LangValue value;
  if (!GetLangValue(stack, frame, &value)) {
    DisposeValue(value);
    return false;
  }
  if (value.tag == kLang2DArray && fIndex >= 0 && fIndex2 != -1) {
    // An index outside the row or the array leaves the text empty but still returns true: the
    // variable exists, just not this element. False is kept for a value that could not be read at
    // all.
    if (fIndex <= value.array.count && value.array.handle) {
      LangValue row;
      GetArrayElement(value, fIndex, -1, false, row);
      if (IsRowArray(row.tag) && fIndex2 >= 0 && fIndex2 <= row.array.count) *text = ElementText(row, fIndex2, ValueTextFlags());
    }
  } else if (fIndex == kWholeValue || IsLangArrayType(value.tag) || value.tag == kLangBlob) {
    *text = ElementText(value, fIndex, ValueTextFlags());
    // A pointer to a local variable of another call gets the name of that call's method, since its
    // name alone could be mistaken for a variable of the call in view.
    if (fIndex == kWholeValue) *text += PointedCallSuffix(value, stack, frame);
  } else {
    *text = ElementText(value, kWholeValue, ValueTextFlags());
  }
  DisposeValue(value);
  return true;
}

bool AWatchIndexable::IsValueEditableIn(AStack* stack, MethodCall* frame) {
  LangValue value;
  if (!GetLangValue(stack, frame, &value)) {
    DisposeValue(value);
    return false;
  }
  uint8_t tag = value.tag;
  // The tag and the index are first brought down to the place watched, and the switch below then
  // judges that pair. For an element of a two-dimensional array both come from the row.
  int32_t index = fIndex;
  // A row of a two-dimensional array: its element is typed as the row's kind stands.
  if (tag == kLang2DArray && fIndex >= 0 && fIndex2 != -1) {
    LangValue row;
    if (value.array.handle && fIndex <= value.array.count) {
      GetArrayElement(value, fIndex, -1, false, row);
      tag = row.tag;
    }
    index = fIndex2;
  }
  DisposeValue(value);
  // Pictures and blobs are editable by part, simple values as a whole. Arrays with elements that
  // can be typed take an element or the current index, the others the current index alone. So {3}
  // of a text array can be edited but the text array itself cannot.
  switch (tag) {
    case kLangPicture:
    case kLangBlob: return index >= 0;
    case kLang2DArray:
    case kLangPictureArray:
    case kLangPointerArray:
    case 29:
    case kLangBlobArray: return index == kCurrentElement;
    case kLangRealArray:
    case kLangIntegerArray:
    case kLangLongArray:
    case kLangDateArray:
    case kLangTextArray:
    case kLangStringArray:
    case kLangBooleanArray:
    case kLangLong8Array: return index >= 0 || index == kCurrentElement;
    case kLangShortString:
    case kLangFixedString:
    case kLangReal:
    case kLangText:
    case kLangDate:
    case kLangBoolean:
    case kLangInteger:
    case kLangLong:
    case kLangTime: return index == kWholeValue;
    // Pointers, undefined values and any tag not listed cannot be edited.
    default: return false;
  }
}

bool AWatchIndexable::HasChildren(AStack* stack, MethodCall* frame) {
  LangValue value;
  // Answers from the tag and the indexes without building rows. It may say true for a value that
  // then opens empty, such as a pointer that points to nothing. A change to the cases in
  // BuildValueChildren has to be repeated here.
  bool children = false;
  if (GetLangValue(stack, frame, &value)) {
    const uint8_t tag = value.tag;
    if (tag == kLangPointer) children = fIndex == kWholeValue;
    else if (tag == kLangPointerArray) children = fIndex != kCurrentElement;
    else if (tag == kLang2DArray) children = fIndex == kWholeValue || (fIndex >= 0 && fIndex2 == -1);
    else if (IsListedArray(tag) || tag == kLangBlob) children = fIndex == kWholeValue;
  }
  DisposeValue(value);
  return children;
}

void AWatchIndexable::BuildValueChildren(AStack* stack, MethodCall* frame, WatchChildren* children) {
  LangValue value;
  if (!GetLangValue(stack, frame, &value)) {
    DisposeValue(value);
    return;
  }
  const uint8_t tag = value.tag;
  PointerRecord target{};
  bool pointed = false;
  if (tag == kLangPointer && fIndex == kWholeValue) {
    pointed = ReadPointerRecord(value, target);
  } else if (tag == kLangPointerArray && fIndex >= 0 && fIndex <= value.array.count && value.array.handle) {
    // The elements of a pointer array are consecutive records in one block, so element 2 starts at
    // twice the record size. The range of the index has been tested in the condition above.
    std::memcpy(&target, *value.array.handle + size_t(fIndex) * kPointerRecordSize, sizeof target);
    // A record with neither a kind nor a table points to nothing and gets no child.
    pointed = target.kind != 0 || target.field.table != 0;
  }
  if (pointed) {
    if (target.kind == kPointerKindVariable) {
      std::string name(reinterpret_cast<const char*>(target.name + 1), std::min<uint8_t>(target.name[0], 31));
      // A local target carries the level of its call, by which the child finds the variable even
      // when that call is not the one in view. Of the other scopes, 2 means interprocess and the
      // rest are taken as process variables.
      AWatchVariable* child = target.scope == 0 ? new AWatchLocalVariable(name, target.level)
                                                : new AWatchVariable(int16_t(target.scope == 2 ? 2 : 1), name);
      // The element in the pointer becomes the child's first index, so a pointer to an array
      // element opens that element and not the whole array.
      child->SetIndex(target.element);
      children->emplace_back(child);
    } else if (target.field.table > 0 && target.field.field > 0) {
      children->emplace_back(new AWatchField(target.field.table, target.field.field));
    } else if (target.field.table > 0) {
      children->emplace_back(new AWatchFile(target.field.table));
    }
  } else if (tag == kLangBlob && fIndex == kWholeValue) {
    // A blob without a handle counts as empty, whatever size it states.
    const int32_t bytes = std::min(value.sized.handle ? value.sized.size : 0, kMostValueRows);
    for (int32_t i = 0; i < bytes; ++i) children->emplace_back(CloneAt(i, -1));
  } else if (IsListedArray(tag) && fIndex == kWholeValue) {
    // The current element comes first, then the elements from 0 on. For a two-dimensional array
    // these are its rows, and each row opens in its turn through the last case below.
    children->emplace_back(CloneAt(kCurrentElement, -1));
    const int32_t last = std::min(int32_t(value.array.count), kMostValueRows);
    for (int32_t i = 0; value.array.handle && i <= last; ++i) children->emplace_back(CloneAt(i, -1));
  } else if (tag == kLang2DArray && fIndex >= 0 && fIndex2 == -1 && fIndex <= value.array.count &&
             value.array.handle) {
    LangValue row;
    GetArrayElement(value, fIndex, -1, false, row);
    if (IsRowArray(row.tag)) {
      const int32_t last = std::min(row.array.count, kMostValueRows);
      // The row's own index stays first and the element's becomes second: below {2} come {2}{0},
      // {2}{1} and so on.
      for (int32_t j = 0; row.array.handle && j <= last; ++j) children->emplace_back(CloneAt(fIndex, j));
    }
  }
  // The children hold names, numbers and indexes and no part of the value, which is why it can be
  // disposed of after they are built.
  DisposeValue(value);
}

std::string AWatchVariable::GetBaseName() const {
  // A local name is stored with or without its "$", depending on where the row came from, and gets
  // one just when it is missing.
  if (fScope == 0 && fName.rfind("$", 0) != 0) return "$" + fName;
  return (fScope == 2 ? "<>" : "") + fName;
}

// On success the buffer holds the spelling under which the variable was found. SetValueFromTextIn
// writes back under exactly that name, so the buffer is a second result and not scratch space.
bool AWatchVariable::FindInTable(VQ9Variables* table, unsigned char (&name)[32], LangValue& shared) const {
  name[0] = uint8_t(std::min<size_t>(fName.size(), 31));
  std::memcpy(name + 1, fName.data(), name[0]);
  if (table->GetVariable(name, shared)) return true;
  // The prefix takes two characters, so with more than 29 the prefixed name would not fit the 31
  // the buffer allows.
  if (fScope != 2 || fName.size() > 29) return false;
  // The interprocess table may hold the name with its prefix.
  const std::string prefixed = "<>" + fName;
  name[0] = uint8_t(prefixed.size());
  std::memcpy(name + 1, prefixed.data(), prefixed.size());
  return table->GetVariable(name, shared);
}

bool AWatchVariable::GetLangValue(AStack* stack, MethodCall* frame, LangValue* value) {
  VQ9Variables* table = Table(stack, frame);
  if (!table) return false;
  unsigned char name[32] = {0};
  // The table lends its record (its handles stay the table's): the caller gets a copy of its own.
  LangValue shared;
  const bool found = FindInTable(table, name, shared);
  if (found) CopyValue(shared, *value);
  return found;
}

bool AWatchVariable::SetValueFromTextIn(AStack* stack, MethodCall* frame, const std::string& text) {
  VQ9Variables* table = Table(stack, frame);
  // The variable may have changed its type since the row was drawn, so whether it can be edited is
  // asked again before anything is written.
  if (!table || !IsValueEditableIn(stack, frame)) return false;
  unsigned char name[32] = {0};
  LangValue shared;
  if (!FindInTable(table, name, shared)) return false;
  // The quotes shown around a text are taken off according to the variable's present type. Stored
  // as typed, they would become part of the value.
  const std::string kept = TypedText(shared, fIndex, fIndex2, text);
  unsigned char typed[256];
  typed[0] = uint8_t(std::min<size_t>(kept.size(), 255));
  std::memcpy(typed + 1, kept.data(), typed[0]);
  // The record the table lends: its text and array blocks are changed where they are, and the
  // record is written back by name so that a number's bytes and the variable's stamp follow.
  TextToValue(typed, shared, fIndex, fIndex2);
  return table->SetVariable(name, &shared);
}

AWatchIndexable* AWatchVariable::CloneAt(int32_t index, int32_t index2) const {
  // The scope and name are repeated and the indexes are replaced, so this serves to make element
  // rows out of a row for the whole.
  auto* copy = new AWatchVariable(fScope, fName);
  copy->SetIndex(index);
  copy->SetIndex2(index2);
  return copy;
}

VQ9Variables* AWatchVariable::Table(AStack* stack, MethodCall* frame) const { return VariableTable(fScope, stack, frame); }

VQ9Variables* AWatchLocalVariable::Table(AStack* stack, MethodCall* frame) const {
  // A level above 0 comes from a pointer to a local variable and selects the table of that call,
  // whatever frame is in view. Without one the row follows the frame.
  if (fLevel <= 0) return AWatchVariable::Table(stack, frame);
  return CurrentLanguageTask() ? LocalTableAtLevel(fLevel) : nullptr;
}

std::string AWatchLocalVariable::GetBaseName() const {
  const std::string name = AWatchVariable::GetBaseName();
  if (fLevel <= 0 || !CurrentLanguageTask()) return name;
  // A name is asked for without a stack, so the method is looked up in the current chain. A call
  // that is not found there leaves the plain name.
  const std::string method = MethodOfLocals(CurrentStack(), LocalTableAtLevel(fLevel));
  return method.empty() ? name : name + " (" + method + ")";
}

bool AWatchLocalVariable::IsSame(const AWatch& other) const {
  const auto* local = dynamic_cast<const AWatchLocalVariable*>(&other);
  // Two calls can each have a variable of the same name, so the level is part of the identity and
  // not just the name and indexes.
  return local && local->fLevel == fLevel && local->fName == fName && local->fIndex == fIndex && local->fIndex2 == fIndex2;
}

AWatchIndexable* AWatchLocalVariable::CloneAt(int32_t index, int32_t index2) const {
  // The level has to go along with the copy. Without it the elements of a variable in another call
  // would be looked up in the call being viewed.
  auto* copy = new AWatchLocalVariable(fName, fLevel);
  copy->SetIndex(index);
  copy->SetIndex2(index2);
  return copy;
}

int32_t AWatchVariable::ReadContent(VStreamVIT& stream, int32_t) {
  // The indexes come before the name, as WriteContent puts them. The scope is not in the stream,
  // so the row must have been created with the right one.
  const int32_t err = GetIndexes(stream, &fIndex, &fIndex2);
  return err ? err : ReadName(stream, &fName, kObjectNameLimit);
}

int32_t AWatchVariable::WriteContent(VStreamVIT& stream) const {
  const int32_t err = PutIndexes(stream, fIndex, fIndex2);
  return err ? err : PutName(stream, fName, kObjectNameLimit);
}

LangValue* AWatchVarParameter::Slot(AStack* stack, MethodCall* frame) const {
  if (!stack || !frame || stack->IndexOfFrame(frame) < 0 || !frame->params) return nullptr;
  // The block must hold the slot as well as the count allow it: slot 2 needs three records. The
  // result points into the call's own block and must not be kept beyond the immediate use.
  if (fNumber < 0 || fNumber > frame->paramCount ||
      TbGetHandleSize(frame->params) < int32_t(sizeof(LangValue)) * (fNumber + 1))
    return nullptr;
  return &reinterpret_cast<LangValue*>(*frame->params)[fNumber];
}

bool AWatchVarParameter::GetLangValue(AStack* stack, MethodCall* frame, LangValue* value) {
  const LangValue* slot = Slot(stack, frame);
  if (!slot) return false;
  // The caller disposes of what it receives, so it is given a copy; disposing of the slot itself
  // would take the parameter away from the running method.
  CopyValue(*slot, *value);
  return true;
}

bool AWatchVarParameter::IsValueEditableIn(AStack* stack, MethodCall* frame) {
  // Parameters can be changed in the topmost call alone. Those of the calls below it are shown but
  // not edited.
  return stack && stack->Top() && stack->Top()->frame == frame && AWatchIndexable::IsValueEditableIn(stack, frame);
}

bool AWatchVarParameter::SetValueFromTextIn(AStack* stack, MethodCall* frame, const std::string& text) {
  if (!IsValueEditableIn(stack, frame)) return false;
  LangValue* slot = Slot(stack, frame);
  if (!slot) return false;
  const std::string kept = TypedText(*slot, fIndex, fIndex2, text);
  unsigned char typed[256];
  typed[0] = uint8_t(std::min<size_t>(kept.size(), 255));
  std::memcpy(typed + 1, kept.data(), typed[0]);
  // The parameter's own record: its text and array blocks are changed where they are.
  TextToValue(typed, *slot, fIndex, fIndex2);
  return true;
}

AWatchIndexable* AWatchVarParameter::CloneAt(int32_t index, int32_t index2) const {
  auto* copy = new AWatchVarParameter(fNumber);
  copy->SetIndex(index);
  copy->SetIndex2(index2);
  return copy;
}

int32_t AWatchVarParameter::ReadContent(VStreamVIT& stream, int32_t) {
  const int32_t err = GetIndexes(stream, &fIndex, &fIndex2);
  return err ? err : stream.GetWord(&fNumber);
}

int32_t AWatchVarParameter::WriteContent(VStreamVIT& stream) const {
  const int32_t err = PutIndexes(stream, fIndex, fIndex2);
  return err ? err : stream.PutWord(fNumber);
}

namespace {

enum : int16_t {
  kGeneralCategory = 12,
  kClientServerCategory = 25,
  kNetworkTimeCategory = 26,
  kSchedulerTimeCategory = 27,
  kWebServerCategory = 28,
};

enum : int16_t {
  kFixedWordsList = 50,
  kWebTextsList = 401,
  kTrueItem = 7,
  kFalseItem = 8,
  kWebCacheItem = 27,
  kWebHitsItem = 28,
  kWebProcessesItem = 25,  // 29 is the preferences' "any address"
  kInfoTextsList = 852,
  kBytesFormatItem = 12,
  kKilobytesFormatItem = 13,
  // The destination number is added to this item, so a query into a named selection, destination
  // 2, reads item 27 of the list.
  kDestinationItem = 25,  // plus the destination
  kExecutionCyclesList = 855,
  kInfoNamesList = 856,
  kMemoryLoadList = 871,
};

constexpr int32_t kSizeInKilobytesFrom = 10240;
constexpr int64_t kMostPhysicalMemory = 2097152000;
constexpr uint32_t kTicksPerSecond = 60;
constexpr int32_t kWindowSeconds = 3;  // the counters' window is 181 ticks
constexpr size_t kMostValueLength = 255;

const char* const kCategoryHeadings[] = {"General information", "Client/server", "Network time", "Scheduler time",
                                         "Web server"};

// The position is the operation's number, so the order must follow the engine's. With fewer names
// than kTimedNetOperations the rest would be null pointers, which TimeRowName would put into a
// string.
const char* const kNetOperationNames[kTimedNetOperations] = {
    "c_Init", "c_Idle", "c_DeInit", "c_Publish", "c_unPublish", "c_Listen", "c_SelectAddr", "c_FindAddr",
    "c_Open", "c_Close", "c_Read", "c_Write", "c_SetOption", "c_GetOption", "c_AltListen", "c_AltIdle",
    "c_AltClose", "c_AltRead", "c_AltWrite", "c_somethingToRead", "c_endWrite", "c_AltPublish",
    "c_AltUnpublish", "c_WriteBegin", "c_AltOpen", "c_InetInterfaceInfo", "c_LoadTCPIPNetworkShortcuts",
    "c_OpenBroadcast", "c_CloseBroadcast", "c_DoBroadcast", "c_ReadBroadcast", "c_ReadBroadcastZones",
    "c_ToggleReject", "c_OpenConnection", "c_StartSecureLayer"};

const char* const kSchedulerTaskNames[kSchedulerCategories] = {"sch_Sheduler", "sch_Process", "sch_System",
                                                               "sch_Network", "sch_DirectUpdate", "sch_ToolBar"};

std::string ListItem(int16_t list, int16_t item) {
  unsigned char text[256] = {0};
  TbGetIndString(text, list, item);
  return FromPascal(text);
}

std::string InfoName(int16_t item) { return ListItem(kInfoNamesList, item); }

// The number's digits put in the language's display format.
std::string Formatted(int64_t number, const char* format) {
  unsigned char text[256];
  const std::string digits = std::to_string(number);
  text[0] = uint8_t(std::min<size_t>(digits.size(), 80));
  std::memcpy(text + 1, digits.data(), text[0]);
  unsigned char picture[256];
  picture[0] = uint8_t(std::min<size_t>(std::strlen(format), 80));
  std::memcpy(picture + 1, format, picture[0]);
  // The format is applied to the digits in place, which is why they stand in a buffer of full
  // length although at most 80 of them are used.
  ApplyNumberFormat(text, picture);
  std::string out = FromPascal(text);
  // The padding in front is cut so that callers can join the number to other text. A result of
  // blanks alone becomes an empty string.
  const size_t first = out.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : out.substr(first);
}

// Bytes below 10240, else kilobytes, with the unit of the program's texts.
std::string Size(int64_t bytes) {
  // A negative size means that no figure could be had and is shown as a dash.
  if (bytes < 0) return "-";
  // 10239 is still written in bytes and 10240 becomes 10 kilobytes. The division drops the
  // remainder, so 11263 is written as 10 as well.
  if (bytes < kSizeInKilobytesFrom) return Formatted(bytes, "### ### ##0") + ListItem(kInfoTextsList, kBytesFormatItem);
  return Formatted(bytes / 1024, "### ### ##0") + ListItem(kInfoTextsList, kKilobytesFormatItem);
}

std::string YesNo(bool yes) { return ListItem(kFixedWordsList, yes ? kTrueItem : kFalseItem); }

// The text with its markers ("^") replaced in turn.
std::string WithMarkers(std::string text, const std::vector<std::string>& values) {
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = text.find('^', from);
    if (at == std::string::npos) break;
    text.replace(at, 1, value);
    // The search goes on behind the inserted text, so a "^" inside a value is not taken for the
    // next marker. Values without a marker are dropped, and markers without a value stay as they
    // are.
    from = at + value.size();
  }
  return text;
}

// A window's time (microseconds) and calls as a share of each second.
std::string TimeText(uint64_t micros, uint64_t calls) {
  if (micros == 0 && calls == 0) return "-";
  // Dividing by 3000 turns the microseconds of a three-second window into milliseconds per second:
  // 600000 microseconds and 30 calls give 200 ms/s and 10 calls.
  return Formatted(int64_t(micros / (kWindowSeconds * 1000)), "### ##0 ms/s") + " (" +
         std::to_string(calls / kWindowSeconds) + " calls)";
}

std::string TimeRowName(const char* const* names, int count, int16_t index) {
  return std::string("Time in: ") + (index >= 0 && index < count ? names[index] : "");
}

// A template because the network and the scheduler figures are kept in arrays of their own types.
// An index outside the arrays gives a dash instead of a read past their end.
template <typename Time, typename Calls>
std::string TimeRowText(const Time* times, const Calls* calls, int count, int16_t index) {
  return index >= 0 && index < count ? TimeText(times[index], calls[index]) : "-";
}

std::string PerSecond(uint64_t count) {
  // A dash means no event at all. One or two events in the window give 0 per second, because the
  // division drops the remainder.
  return count == 0 ? "-" : Formatted(int64_t(count / kWindowSeconds), "### ### ##0 /s");
}

// The running process's command state, null before it has one.
const CommandProcessState* ProcessCommandState() {
  LanguageTask* task = CurrentLanguageTask();
  return task ? CommandStateOf(task) : nullptr;
}

bool AutomaticRelations(bool manyToOne) {
  // Where the records are not on a client the engine's process keeps the two switches, otherwise
  // the command state of the language task does. Without such a state the answer is no.
  if (!RecordsOnClient()) {
    const EngineProcess& process = CurrentEngineProcess();
    return (manyToOne ? process.manyToOneAutomatic : process.oneToManyAutomatic) != 0;
  }
  const CommandProcessState* state = ProcessCommandState();
  return state && (manyToOne ? state->manyToOneAutomatic : state->oneToManyAutomatic) != 0;
}

// These numbers also select the text of the destination and the child row, so they must keep their
// order.
enum : int16_t { kToSelection = 0, kToSet = 1, kToNamedSelection = 2, kToVariable = 3 };

struct NextQuery {
  int16_t destination = kToSelection;
  std::string name;
  int16_t scope = -1;  // of a variable
  int32_t limit = 0;
};

NextQuery NextQueryOfProcess() {
  NextQuery next;
  const CommandProcessState* state = ProcessCommandState();
  // Without a command state the defaults stand: a query into the selection with a limit of 0.
  if (!state) return next;
  next.destination = state->query.destination;
  next.limit = state->query.limit;
  if (next.destination == kToVariable) {
    // With no variable noted the destination is still reported as a variable, but with an empty
    // name, and AWatchSearchDestination::Expanding then adds no child.
    if (!state->hasDestinationVariable) return next;
    next.name = FromPascal(state->destinationVariable.name).substr(0, kObjectNameLimit);
    next.scope = state->destinationVariable.scope;
  } else {
    next.name = FromPascal(state->query.name).substr(0, kSetNameLimit);
  }
  return next;
}

WebWatchServices Web() { return Installed<WebWatchServices>(); }

// While the web server runs, the web text with its markers replaced by the two figures; else "-".
std::string WebFigures(int16_t item, void (*figures)(int32_t*, int32_t*)) {
  // The figures are asked for just while the server runs, so the callback is not called before
  // that.
  if (!Web().runs()) return "-";
  int32_t first = 0, second = 0;
  figures(&first, &second);
  return WithMarkers(ListItem(kWebTextsList, item), {std::to_string(first), std::to_string(second)});
}

// The process a view watches: the one whose call chain it shows, else the running one.
int16_t WatchedProcess(const AStack* stack) {
  if (stack)
    for (const auto& [number, process] : CurrentDebuggerState().processes)
      if (process.stack.get() == stack) return number;
  return CurrentProcessNumber();
}

int64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long size = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 for what it cannot tell, which becomes 0 here. The product is formed in 64
  // bits, since pages times page size can exceed 32.
  return pages > 0 && size > 0 ? int64_t(pages) * size : 0;
}

}  // namespace

AWatchInfoCategory::AWatchInfoCategory(int16_t number)
    : AWatchCategory(kWatchCategory + number,
                     number >= kClientServerCategory && number <= kWebServerCategory
                         ? kCategoryHeadings[number - kClientServerCategory + 1]
                         : number == kGeneralCategory ? kCategoryHeadings[0] : "??"),
      fNumber(number) {}

void AWatchInfoCategory::AddFixedChildren(WatchChildren* children) {
  auto add = [children](AWatch* item) { children->emplace_back(item); };
  const bool detailed = DetailedCountersOn();
  switch (fNumber) {
    case kGeneralCategory:
      add(new AWatchDefaultTable);
      add(new AWatchExecutionCycle);
      add(new AWatchInTransaction);
      add(new AWatchStackSpace);
      add(new AWatchMinStackSpace);
      add(new AWatchDebug(0));
      add(new AWatchAutoAller);
      add(new AWatchAutoRetour);
      add(new AWatchSearchDestination);
      add(new AWatchSearchLimit);
      if (ProgramIsServer()) add(new AWatchTriggerLevel);
      break;
    case kClientServerCategory:
      add(new AWatchRequestNumberCS(0));
      // Index 0 is the total of all requests and -1 the count of the watched process; both rows
      // are of the same class.
      add(new AWatchRequestNumberCS(-1));
      if (detailed) {
        add(new AWatchRequestCS);
        add(new AWatchBytesICS);
        add(new AWatchBytesOCS);
      }
      break;
    case kNetworkTimeCategory:
      // The switch is part of the loop's condition, so the category stays but has no rows while
      // detailed counting is off.
      for (int16_t i = 0; detailed && i < kTimedNetOperations; ++i) add(new AWatchTimeInComm(i));
      break;
    case kSchedulerTimeCategory:
      for (int16_t i = 0; detailed && i < kSchedulerCategories; ++i) add(new AWatchSchedulerTime(i));
      break;
    case kWebServerCategory:
      add(new AWatchWebFileToSend);
      add(new AWatchWebCache);
      add(new AWatchWebElapsed);
      add(new AWatchWebNumHits);
      add(new AWatchWebRunningTasks);
      break;
    default: break;
  }
}

// These kinds have several rows under one kind, told apart by the index. IsSame would merge them
// without it, so a new indexed kind has to be entered here.
bool AWatchInformation::HasIndex() const {
  const int32_t kind = GetKind();
  return kind == kWatchTimeInComm || kind == kWatchSchedulerTime || kind == kWatchRequestNumberCS || kind == kWatchDebug;
}

bool AWatchInformation::IsSame(const AWatch& other) const {
  if (other.GetKind() != GetKind()) return false;
  return !HasIndex() || static_cast<const AWatchInformation&>(other).fIndex == fIndex;
}

// The default table's row streams as the indexable rows do (both indexes, none here); the time and
// request rows their index; the others nothing.
int32_t AWatchInformation::ReadContent(VStreamVIT& stream, int32_t) {
  const int32_t kind = GetKind();
  if (kind == kWatchDefaultTable) {
    // Both numbers are read and dropped, so that the stream stands at the next row afterwards.
    int32_t first = 0, second = 0;
    int32_t err = stream.GetLong(&first);
    if (!err) err = stream.GetLong(&second);
    return err;
  }
  if (kind == kWatchTimeInComm || kind == kWatchSchedulerTime || kind == kWatchRequestNumberCS) return stream.GetWord(&fIndex);
  return 0;
}

int32_t AWatchInformation::WriteContent(VStreamVIT& stream) const {
  const int32_t kind = GetKind();
  if (kind == kWatchDefaultTable) {
    int32_t err = stream.PutLong(-1);
    if (!err) err = stream.PutLong(-1);
    return err;
  }
  if (kind == kWatchTimeInComm || kind == kWatchSchedulerTime || kind == kWatchRequestNumberCS) return stream.PutWord(fIndex);
  return 0;
}

std::string AWatchSelf::GetBaseName() const { return InfoName(5); }

// The level's entry keeps the reference the method was given at its entry.
bool AWatchSelf::GetLangValue(AStack* stack, MethodCall* frame, LangValue* value) {
  const AStackDesc* entry = stack && frame ? stack->FindFrame(frame) : nullptr;
  if (!entry || !entry->self) {
    // A call without such a reference gives an undefined value and still reports success, so the
    // row shows a value and does not count as unreadable.
    value->tag = kLangUndefined;
    return true;
  }
  PointerRecord record;
  std::memcpy(&record, entry->self, sizeof record);
  return MakePointerValue(record, *value);
}

AWatchIndexable* AWatchSelf::CloneAt(int32_t index, int32_t index2) const {
  auto* copy = new AWatchSelf;
  copy->SetIndex(index);
  copy->SetIndex2(index2);
  return copy;
}

int32_t AWatchSelf::ReadContent(VStreamVIT& stream, int32_t) { return GetIndexes(stream, &fIndex, &fIndex2); }

int32_t AWatchSelf::WriteContent(VStreamVIT& stream) const { return PutIndexes(stream, fIndex, fIndex2); }

std::string AWatchDefaultTable::GetName() const { return InfoName(6); }

bool AWatchDefaultTable::GetValueText(AStack*, MethodCall* frame, std::string* text) {
  const LanguageTask* task = CurrentLanguageTask();
  // The table of the call in view goes first, then that of the running task, and with neither the
  // number is 0.
  const int16_t table = frame ? frame->defaultTable : task ? task->defaultTable : 0;
  LangValue pointer;
  pointer.tag = kLangPointer;
  pointer.pointer = table > 0 ? NewMemHandle(kPointerRecordSize) : nullptr;
  if (pointer.pointer) {
    // The record names a table and leaves the field at 0, which makes it a pointer to the table.
    // The handle exists just for the conversion into text and is released after it.
    PointerRecord record{};
    record.kind = kPointerKindField;
    record.field.table = table;
    std::memcpy(*pointer.pointer, &record, sizeof record);
  }
  unsigned char shown[256];
  PointerToText(pointer, shown);
  if (pointer.pointer) TbDisposeHandle(pointer.pointer);
  *text = FromPascal(shown);
  return true;
}

std::string AWatchExecutionCycle::GetName() const { return InfoName(1); }

bool AWatchExecutionCycle::GetValueText(AStack*, MethodCall* frame, std::string* text) {
  text->clear();
  // The event's number is the item in the list of texts. Outside a form event the value is empty.
  if (frame && frame->formEvent != 0) *text = ListItem(kExecutionCyclesList, frame->formEvent);
  return true;
}

std::string AWatchInTransaction::GetName() const { return InfoName(4); }

bool AWatchInTransaction::GetValueText(AStack*, MethodCall*, std::string* text) {
  bool open = false;
  // On the server the engine's process knows the state, elsewhere the connection does. With no
  // connection the answer is no.
  if (ProgramIsServer()) {
    open = CurrentEngineProcess().transaction.inTransaction != 0;
  } else if (const ServerConnection* connection = CurrentServerConnection()) {
    open = connection->transactionOpen;
  }
  *text = YesNo(open);
  return true;
}

std::string AWatchStackSpace::GetName() const { return InfoName(2); }

bool AWatchStackSpace::GetValueText(AStack*, MethodCall*, std::string* text) {
  const int32_t free = GetFreeStackSpace();
  // The figure just measured is also noted in the process's call chain, from which
  // AWatchMinStackSpace takes its lowest value. A negative figure, which is no measurement, is not
  // noted.
  if (AStack* stack = free >= 0 ? StackOfProcess(CurrentProcessNumber()) : nullptr) stack->NoteFreeStack(free);
  *text = Size(free);
  return true;
}

std::string AWatchMinStackSpace::GetName() const { return InfoName(13); }

bool AWatchMinStackSpace::GetValueText(AStack*, MethodCall*, std::string* text) {
  const int16_t process = CurrentProcessNumber();
  // A process without a call chain of its own falls back on the figure the system keeps for it.
  const AStack* stack = StackOfProcess(process);
  *text = Size(stack ? stack->LowestFreeStack() : LowestStackSpace(process));
  return true;
}

std::string AWatchFreeMem::GetName() const { return InfoName(3); }

bool AWatchFreeMem::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = Size(TbFreeMem());
  return true;
}

std::string AWatchDebug::GetName() const {
  return GetIndex() == 0 ? InfoName(19) : GetIndex() == 1 ? InfoName(20) : std::string();
}

// Index 0 shows the machine's memory, at most 2097152000 bytes, so a larger machine shows 2048000
// kilobytes. Any other index shows "N/A".
bool AWatchDebug::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = GetIndex() == 0 ? Size(std::min(PhysicalMemoryBytes(), kMostPhysicalMemory)) : "N/A";
  return true;
}

std::string AWatchAutoAller::GetName() const { return InfoName(7); }

bool AWatchAutoAller::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = YesNo(AutomaticRelations(true));
  return true;
}

std::string AWatchAutoRetour::GetName() const { return InfoName(8); }

bool AWatchAutoRetour::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = YesNo(AutomaticRelations(false));
  return true;
}

std::string AWatchSearchDestination::GetName() const { return InfoName(9); }

bool AWatchSearchDestination::GetValueText(AStack*, MethodCall*, std::string* text) {
  const NextQuery next = NextQueryOfProcess();
  // Kept within the four known destinations so that the text comes from their items of the list
  // and not from a neighbouring one.
  const int16_t destination = std::clamp<int16_t>(next.destination, kToSelection, kToVariable);
  std::string name = next.name;
  if (destination == kToVariable)
    name = (next.scope == kScopeLocal || next.scope == 3 ? "$" : next.scope == kScopeInterprocess ? "<>" : "") + name;
  *text = ListItem(kInfoTextsList, int16_t(kDestinationItem + destination)) + (destination == kToSelection ? "" : name);
  return true;
}

bool AWatchSearchDestination::IsContainer() const { return NextQueryOfProcess().destination != kToSelection; }

void AWatchSearchDestination::Expanding(WatchChildren* children) {
  const NextQuery next = NextQueryOfProcess();
  switch (next.destination) {
    case kToSet: children->emplace_back(new AWatchSet(kWatchSet, next.name)); break;
    case kToNamedSelection: children->emplace_back(new AWatchNamedSelection(next.name)); break;
    case kToVariable:
      // The row needs a variable that can be looked up, which means one of the three scopes and a
      // name.
      if (next.scope >= kScopeLocal && next.scope <= kScopeInterprocess && !next.name.empty())
        children->emplace_back(new AWatchVariable(next.scope, next.name));
      break;
    default: break;
  }
}

std::string AWatchSearchLimit::GetName() const { return InfoName(12); }

bool AWatchSearchLimit::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = std::to_string(NextQueryOfProcess().limit);
  return true;
}

std::string AWatchTriggerLevel::GetName() const { return InfoName(10); }

bool AWatchTriggerLevel::GetValueText(AStack*, MethodCall*, std::string* text) {
  // The depth is the number of triggers now on the process's stack, 0 when none runs or the
  // process is not known to the engine.
  const EngineProcess* process = ProgramIsServer() ? EngineProcessOf(CurrentProcessNumber()) : nullptr;
  *text = std::to_string(process ? process->triggerStack.size() : 0);
  return true;
}

std::string AWatchMemoryLoad::GetName() const { return InfoName(14); }

bool AWatchMemoryLoad::GetValueText(AStack*, MethodCall*, std::string* text) {
  // The shortages of the last minute are graded into four texts: up to 1 gives the first, 2 to 5
  // the second, 6 to 20 the third and more the fourth.
  const int32_t shortages = TheBreakManager().GetShortagesOfLastMinute();
  *text = ListItem(kMemoryLoadList, shortages <= 1 ? 1 : shortages <= 5 ? 2 : shortages <= 20 ? 3 : 4);
  return true;
}

std::string AWatchRequestCS::GetName() const { return "Sent Requests Per Second"; }

bool AWatchRequestCS::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = PerSecond(LastRequestWindow().requests);
  return true;
}

std::string AWatchBytesICS::GetName() const { return "Received Bytes"; }

bool AWatchBytesICS::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = PerSecond(LastRequestWindow().received);
  return true;
}

std::string AWatchBytesOCS::GetName() const { return "Sent Bytes"; }

bool AWatchBytesOCS::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = PerSecond(LastRequestWindow().sent);
  return true;
}

std::string AWatchRequestNumberCS::GetName() const {
  return GetIndex() == 0 ? "Sent Requests" : "Sent Requests by Process";
}

bool AWatchRequestNumberCS::GetValueText(AStack* stack, MethodCall*, std::string* text) {
  // The process is remembered because SetValueFromText is given no stack and has to change the
  // same count that was shown.
  fProcess = WatchedProcess(stack);
  const uint64_t count = GetIndex() == 0 ? TotalRequestCount() : ProcessRequestCount(fProcess);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(count));
  *text = count == 0 ? "-" : Formatted(std::stoll(digits), "### ### ### ### ##0");
  return true;
}

bool AWatchRequestNumberCS::SetValueFromText(const std::string& text) {
  // Sets the counter itself, through the reference the count functions return, so typing 0 starts
  // the count afresh.
  if (GetIndex() != 0 && GetIndex() != -1) return false;
  int64_t number = 0;
  bool negative = false;
  for (char c : text) {
    if (c == '-') negative = !negative;
    // Characters other than digits are passed over, which lets the grouped form the row shows be
    // typed back: "1 234" gives 1234. A text without any digit gives 0.
    if (c < '0' || c > '9') continue;
    // Tested before the multiplication, because the overflow of a signed number is undefined and
    // could not be recognised afterwards.
    if (number > (INT64_MAX - (c - '0')) / 10) return false;
    number = number * 10 + (c - '0');
  }
  // A count below zero means nothing: the typed text is refused.
  if (negative && number != 0) return false;
  (GetIndex() == 0 ? TotalRequestCount() : ProcessRequestCount(fProcess ? fProcess : CurrentProcessNumber())) =
      uint64_t(number);
  return true;
}

std::string AWatchTimeInComm::GetName() const { return TimeRowName(kNetOperationNames, kTimedNetOperations, GetIndex()); }

bool AWatchTimeInComm::GetValueText(AStack*, MethodCall*, std::string* text) {
  const NetOperationTimes& times = PublishedNetOperationTimes();
  *text = TimeRowText(times.micros, times.calls, kTimedNetOperations, GetIndex());
  return true;
}

std::string AWatchSchedulerTime::GetName() const { return TimeRowName(kSchedulerTaskNames, kSchedulerCategories, GetIndex()); }

bool AWatchSchedulerTime::GetValueText(AStack*, MethodCall*, std::string* text) {
  const SchedulerTimeSnapshot& times = PublishedSchedulerTimes();
  *text = TimeRowText(times.totals, times.counts, kSchedulerCategories, GetIndex());
  return true;
}

std::string AWatchWebFileToSend::GetName() const { return InfoName(11); }

bool AWatchWebFileToSend::GetValueText(AStack*, MethodCall*, std::string* text) {
  std::string path;
  if (!Web().fileToSend(&path)) path.clear();
  *text = path.substr(0, kMostValueLength - 1);
  return true;
}

std::string AWatchWebCache::GetName() const { return InfoName(15); }

bool AWatchWebCache::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = WebFigures(kWebCacheItem, Web().cacheUse);
  return true;
}

std::string AWatchWebElapsed::GetName() const { return InfoName(16); }

bool AWatchWebElapsed::GetValueText(AStack*, MethodCall*, std::string* text) {
  if (!Web().runs()) {
    *text = "-";
    return true;
  }
  unsigned char shown[256];
  // The seconds are held to the largest signed 32-bit number, since a larger count would turn
  // negative in the conversion.
  FormatTime(int32_t(std::min<uint32_t>(Web().secondsRunning(), INT32_MAX)), shown, 1);
  *text = FromPascal(shown);
  return true;
}

std::string AWatchWebNumHits::GetName() const { return InfoName(17); }

bool AWatchWebNumHits::GetValueText(AStack*, MethodCall*, std::string* text) {
  const int32_t hits = int32_t(std::clamp<int64_t>(Web().hits(), 0, INT32_MAX));
  const uint32_t now = TbTickCount();
  *text = "-";
  // A rate needs an earlier reading, so the first request shows a dash. Two requests within one
  // tick do as well, which also avoids a division by zero.
  if (Web().runs() && fTicks != 0 && now != fTicks) {
    // The rate covers the time since the row was last read: 30 more hits in 120 ticks give 30 * 60
    // / 120 = 15 per second. The tick difference is unsigned and stays right when the counter
    // wraps.
    const int64_t perSecond = (int64_t(hits) - fHits) * kTicksPerSecond / int64_t(now - fTicks);
    *text = WithMarkers(ListItem(kWebTextsList, kWebHitsItem), {std::to_string(hits), std::to_string(perSecond)});
  }
  fHits = hits;
  // Stored on each call, also while the server is stopped, so the next reading measures from this
  // one.
  fTicks = now;
  return true;
}

std::string AWatchWebRunningTasks::GetName() const { return InfoName(18); }

bool AWatchWebRunningTasks::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = WebFigures(kWebProcessesItem, Web().processCounts);
  return true;
}

// The method of the call whose locals are the table, empty when no call of the chain has them.
std::string MethodOfLocals(AStack* stack, const VQ9Variables* locals) {
  // Runs from the last entry of the chain to the first. Without a stack or a table it starts at -1
  // and does nothing.
  for (int32_t i = stack && locals ? stack->Count() - 1 : -1; i >= 0; --i) {
    const AStackDesc* entry = stack->Entry(i);
    if (!entry || entry->locals != locals || !entry->code) continue;
    unsigned char name[256] = {0};
    entry->code->GetName(name, 255, true);
    return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  return {};
}

std::string PointedCallSuffix(const LangValue& value, AStack* stack, MethodCall* frame) {
  PointerRecord target{};
  if (value.tag != kLangPointer || !ReadPointerRecord(value, target) || target.kind != kPointerKindVariable ||
      target.scope != 0 || target.level <= 0 || !CurrentLanguageTask())
    return {};
  VQ9Variables* locals = LocalTableAtLevel(target.level);
  // No suffix when the variable belongs to the call in view, where its plain name is clear, or
  // when no call has that level any more.
  if (!locals || (stack && frame && stack->IndexOfFrame(frame) >= 0 && stack->GetLocals(frame) == locals)) return {};
  const std::string method = MethodOfLocals(stack ? stack : CurrentStack(), locals);
  return method.empty() ? std::string() : " (" + method + ")";
}

bool IsServersOwnSetName(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos || dot + 1 >= name.size()) return false;
  const std::string digits = name.substr(dot + 1);
  const bool negative = digits[0] == '-';
  // Eleven characters are enough for a sign and ten digits, so the conversion further down cannot
  // overflow.
  if (digits.size() == (negative ? 1u : 0u) || digits.size() > 11) return false;
  for (size_t i = negative ? 1 : 0; i < digits.size(); ++i)
    if (digits[i] < '0' || digits[i] > '9') return false;
  // The digits must be written as the number itself would be: "a.12" and "a.-3" match, while
  // "a.012" and "a.-0" do not. A second dot, as in "a.1.2", has already failed the test for
  // digits.
  return std::to_string(std::stoll(digits)) == digits;
}

// These three let other units use helpers that are local to this one.
std::string WatchBracketedTable(int16_t table) { return Bracketed(table); }
int16_t WatchTableCount() { return TableCount(); }
std::string WatchSizeText(int64_t bytes) { return Size(bytes); }

// Builds the top rows in the order in which they appear. The client/server row and the cache row
// exclude each other, since one needs a program that is not the server and the other needs the
// server. The caller owns the rows.
WatchChildren WatchCategories(bool lineObjects) {
  WatchChildren categories;
  if (lineObjects) categories.emplace_back(new AWatchLineObjects);
  // Compiled code keeps its variables where the interpreter's tables do not see them.
  if (!CompiledCodeRuns()) categories.emplace_back(new AWatchVariables(lineObjects));
  categories.emplace_back(new AWatchConstants);
  categories.emplace_back(new AWatchFields);
  categories.emplace_back(new AWatchSemaphores);
  categories.emplace_back(new AWatchSets);
  categories.emplace_back(new AWatchProcesses);
  categories.emplace_back(new AWatchNamedSelections);
  categories.emplace_back(new AWatchInfoCategory(kGeneralCategory));
  if (!ProgramIsServer()) categories.emplace_back(new AWatchInfoCategory(kClientServerCategory));
  categories.emplace_back(new AWatchInfoCategory(kWebServerCategory));
  if (ProgramIsServer()) categories.emplace_back(new AWC_Cache);
  if (DetailedCountersOn()) {
    categories.emplace_back(new AWatchInfoCategory(kSchedulerTimeCategory));
    categories.emplace_back(new AWatchInfoCategory(kNetworkTimeCategory));
  }
  return categories;
}

void AWatchFields::Expanding(WatchChildren* children) {
  // Numbers without a descriptor are skipped, so the rows can have gaps in their table numbers.
  for (int16_t t = 1; t <= TableCount(); ++t)
    if (TableDescriptor(t)) children->emplace_back(new AWatchFile(t));
  if (ViewOptions() & kWatchByName) SortByName(children);
}

std::string AWatchFile::GetName() const { return Bracketed(fTable); }

bool AWatchFile::GetValueText(AStack*, MethodCall*, std::string* text) {
  text->clear();
  if (fTable < 1 || fTable > TableCount() || !TableDescriptor(fTable)) return false;
  *text = std::to_string(VEngine::RecordsInSelection(fTable)) + " records in selection";
  return true;
}

void AWatchFile::Expanding(WatchChildren* children) {
  if (ProgramIsServer()) children->emplace_back(new AWatchLockedRecords(fTable));
  TbHandle descriptor = TableDescriptor(fTable);
  const int16_t fields = descriptor ? DescriptorFieldCount(descriptor) : 0;
  // Marks where the field rows begin. Sorting from here leaves the row of the locked records on
  // top.
  const size_t first = children->size();
  for (int16_t f = 1; f <= fields; ++f) children->emplace_back(new AWatchField(fTable, f));
  if (ViewOptions() & kWatchByName) SortByName(children, first);
}

std::string AWatchFile::GetNameIn(AStack*, MethodCall*) {
  std::string name = GetName();
  if (ViewOptions() & kWatchShowNumbers) name += ToolText(kToolTextKindSeparator) + "[" + std::to_string(fTable) + "]";
  return name;
}

std::string AWatchField::GetNameIn(AStack*, MethodCall*) {
  std::string name = GetName();
  // Numbers come before types when both are chosen. Field 5 of table 2 gets "[2]5" after its name
  // and the separator.
  const uint32_t options = ViewOptions();
  if (options & kWatchShowNumbers)
    name += ToolText(kToolTextKindSeparator) + "[" + std::to_string(fTable) + "]" + std::to_string(fField);
  if (options & kWatchShowTypes) {
    // An alpha field's type names its declared length.
    const uint8_t type = GetFieldType();
    TbHandle descriptor = type == kFieldAlpha ? TableDescriptor(fTable) : nullptr;
    const int16_t length = descriptor ? FieldWord(descriptor, fField, kFieldEntryAlphaLength) : 0;
    name += ToolText(kToolTextKindSeparator) + KindNameText(type, length);
  }
  return name;
}

uint8_t AWatchField::GetFieldType() const {
  TbHandle descriptor = fTable > 0 ? TableDescriptor(fTable) : nullptr;
  // The value 5 reports a field that the structure does not have. GetValueText and
  // SetValueFromTextIn test for it and return false.
  if (!descriptor || fField <= 0 || fField > DescriptorFieldCount(descriptor)) return 5;
  return FieldType(descriptor, fField);
}

std::string AWatchField::GetName() const {
  TbHandle descriptor = fTable > 0 ? TableDescriptor(fTable) : nullptr;
  unsigned char name[256] = {0};
  if (descriptor && fField > 0 && fField <= DescriptorFieldCount(descriptor)) DescriptorFieldName(descriptor, fField, name);
  // Without a name the row falls back on its numbers, "[2:5]", which still identify it.
  if (name[0] == 0) return "[" + std::to_string(fTable) + ":" + std::to_string(fField) + "]";
  return Bracketed(fTable) + FromPascal(name);
}

bool AWatchField::GetValueText(AStack*, MethodCall* frame, std::string* text) {
  text->clear();
  const uint8_t type = GetFieldType();
  // A subtable has no text of its own, but the field exists, so the value is empty and the call
  // succeeds.
  if (type == kFieldSubtable) return true;
  if (type == 5) return false;
  return EvaluateField(fTable, fField, frame, text, ValueTextFlags());
}

bool AWatchField::IsValueEditableIn(AStack*, MethodCall*) {
  const uint8_t type = GetFieldType();
  return type != kFieldPicture && type != kFieldSubtable && type != kFieldBlob;
}

bool AWatchField::SetValueFromTextIn(AStack* stack, MethodCall* frame, const std::string& text) {
  const uint8_t type = GetFieldType();
  if (type == 5 || !IsValueEditableIn(stack, frame)) return false;
  ValueReference reference;
  reference.kind = kReferenceField;
  reference.field.table = fTable;
  reference.field.field = fField;
  reference.field.pathLength = 0;
  // A value of the field's kind read from the text, converted and written as an assignment writes
  // it, which marks the record and the field modified.
  LangValue value;
  // Makes a value of the field's own kind first, because TextToValue reads the typed text
  // according to the kind it finds in the value.
  if (FieldValueFromRaw(type, nullptr, value, false) != 0) {
    DisposeValue(value);
    return false;
  }
  const std::string kept = type == kFieldAlpha || type == kFieldText ? UnquotedValueText(text) : text;
  unsigned char typed[256];
  typed[0] = uint8_t(std::min<size_t>(kept.size(), 255));
  std::memcpy(typed + 1, kept.data(), typed[0]);
  TextToValue(typed, value, kWholeValue, kWholeValue);
  const bool stored = SetFieldReferenceValue(reference, value) == 0;
  DisposeValue(value);
  return stored;
}

bool AWatchField::IsSame(const AWatch& other) const {
  if (other.GetKind() != GetKind()) return false;
  const auto& field = static_cast<const AWatchField&>(other);
  return field.fTable == fTable && field.fField == fField;
}

void AWatchField::GetTableAndFieldNumbers(int16_t* table, int16_t* field) const {
  // The two numbers are reported together or both as 0. The table must have a descriptor; the
  // field number is passed on without a check of its own.
  const bool known = fTable > 0 && TableDescriptor(fTable);
  *table = known ? fTable : 0;
  *field = known ? fField : 0;
}

// The field reference in the language's stream form: the table (0 alone: none), the field, the
// subtable levels (at most five) and their fields; the rows show fields of main tables.
int32_t AWatchField::ReadContent(VStreamVIT& stream, int32_t) {
  // Cleared first, because a stream that holds table 0 ends there and the old field number would
  // otherwise remain.
  fField = 0;
  int32_t err = stream.GetWord(&fTable);
  if (err || fTable == 0) return err;
  int16_t levels = 0;
  err = stream.GetWord(&fField);
  if (!err) err = stream.GetWord(&levels);
  // A level count outside 0 to 5 is an error and not a request to read on, since the words that
  // follow could not be trusted to belong to this row.
  if (!err && (levels < 0 || levels > kMostSubtableLevels)) err = -1;
  // The subtable fields are read and dropped; this moves the stream to its next item.
  for (int16_t i = 0; i < levels && !err; ++i) {
    int16_t level = 0;
    err = stream.GetWord(&level);
  }
  return err;
}

int32_t AWatchField::WriteContent(VStreamVIT& stream) const {
  int32_t err = stream.PutWord(fTable);
  if (err || fTable == 0) return err;
  err = stream.PutWord(fField);
  // The level count is written as 0, which ReadContent expects in this place even though no levels
  // follow.
  return err ? err : stream.PutWord(0);
}

int32_t AWatchFile::ReadContent(VStreamVIT& stream, int32_t) { return stream.GetWord(&fTable); }

int32_t AWatchFile::WriteContent(VStreamVIT& stream) const { return stream.PutWord(fTable); }

AWatchSet::AWatchSet(int32_t kind, std::string name, int16_t table, int32_t count, bool listed)
    : AWatch(kind), fName(name.substr(0, kSetNameLimit)), fTable(table), fCount(count), fListed(listed) {}

bool AWatchSet::GetValueText(AStack*, MethodCall*, std::string* text) {
  // The figures held by the row are used as they are for rows a client got from the server's
  // lists. They date from the moment the category was opened, while the two cases below count
  // anew.
  int16_t table = fTable;
  int32_t count = fCount;
  if (ProgramIsServer()) {
    // The server's items hold the name only: the lists give the rest now.
    table = 0;
    count = 0;
    for (const ClientListedSelection& s : GetKind() == kWatchSet ? ServerOwnSets() : ServerNamedSelections())
      if (s.name == fName) {
        table = s.table;
        count = s.count;
        break;
      }
  } else if (!fListed && GetKind() == kWatchSet) {
    table = 0;
    count = 0;
    // A set that no longer exists shows "0 records of []", since both figures were cleared before.
    if (const SetRecord* set = FindLocalSet(fName)) {
      table = SetRecordTable(*set);
      // Bits past the table's records are no records.
      const int32_t records = table > 0 && ClientIsConnected() ? std::max(0, ClientRecordsInTable(table)) : 0;
      // The set may have more bits than the table has records or fewer, so the smaller of the two
      // ends the count.
      for (int32_t r = 0; r < std::min(SetRecordBitCount(*set), records); ++r) count += SetRecordHas(*set, r) ? 1 : 0;
    }
  }
  *text = std::to_string(count) + " records of " + Bracketed(table);
  return true;
}

int32_t AWatchSet::ReadContent(VStreamVIT& stream, int32_t) {
  // The stream carries just the name, so the figures are no longer those of a list, and a set on a
  // client is counted anew as a local one.
  fListed = false;
  return ReadName(stream, &fName, kSetNameLimit);
}

int32_t AWatchSet::WriteContent(VStreamVIT& stream) const { return PutName(stream, fName, kSetNameLimit); }

void AWatchSets::Expanding(WatchChildren* children) {
  if (ProgramIsServer()) {
    for (const ClientListedSelection& s : ServerOwnSets()) children->emplace_back(new AWatchSet(kWatchSet, s.name));
    fBuiltCount = children->size();
    return;
  }
  // On a client its own sets come first, with the name alone. The server's sets follow with the
  // table and count that were received with them.
  for (const std::string& name : LocalSetNames()) children->emplace_back(new AWatchSet(kWatchSet, name));
  if (!ClientIsConnected()) return;
  bool ok = false;
  for (const ClientListedSelection& s : ClientServerSets(&ok))
    children->emplace_back(new AWatchSet(kWatchSet, s.name, s.table, s.count, true));
}

// Compares the number of sets now with the number of rows built. Away from the server the rows
// stay until the category is opened again.
bool AWatchSets::NeedsRebuild() { return ProgramIsServer() && ServerOwnSets().size() != fBuiltCount; }

void AWatchNamedSelections::Expanding(WatchChildren* children) {
  if (ProgramIsServer()) {
    for (const ClientListedSelection& s : ServerNamedSelections())
      children->emplace_back(new AWatchNamedSelection(s.name));
    fBuiltCount = children->size();
    return;
  }
  if (!ClientIsConnected()) return;
  bool ok = false;
  for (const ClientListedSelection& s : ClientServerNamedSelections(&ok))
    children->emplace_back(new AWatchNamedSelection(s.name, s.table, s.count, true));
}

bool AWatchNamedSelections::NeedsRebuild() { return ProgramIsServer() && ServerNamedSelections().size() != fBuiltCount; }

std::string AWatchLockedRecords::GetName() const {
  const bool known = fTable >= 1 && fTable <= TableCount();
  return std::string("Locked records") + (known ? " of " + Bracketed(fTable) : "");
}

bool AWatchLockedRecords::GetValueText(AStack*, MethodCall*, std::string* text) {
  *text = std::to_string(ProgramIsServer() ? CountLockedRecords(fTable, 0, false) : 0);
  return true;
}

int32_t AWatchLockedRecords::ReadContent(VStreamVIT& stream, int32_t) { return stream.GetWord(&fTable); }

int32_t AWatchLockedRecords::WriteContent(VStreamVIT& stream) const { return stream.PutWord(fTable); }

void AWatchProcesses::Expanding(WatchChildren* children) {
  fBuiltCount = ProcessCount();
  // Each number up to the count gets a row, also that of an ended process, whose name and state
  // then say so.
  for (int16_t n = 1; n <= fBuiltCount; ++n) children->emplace_back(new AWatchProcess(n));
}

bool AWatchProcesses::NeedsRebuild() { return ProcessCount() != fBuiltCount; }

std::string AWatchProcess::GetName() const {
  // The count can have fallen since the row was made, and a number past it has no name.
  if (fProcess < 1 || fProcess > ProcessCount()) return {};
  // An ended process is named by the process states' text for it.
  return std::to_string(fProcess) + ": " +
         (ProcessIsAlive(fProcess) ? ProcessName(fProcess) : ProcessStateText(kProcessStateNotAlive, fProcess, nullptr, true));
}

bool AWatchProcess::GetValueText(AStack*, MethodCall*, std::string* text) {
  text->clear();
  if (fProcess < 1 || fProcess > ProcessCount()) return false;
  const int16_t state = ProcessIsAlive(fProcess) ? GetProcessState(fProcess) : kProcessStateNotAlive;
  // A negative state has no text, so the value stays empty.
  if (state < 0) return true;
  // The ticks used are divided by 60 to give seconds: 150 ticks are shown as "2s" before the
  // state. A process without a table entry shows "0s".
  const ProcessEntry* entry = ProcessTableEntry(fProcess);
  // The state's text as the process page shows it (the list of the process states).
  *text = std::to_string(entry ? entry->ticksUsed / 60 : 0) + "s " + ProcessStateText(state, fProcess, nullptr, true);
  return true;
}

int32_t AWatchProcess::ReadContent(VStreamVIT& stream, int32_t) { return stream.GetWord(&fProcess); }

int32_t AWatchProcess::WriteContent(VStreamVIT& stream) const { return stream.PutWord(fProcess); }

void AWatchSemaphores::Expanding(WatchChildren* children) {
  fBuiltNames = SemaphoreNames();
  for (const std::string& name : fBuiltNames) children->emplace_back(new AWatchSemaphore(name));
}

bool AWatchSemaphores::NeedsRebuild() { return SemaphoreNames() != fBuiltNames; }

AWatchSemaphore::AWatchSemaphore(std::string name) : AWatch(kWatchSemaphore), fName(name.substr(0, kObjectNameLimit)) {}

bool AWatchSemaphore::GetValueText(AStack*, MethodCall*, std::string* text) {
  text->clear();
  unsigned char name[32] = {0};
  // The length is copied without a test and relies on the constructor and ReadContent having cut
  // the name to 31 characters.
  name[0] = uint8_t(fName.size());
  std::memcpy(name + 1, fName.data(), fName.size());
  ASemaList* list = GetSemaphoreList(false);
  if (!list) return true;
  const int32_t at = list->Find(name);
  ASemaphore* semaphore = at >= 0 ? list->At(at) : nullptr;
  // A semaphore knows its owner by language number, which has to be turned into a process number
  // before the name can be found. A free or unknown semaphore leaves the text empty.
  const int16_t holder = semaphore ? ProcessOfLanguageNumber(semaphore->GetOwner()) : 0;
  if (holder >= 1 && holder <= ProcessCount()) *text = "Held by " + ProcessName(holder);
  return true;
}

int32_t AWatchSemaphore::ReadContent(VStreamVIT& stream, int32_t) { return ReadName(stream, &fName, kObjectNameLimit); }

int32_t AWatchSemaphore::WriteContent(VStreamVIT& stream) const { return PutName(stream, fName, kObjectNameLimit); }

void AWatchConstants::Expanding(WatchChildren* children) {
  for (int16_t index = 1;; ++index) {
    // With loading off, the resource is found without its content being read, which suffices for
    // its number and name. The setting is global, so it is turned on again at once, before the
    // loop can end; left off, later resources would come back empty.
    TbSetResLoad(false);
    TbHandle group = TbGetIndResource(kConstantListType, index);
    TbSetResLoad(true);
    if (!group) break;
    int16_t id = 0;
    TbTypeCode type = 0;
    unsigned char name[256] = {0};
    TbGetResInfo(group, &id, &type, name);
    // The group keeps the number of the resource, with which it fetches the list when it is
    // opened.
    children->emplace_back(new AWatchConstantGroup(id, FromPascal(name).substr(0, kObjectNameLimit)));
  }
}

// The list: a 16-bit count, then length-prefixed entries, each "name:value".
void AWatchConstantGroup::Expanding(WatchChildren* children) {
  TbHandle list = TbGetResource(kConstantListType, fResource);
  if (!list || !*list) return;
  const size_t size = size_t(TbGetHandleSize(list));
  const auto* bytes = reinterpret_cast<const unsigned char*>(*list);
  if (size < 2) return;
  uint16_t count = 0;
  std::memcpy(&count, bytes, 2);
  size_t at = 2;
  for (int i = 0; i < int(count) && at < size; ++i) {
    // An entry that claims more bytes than are left is cut at the end of the list: with 10 bytes
    // in all, a length byte at 6 can take at most 3.
    const size_t length = std::min<size_t>(bytes[at], size - at - 1);
    const std::string entry(reinterpret_cast<const char*>(bytes + at + 1), length);
    at += 1 + length;
    // The part before the colon is the name. An entry without a colon is taken whole, as the
    // search then gives the largest position.
    children->emplace_back(new AWatchConstant(entry.substr(0, entry.find(':'))));
  }
}

AWatchConstant::AWatchConstant(std::string name) : AWatch(kWatchConstant), fName(name.substr(0, kObjectNameLimit)) {}

bool AWatchConstant::GetValueText(AStack*, MethodCall*, std::string* text) {
  text->clear();
  VQ9Variables* table = NamedConstantTable();
  if (!table) return false;
  unsigned char name[32] = {0};
  // Like the semaphore's, this copy depends on the name having been cut to 31 characters
  // beforehand.
  name[0] = uint8_t(fName.size());
  std::memcpy(name + 1, fName.data(), fName.size());
  LangValue value;  // lent by the table: its handles stay the table's
  const bool found = table->GetVariable(name, value);
  if (found) *text = DebugValueText(value);
  return found;
}

// A constant has no elements: its indexes are written as none and read over.
int32_t AWatchConstant::ReadContent(VStreamVIT& stream, int32_t) {
  int32_t first = -1, second = -1;
  const int32_t err = GetIndexes(stream, &first, &second);
  return err ? err : ReadName(stream, &fName, kObjectNameLimit);
}

int32_t AWatchConstant::WriteContent(VStreamVIT& stream) const {
  const int32_t err = PutIndexes(stream, -1, -1);
  return err ? err : PutName(stream, fName, kObjectNameLimit);
}

int32_t AWatchConstantGroup::ReadContent(VStreamVIT& stream, int32_t) {
  // The number precedes the name, as in WriteContent. The name is for display, while the number is
  // what finds the list again.
  const int32_t err = stream.GetWord(&fResource);
  return err ? err : ReadName(stream, &fName, kObjectNameLimit);
}

int32_t AWatchConstantGroup::WriteContent(VStreamVIT& stream) const {
  const int32_t err = stream.PutWord(fResource);
  return err ? err : PutName(stream, fName, kObjectNameLimit);
}
