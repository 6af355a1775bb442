// Queries: the index lines are combined among themselves from left to right and the result is then
// taken with the candidates, so that a line joined by "or" never brings in a record from outside a
// selection being searched. A single index line over the whole table (the common look-up) builds
// its answer from the index's records alone, without bitmaps the size of the table.
#include "server/engine/Queries.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "language/core/TableDescriptors.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTime.h"
#include "server/engine/AddressTables.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/EngineWaits.h"
#include "server/engine/FieldIndexes.h"
#include "server/engine/QueryEvaluation.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/RecordReader.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/TransactionMaps.h"
#include "server/index/CachePool.h"
#include "server/index/IndexKeys.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr int16_t kProgressQuery = 3;
constexpr int16_t kLockWaitList = 171;
constexpr int16_t kLockWaitItem = 10;
constexpr uint32_t kLockWaitTicks = 2;
constexpr int32_t kProgressRecords = 64;  // records tested between two progress reports

// The bitmaps of one query: the records of the data file and those created in the transaction.
struct Bitmaps {
  std::vector<uint8_t> bits;
  std::vector<uint8_t> transactionBits;
  int32_t bound = 0;
  int32_t transactionBound = 0;

  bool Make(int32_t main, int32_t transaction) {
    bound = main;
    transactionBound = transaction;
    bits.assign(size_t(BitmapBytes(main)), 0);
    transactionBits.assign(size_t(BitmapBytes(transaction)), 0);
    return true;
  }
  int32_t Count() const {
    return CountBits(bits.data(), bound) + CountBits(transactionBits.data(), transactionBound);
  }
  void Combine(const Bitmaps& other, uint8_t conjunction) {
    auto apply = [&](std::vector<uint8_t>& into, const std::vector<uint8_t>& from) {
      switch (conjunction) {
        case kConjunctionOr: OrBits(into.data(), from.data(), int32_t(into.size())); break;
        case kConjunctionExcept: AndNotBits(into.data(), from.data(), int32_t(into.size())); break;
        default: AndBits(into.data(), from.data(), int32_t(into.size())); break;
      }
    };
    apply(bits, other.bits);
    apply(transactionBits, other.transactionBits);
  }
  void Invert() {
    for (uint8_t& b : bits) b = uint8_t(~b);
    for (uint8_t& b : transactionBits) b = uint8_t(~b);
    ClearBitsFrom(bits.data(), bound, int32_t(bits.size()));
    ClearBitsFrom(transactionBits.data(), transactionBound, int32_t(transactionBits.size()));
  }
  // Keeps the first n records, those of the data file first (lowest numbers).
  void Limit(int32_t n) {
    const int32_t main = CountBits(bits.data(), bound);
    if (main > n) {
      ClearBitsFrom(bits.data(), NthBitFrom(bits.data(), 0, n, bound), int32_t(bits.size()));
      std::fill(transactionBits.begin(), transactionBits.end(), uint8_t(0));
    } else if (CountBits(transactionBits.data(), transactionBound) > n - main) {
      const int32_t cut = NthBitFrom(transactionBits.data(), 0, n - main, transactionBound);
      ClearBitsFrom(transactionBits.data(), cut, int32_t(transactionBits.size()));
    }
  }
  std::vector<int32_t> Records() const {
    std::vector<int32_t> out(static_cast<size_t>(Count()));
    const int32_t n = ListBits(bits.data(), bound, out.data(), 0);
    ListBits(transactionBits.data(), transactionBound, out.data() + n, kTransactionRecordBase);
    return out;
  }
};

bool CreatedExists(int16_t table, int32_t n) {
  const intptr_t entry = FindTransactionRecord(~(kTransactionRecordBase + n), table);
  return entry != kTransactionEntryNone && entry != kTransactionEntryDeleted;
}

void ClearDeletedRecords(int16_t table, Bitmaps& b) {
  ClearFreeRecordBits(table, b.bits.data(), b.bound);
  if (InTransaction())
    for (int32_t n = NextBit(b.bits.data(), 0, b.bound); n >= 0; n = NextBit(b.bits.data(), n + 1, b.bound))
      if (FindTransactionRecord(~n, table) == kTransactionEntryDeleted) ClearBit(b.bits.data(), n);
}

struct Query {
  int16_t table;
  std::vector<CriterionLine> lines;
  size_t prefix = 0;  // the leading lines answered by indexes
  Bitmaps candidates;
  bool inSelection;
};

