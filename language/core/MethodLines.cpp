/*
 * Holds a method's line handles with one entry per line for its kind, lock state and decoded form.
 * The constructor reads the kinds and looks for markers, while locking and decoding wait until a
 * line is first asked for. ReplaceLine resets a line's entry, and the destructor restores the
 * states that Lock saved.
 */
#include "language/core/MethodLines.h"

#include <cstring>

#include "language/core/ExpressionEvaluator.h"
#include "language/core/MethodRunner.h"

MethodLines::MethodLines(TbHandle code, int16_t count) : fCode(code), fLock(code) {
  // The handle's size bounds the count: with 8-byte handles, 40 bytes hold 5 lines, so a count of
  // 7 becomes 5.
  int32_t held = code ? TbGetHandleSize(code) / int32_t(sizeof(TbHandle)) : 0;
  fCount = int16_t(count < held ? count : held);
  if (fCount < 0) fCount = 0;
  fLines = code ? reinterpret_cast<TbHandle*>(*code) : nullptr;
  fEntries.resize(size_t(fCount));
  for (int16_t i = 0; i < fCount; ++i) {
    fEntries[size_t(i)].kind = FirstTokenKind(fLines[i]);
    int16_t marker = 0;
    if (fLines[i] && TbGetHandleSize(fLines[i]) >= kCodeLineHeaderSize) std::memcpy(&marker, *fLines[i], 2);
    if (marker != 0) fHasMarkers = true;
  }
}

bool MethodLines::FindMarkers() const {
  for (int16_t i = 0; i < fCount; ++i) {
    int16_t marker = 0;
    if (fLines[i] && TbGetHandleSize(fLines[i]) >= kCodeLineHeaderSize) std::memcpy(&marker, *fLines[i], 2);
    if (marker != 0) return true;
  }
  return false;
}

MethodLines::~MethodLines() {
  for (int16_t i = 0; i < fCount; ++i) {
    if (fEntries[size_t(i)].locked) TbHSetState(fLines[i], fEntries[size_t(i)].state);
  }
}

bool MethodLines::ReplaceLine(int16_t l, TbHandle line) {
  if (l < 1 || l > fCount || !line || !fLines || TbGetHandleSize(line) < kCodeLineHeaderSize) return false;
  Entry& e = fEntries[size_t(l - 1)];
  // The checks come before the first change, so a refused line leaves the table as it was.
  if (FirstTokenKind(line) != e.kind) return false;
  TbHandle old = fLines[l - 1];
  // The head but the new tokens' length: the marker, and in the linked form the lines it leads to.
  if (old && TbGetHandleSize(old) >= kCodeLineHeaderSize) {
    std::memcpy(*line, *old, 2);
    std::memcpy(*line + 4, *old + 4, size_t(kCodeLineHeaderSize - 4));
  }
  if (e.locked) TbHSetState(old, e.state);
  const uint8_t kind = e.kind;
  e = Entry{};
  e.kind = kind;
  if (fCompiled) fCompiled->At(l) = CompiledLine{};
  fLines[l - 1] = line;
  if (old) TbDisposeHandle(old);
  // The code is no longer what its resource holds: the cache does not lend it again.
  fHeadWritten = true;
  return true;
}

void MethodLines::Lock(int16_t l, Entry& e) {
  TbHandle line = fLines[l - 1];
  // The state is read before locking, as it is what the destructor and ReplaceLine put back. The
  // token pointers kept below point into the line and rely on the lock.
  e.state = TbHGetState(line);
  TbHLock(line);
  e.locked = true;
  EvalCursor probe;
  InitCursorTokens(probe, line);
  e.tokens = probe.tokens;
  e.end = probe.end;
  e.head = TbGetHandleSize(line) >= kCodeLineHeaderSize ? *line : nullptr;
}

DecodedLine* MethodLines::Decode(int16_t l, bool statement) {
  Entry& e = fEntries[size_t(l - 1)];
  const uint8_t wanted = statement ? uint8_t(kDecodedStatement) : uint8_t(kDecodedValue);
  // The first decoding settles the line's form: one decoded as a statement gives null when asked
  // for as a value, and an undecodable line is not tried again.
  if (e.decoding != kNotDecoded) return nullptr;
  Locked(l);
  e.decoded = DecodeLine(e.tokens, e.end, statement);
  e.decoding = e.decoded ? wanted : uint8_t(kUndecodable);
  return e.decoded.get();
}
