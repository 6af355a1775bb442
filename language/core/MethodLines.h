// MethodLines: the lines of a method's code as the runner walks them: the kind of each line's first
// token read once (the control statements are matched by scanning these kinds), each line locked the
// first time it runs with its token data kept for the evaluator, and its decoded form made the first
// time it runs (DecodedLine), for as long as the table lives: one call, or as long as the code cache
// or the code's owner (KeptMethodLines) keeps the code between calls. Lines are put back in their states when the table goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "language/core/CompiledLines.h"
#include "language/core/DecodedLine.h"
#include "language/core/MethodCode.h"
#include "toolbox/values/MemoryHandles.h"

class MethodLines {
 public:
  MethodLines(TbHandle code, int16_t count);
  ~MethodLines();
  MethodLines(const MethodLines&) = delete;
  MethodLines& operator=(const MethodLines&) = delete;

  TbHandle Code() const { return fCode; }
  int16_t Count() const { return fCount; }
  TbHandle Line(int16_t l) const { return l >= 1 && l <= fCount ? fLines[l - 1] : nullptr; }
  uint8_t Kind(int16_t l) const { return l >= 1 && l <= fCount ? fEntries[size_t(l - 1)].kind : uint8_t(kTokenEndOfLine); }

  // The line locked and handed to the evaluator through the call.
  void Prepare(MethodCall* call, int16_t l) {
    const Entry& e = Locked(l);
    call->preparedLine = fLines[l - 1];
    call->preparedTokens = e.tokens;
    call->preparedEnd = e.end;
  }
  // The line's head (its breakpoint marker), in the locked line; null for a line too short for one.
  char* Head(int16_t l) { return Locked(l).head; }
  // The decoded form of the line for a statement or a value, made on first use; null when the line
  // has another shape.
  DecodedLine* Decoded(int16_t l, bool statement) {
    const Entry& e = fEntries[size_t(l - 1)];
    if (e.decoding == (statement ? uint8_t(kDecodedStatement) : uint8_t(kDecodedValue))) return e.decoded.get();
    return Decode(l, statement);
  }
  // The line a control line goes on to when it skips its block (the matching Else, End if, End case
  // or loop end), found once by scanning the kinds, which never change: 0 until found.
  int16_t& Skip(int16_t l) { return fEntries[size_t(l - 1)].skip; }
  // The compiled form of the lines, made on first use and kept with the decoded forms.
  CompiledLines& Compiled() { return fCompiled ? *fCompiled : MakeCompiled(); }
  // The debugger's edit of a line not running now: the new line takes the old one's place and its
  // breakpoint marker, and is locked, decoded and compiled afresh when it runs. Refused (false, the
  // new line not taken) when its first token is of another kind: the control statements are matched
  // by those kinds, which never change.
  bool ReplaceLine(int16_t l, TbHandle line);
  // Some line's head holds a breakpoint marker (read when the table is made).
  bool HasMarkers() const { return fHasMarkers; }
  // The debugger wrote a mark into a line's head since the table was made.
  void NoteMarked() { fHasMarkers = true; }
  // Whether some line's head holds a breakpoint marker now, read again from the lines.
  bool FindMarkers() const;
  // A line's head was written: the code no longer is what its resource holds.
  void NoteHeadWritten() { fHeadWritten = true; }
  bool HeadWritten() const { return fHeadWritten; }

 private:
  enum : uint8_t { kNotDecoded, kDecodedStatement, kDecodedValue, kUndecodable };
  struct Entry {
    uint8_t kind = kTokenEndOfLine;
    bool locked = false;
    uint8_t state = 0;
    uint8_t decoding = kNotDecoded;
    char* head = nullptr;
    const uint8_t* tokens = nullptr;
    int16_t end = 0;
    int16_t skip = 0;
    std::unique_ptr<DecodedLine> decoded;
  };
  const Entry& Locked(int16_t l) {
    Entry& e = fEntries[size_t(l - 1)];
    if (!e.locked) Lock(l, e);
    return e;
  }
  void Lock(int16_t l, Entry& e);
  DecodedLine* Decode(int16_t l, bool statement);
  [[gnu::noinline]] CompiledLines& MakeCompiled() {
    fCompiled = std::make_unique<CompiledLines>(fCount);
    return *fCompiled;
  }

  TbHandle fCode;
  HandleStateSaver fLock;
  TbHandle* fLines = nullptr;
  int16_t fCount = 0;
  bool fHeadWritten = false;
  bool fHasMarkers = false;
  std::vector<Entry> fEntries;
  std::unique_ptr<CompiledLines> fCompiled;
};