// Whether line can be answered by the index of its field; the index's number in *index.
bool LineUsesIndex(const Query& q, const CriterionLine& line, int16_t* index) {
  *index = 0;
  if (line.table != q.table || line.field <= 0) return false;
  TbHandle fields = Runtime(q.table)->fieldList;
  const uint8_t type = FieldType(fields, line.field);
  if (!IsIndexKeyType(type) || line.kind != type) return false;
  if (type == kFieldAlpha) {
    const unsigned char* v = line.value.fixed.string;
    if (v[0] > FieldWord(fields, line.field, kFieldEntryAlphaLength)) return false;
    if (HasWildcard(v)) {
      // Only a wildcard at the end, as a prefix of an equality, reads the index.
      const bool trailing = v[v[0]] == kQueryWildcard && !std::memchr(v + 1, kQueryWildcard, size_t(v[0] - 1));
      if (!trailing || (line.op != kQueryEqual && line.op != kQueryNotEqual)) return false;
    }
  } else if (line.op == kQueryContains || line.op == kQueryNotContains) {
    return false;
  }
  *index = UsableFieldIndex(fields, line.field);
  return *index > 0;
}

bool IsRange(uint8_t op) { return op >= kQueryGreater && op <= kQueryLessOrEqual; }
bool IsLower(uint8_t op) { return op == kQueryGreater || op == kQueryGreaterOrEqual; }

// Whether the lines from `from` to `to` may be taken as one "and" of them: the lines are combined
// from left to right, so only a run that begins the query or follows an "and" and is itself joined
// by "and" is free of what came before.
bool AndRun(const std::vector<CriterionLine>& lines, size_t from, size_t to) {
  if (from > 0 && lines[from].conjunction != kConjunctionAnd) return false;
  for (size_t k = from + 1; k <= to; ++k)
    if (lines[k].conjunction != kConjunctionAnd) return false;
  return true;
}

// The key range of an index line, closed by the next line when it bounds the other end (the
// caller passes a next line only where the two form an "and" run).
IndexKeyRange RangeOf(const CriterionLine& line, const CriterionLine* next, bool* consumed, unsigned char* pattern) {
  IndexKeyRange r;
  *consumed = false;
  const LangValue* v = &line.value;
  switch (line.op) {
    case kQueryGreater: r.low = v; r.lowExclusive = true; break;
    case kQueryGreaterOrEqual: r.low = v; break;
    case kQueryLess: r.high = v; r.highExclusive = true; break;
    case kQueryLessOrEqual: r.high = v; break;
    case kQueryContains: case kQueryNotContains: {
      const unsigned char* text = v->fixed.string;
      pattern[0] = uint8_t(text[0] + 2);
      pattern[1] = kQueryWildcard;
      std::memcpy(pattern + 2, text + 1, text[0]);
      pattern[text[0] + 2] = kQueryWildcard;
      r.pattern = pattern;
      return r;
    }
    default:
      if (v->tag == kLangFixedString && HasWildcard(v->fixed.string)) {
        pattern[0] = uint8_t(v->fixed.string[0] - 1);
        std::memcpy(pattern + 1, v->fixed.string + 1, pattern[0]);
        r.prefix = pattern;
      } else {
        r.low = r.high = v;
      }
      return r;
  }
  if (next && next->field == line.field && next->table == line.table && next->conjunction == kConjunctionAnd &&
      IsRange(next->op) && IsLower(next->op) != IsLower(line.op)) {
    *consumed = true;
    if (IsLower(next->op)) {
      r.low = &next->value;
      r.lowExclusive = next->op == kQueryGreater;
    } else {
      r.high = &next->value;
      r.highExclusive = next->op == kQueryLess;
    }
  }
  return r;
}

