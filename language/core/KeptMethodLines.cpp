#include "language/core/KeptMethodLines.h"

#include "language/core/MethodLines.h"
#include "language/core/RuntimeSupport.h"

// The code's owner hands it over when it lets it go while a call runs it.
struct HeldCode {
  TbHandle code = nullptr;
  int16_t count = 0;
  ~HeldCode() {
    if (code) DisposeHandleArray(&code, &count);
  }
};

// The lines go first (members go in the reverse order): they put the code's lines back in their
// states before the code goes.
struct KeptMethodLines::Table {
  Table(TbHandle c, int16_t count) : lines(c, count) {}
  HeldCode held;
  MethodLines lines;
};

KeptMethodLines::KeptMethodLines() = default;
KeptMethodLines::~KeptMethodLines() = default;

MethodLines* KeptMethodLines::Lend(TbHandle code, int16_t lineCount) {
  if (!code || lineCount == 0 || fRetired) return nullptr;
  const int16_t count = int16_t(lineCount < 0 ? -lineCount : lineCount);
  if (fTable && (fTable->lines.Code() != code || fTable->lines.Count() != count)) {
    if (fLoans > 0) return nullptr;
    fTable.reset();
  }
  if (!fTable) {
    auto made = std::make_unique<Table>(code, count);
    // Code shorter than its count is walked by each call for itself, as the runner does.
    if (made->lines.Count() != count) return nullptr;
    fTable = std::move(made);
  }
  MethodLines& lines = fTable->lines;
  // A marker written between the calls without a word to the runner.
  if (!lines.HasMarkers() && lines.FindMarkers()) lines.NoteMarked();
  if (fLoans > 0 && lines.HasMarkers()) return nullptr;
  ++fLoans;
  return &lines;
}

void KeptMethodLines::GiveBack(MethodLines* lines) {
  if (!lines || fLoans == 0) return;
  if (!(fTable && lines == &fTable->lines) && !(fRetired && lines == &fRetired->lines)) return;
  if (--fLoans == 0) fRetired.reset();
}

void KeptMethodLines::DisposeCode(TbHandle* code, int16_t* lineCount) {
  if (fLoans > 0 && fTable && fTable->lines.Code() == *code) {
    fTable->held.code = *code;
    fTable->held.count = *lineCount;
    fRetired = std::move(fTable);
    *code = nullptr;
    *lineCount = 0;
    return;
  }
  if (fLoans == 0) fTable.reset();
  if (*code) DisposeHandleArray(code, lineCount);
  *code = nullptr;
  *lineCount = 0;
}