// Orders the lines (index lines first when all are joined by and) and fixes the index prefix.
void ArrangeLines(Query& q, bool noIndex) {
  std::vector<int16_t> indexes(q.lines.size());
  for (size_t i = 0; i < q.lines.size(); ++i)
    if (noIndex || !LineUsesIndex(q, q.lines[i], &indexes[i])) indexes[i] = 0;
  bool allAnd = q.lines.size() > 1;
  for (size_t i = 1; i < q.lines.size(); ++i) allAnd = allAnd && q.lines[i].conjunction == kConjunctionAnd;
  if (allAnd) {
    std::vector<size_t> order(q.lines.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_partition(order.begin(), order.end(), [&](size_t i) { return indexes[i] > 0; });
    std::vector<CriterionLine> lines;
    std::vector<int16_t> moved;
    for (size_t i : order) {
      lines.push_back(q.lines[i]);
      moved.push_back(indexes[i]);
      lines.back().conjunction = kConjunctionAnd;
    }
    q.lines.swap(lines);
    indexes.swap(moved);
  }
  if (!q.lines.empty()) q.lines[0].conjunction = kConjunctionNone;
  q.prefix = 0;
  while (q.prefix < q.lines.size() && indexes[q.prefix] > 0) ++q.prefix;
  for (size_t i = q.prefix; i < q.lines.size(); ++i)
    if (q.lines[i].conjunction == kConjunctionOr) q.prefix = 0;
  // A range line takes the other bound of the same field next to it, from within its "and" run.
  for (size_t i = 0; i + 1 < q.prefix; ++i) {
    if (!IsRange(q.lines[i].op)) continue;
    for (size_t j = i + 1; j < q.prefix && AndRun(q.lines, i, j); ++j) {
      const CriterionLine& c = q.lines[j];
      if (c.field == q.lines[i].field && c.table == q.lines[i].table && IsRange(c.op) &&
          IsLower(c.op) != IsLower(q.lines[i].op)) {
        std::rotate(q.lines.begin() + long(i) + 1, q.lines.begin() + long(j), q.lines.begin() + long(j) + 1);
        break;
      }
    }
  }
}

int16_t SearchLine(const Query& q, const CriterionLine& line, const CriterionLine* next, bool* consumed,
                   Bitmaps* out) {
  int16_t index = 0;
  LineUsesIndex(q, line, &index);
  unsigned char pattern[256];
  const IndexKeyRange range = RangeOf(line, next, consumed, pattern);
  out->Make(q.candidates.bound, q.candidates.transactionBound);
  const int16_t err = IndexSearchRange(index, range, out->bits.data(), out->bound, out->transactionBits.data(),
                                       out->transactionBound);
  if (line.op == kQueryNotEqual || line.op == kQueryNotContains) out->Invert();
  return err;
}

// The index lines: true when they were all the lines.
bool QueryByIndexes(Query& q) {
  if (q.prefix > 0) {
    Bitmaps result, line;
    for (size_t i = 0; i < q.prefix; ++i) {
      bool consumed = false;
      const CriterionLine* next = i + 1 < q.prefix && AndRun(q.lines, i, i + 1) ? &q.lines[i + 1] : nullptr;
      if (SearchLine(q, q.lines[i], next, &consumed, &line) != 0) {
        q.prefix = 0;
        return false;
      }
      if (i == 0) result = line;
      else result.Combine(line, q.lines[i].conjunction);
      if (consumed) ++i;
    }
    q.candidates.Combine(result, kConjunctionAnd);
  }
  ClearDeletedRecords(q.table, q.candidates);
  return q.prefix == q.lines.size();
}

// The matches of the record-by-record phase, in the order found.
struct Matches {
  std::vector<int32_t> records;
  int32_t limit = 0;
  bool Full() const { return limit > 0 && int32_t(records.size()) >= limit; }
};

bool Interrupted(const EngineProcess& p) { return p.interrupted || (p.pendingError != 0 && p.errorDisplay); }
bool Interrupted() { return Interrupted(CurrentEngineProcess()); }

bool LoadedMatches(const Query& q, int32_t record) {
  if (!EngineLoadCurrentRecord(record, q.table, false, false)) return false;
  return EvaluateCriteria(q.table, q.lines, q.prefix);
}

void Progress(int32_t done, int32_t total) {
  Installed<EngineMessageServices>().progressSet(done, total);
  YieldBetweenRecords();
}

void QuerySequential(Query& q, Matches& found) {
  const bool direct = !InTransaction() && TableState(q.table)->directReading;
  bool ownLines = true;
  for (size_t i = q.prefix; i < q.lines.size(); ++i) ownLines = ownLines && q.lines[i].table == q.table;
  const int32_t total = q.candidates.Count();
  int32_t done = 0;
  if (direct && ownLines) {
    RecordReader reader(q.table, q.candidates.bits.data(), q.candidates.bound);
    const StoredRecordTest test(q.table, q.lines, q.prefix);
    // The process's record stays where it is while other processes run.
    const EngineProcess& process = CurrentEngineProcess();
    // The held records decided where they lie, up to the next progress report, without being lent
    // (the test then reads no field one by one, which would make values); each other record lent.
    const auto inPlace = [&](int32_t r, const uint8_t* packed, int32_t length) {
      bool decided = false;
      const bool match = test.EvaluateInPlace(packed, length, &decided);
      if (!decided) return false;
      if (match) found.records.push_back(r);
      return !found.Full();
    };
    const uint8_t* packed = nullptr;
    int32_t length = 0;
    for (;;) {
      const int32_t inRun = reader.DecideHeld(kProgressRecords - done % kProgressRecords, inPlace);
      done += inRun;
      if (inRun > 0 && done % kProgressRecords == 0) Progress(done, total);
      if (Interrupted(process) || found.Full()) return;
      const int32_t r = reader.Next(&packed, &length);
      if (r < 0) break;
      bool decided = false;
      const bool match = test.Evaluate(packed, length, &decided);
      if (decided ? match : LoadedMatches(q, r)) found.records.push_back(r);
      if (++done % kProgressRecords == 0) Progress(done, total);
      if (Interrupted(process)) return;
    }
  } else {
    const int32_t bound = q.candidates.bound;
    for (int32_t r = NextBit(q.candidates.bits.data(), 0, bound); r >= 0 && !found.Full();
         r = NextBit(q.candidates.bits.data(), r + 1, bound)) {
      if (LoadedMatches(q, r)) found.records.push_back(r);
      if (++done % kProgressRecords == 0) Progress(done, total);
      if (Interrupted()) return;
    }
  }
  // The records created in the transaction, tested the same way.
  const int32_t created = q.candidates.transactionBound;
  for (int32_t n = NextBit(q.candidates.transactionBits.data(), 0, created); n >= 0 && !found.Full();
       n = NextBit(q.candidates.transactionBits.data(), n + 1, created)) {
    if (LoadedMatches(q, kTransactionRecordBase + n)) found.records.push_back(kTransactionRecordBase + n);
    if (Interrupted()) return;
  }
}

// Lock mode: every match loaded for writing; one another process holds is waited for (while it
// still matches) for the time-out, then listed. Answers the records found free.
std::vector<int32_t> LockMatches(const Query& q, const std::vector<int32_t>& matches, std::vector<int32_t>* held) {
  const QueryOptions& options = CurrentEngineProcess().queryOptions;
  std::vector<int32_t> free;
  for (int32_t record : matches) {
    bool match = LoadedMatches(q, record);
    const TableSelectionState* s = TableState(q.table);
    if (match && s->readOnly && record < kTransactionRecordBase && options.lockTimeout >= 1) {
      unsigned char text[256];
      TbGetIndString(text, kLockWaitList, kLockWaitItem);
      const std::string owner = std::to_string(GetRecordLockOwner(q.table, record));
      const size_t n = std::min<size_t>(owner.size(), size_t(255 - text[0]));
      std::memcpy(text + 1 + text[0], owner.data(), n);
      text[0] = uint8_t(text[0] + n);
      Installed<EngineMessageServices>().showAttentionAlert(text);
      const uint32_t start = TbTickCount();
      while (match && TableState(q.table)->readOnly && !Interrupted() && TbTickCount() - start < uint32_t(options.lockTimeout)) {
        WaitTicks(kLockWaitTicks);
        match = LoadedMatches(q, record);
      }
    }
    if (match && TableState(q.table)->readOnly && record < kTransactionRecordBase) held->push_back(record);
    else if (match) free.push_back(record);
    ReleaseCurrentRecord(q.table);
  }
  return free;
}

Bitmaps BitmapsOf(const Query& q, const std::vector<int32_t>& records) {
  Bitmaps b;
  b.Make(q.candidates.bound, q.candidates.transactionBound);
  for (int32_t r : records) {
    if (r >= kTransactionRecordBase) {
      if (r - kTransactionRecordBase < b.transactionBound) SetBit(b.transactionBits.data(), r - kTransactionRecordBase);
    } else if (r >= 0 && r < b.bound) {
      SetBit(b.bits.data(), r);
    }
  }
  return b;
}

// The result as the selection (in the order given), a set or a named selection; its count.
int32_t Deliver(const Query& q, const std::vector<int32_t>& records) {
  const QueryOptions& options = CurrentEngineProcess().queryOptions;
  switch (options.destination) {
    case kQueryToSelection:
    case kQueryToNamedSelection:
      ArrayToSelection(q.table, options.name, 0, int32_t(records.size()), records.data());
      if (options.destination == kQueryToNamedSelection) CutNamedSelection(options.name, q.table);
      break;
    case kQueryToSet:
      CreateSetFromArray(q.table, options.name, int32_t(records.size()), records.data());
      break;
    default:
      break;
  }
  return int32_t(records.size());
}

// One index line over the whole table outside a transaction: the records straight from the index.
class CollectRecords : public IndexRecordVisitor {
 public:
  bool Visit(int32_t record) override {
    records.push_back(record);
    return true;
  }
  std::vector<int32_t> records;
};

bool SingleIndexLine(Query& q, int32_t* count) {
  int16_t index = 0;
  const CriterionLine& line = q.lines[0];
  if (q.inSelection || InTransaction() || CurrentEngineProcess().queryOptions.lockMode || q.lines.size() != 1 ||
      line.op == kQueryNotEqual || line.op == kQueryNotContains || !LineUsesIndex(q, line, &index))
    return false;
  bool consumed = false;
  unsigned char pattern[256];
  CollectRecords collect;
  if (IndexWalkRange(index, RangeOf(line, nullptr, &consumed, pattern), collect) != 0) return false;
  std::vector<int32_t>& records = collect.records;
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  const int32_t limit = CurrentEngineProcess().queryOptions.limit;
  if (limit > 0 && int32_t(records.size()) > limit) records.resize(size_t(limit));
  *count = Deliver(q, records);
  return true;
}

// The candidates: the selection's records, or every record of the table (inside a transaction
// with those created in it and not deleted again).
void MakeCandidates(Query& q, const TableSelectionState* state) {
  const int16_t table = q.table;
  const int32_t created = q.candidates.transactionBound;
  q.candidates.Make(q.candidates.bound, created);
  if (q.inSelection) {
    for (int32_t position = 0; position < state->selectionCount; ++position) {
      const int32_t r = SelectionGetRecord(position, table);
      if (r >= kTransactionRecordBase && r - kTransactionRecordBase < created)
        SetBit(q.candidates.transactionBits.data(), r - kTransactionRecordBase);
      else if (r >= 0 && r < q.candidates.bound)
        SetBit(q.candidates.bits.data(), r);
    }
    return;
  }
  std::fill(q.candidates.bits.begin(), q.candidates.bits.end(), uint8_t(0xFF));
  ClearBitsFrom(q.candidates.bits.data(), q.candidates.bound, int32_t(q.candidates.bits.size()));
  for (int32_t n = 0; n < created; ++n)
    if (CreatedExists(table, n)) SetBit(q.candidates.transactionBits.data(), n);
}

}  // namespace

int32_t RunQuery(int16_t table, const std::vector<CriterionLine>& lines, bool inSelection) {
  TableSelectionState* state = TableState(table);
  TableRuntime* runtime = Runtime(table);
  if (!state || !runtime) {
    SetPendingEngineError(kEngineTableNotAvailable);
    return -1;
  }
  EngineProcess& p = CurrentEngineProcess();
  p.interrupted = false;
  p.pendingError = 0;
  const QueryOptions options = p.queryOptions;
  Query q{table, lines, 0, {}, inSelection};
  const int32_t created = InTransaction() ? state->transactionCreated : 0;
  q.candidates.bound = BitmapBound(table);
  q.candidates.transactionBound = created;
  const int32_t saved = options.destination == kQueryToNamedSelection ? SaveSelectionTemporarily(table) : 0;
  int32_t found = 0;
  if (lines.empty()) {
    found = Deliver(q, {});
  } else {
    const int32_t records = CountLiveRecords(table);
    const bool noIndex = inSelection && records > 0 &&
                         int64_t(state->selectionCount) * 100000 / records <= runtime->queryIndexThreshold;
    ArrangeLines(q, noIndex);
    if (!SingleIndexLine(q, &found)) {
      MakeCandidates(q, state);
      Installed<EngineMessageServices>().progressOpen(kProgressQuery);
      std::vector<int32_t> matches;
      if (QueryByIndexes(q)) {
        if (options.limit > 0) q.candidates.Limit(options.limit);
        matches = q.candidates.Records();
      } else {
        Matches m;
        m.limit = options.lockMode ? 0 : options.limit;
        QuerySequential(q, m);
        matches.swap(m.records);
      }
      if (options.lockMode) {
        std::vector<int32_t> held;
        std::vector<int32_t> free = LockMatches(q, matches, &held);
        if (options.limit > 0 && int32_t(free.size()) > options.limit) free.resize(size_t(options.limit));
        SetLockedSet(table, int32_t(held.size()), held.data());
        matches.swap(free);
      } else if (options.destination == kQueryToSet || options.destination == kQueryCountOnly) {
        matches = BitmapsOf(q, matches).Records();
      }
      found = Deliver(q, matches);
      Installed<EngineMessageServices>().progressClose();
    }
  }
  if (options.destination == kQueryToSelection || options.destination == kQueryToNamedSelection)
    ReleaseCurrentRecord(table);
  if (options.destination == kQueryToNamedSelection) RestoreSelectionTemporarily(saved);
  return found;
}
