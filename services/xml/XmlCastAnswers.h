// XmlCastAnswers: the parser library's dynamic casts answered from a table of the answers the runtime
// gave before (see the source for why). The program's definition of the runtime's entry point takes
// every cast; the table hangs from the folder's state record.
#pragma once

#include <atomic>
#include <cstddef>

class XmlCastTable;

// The record's hold on the table: made on first use and kept for the whole run through every reset of
// the record (assigning keeps what it has), since a cast reads it from any thread at any moment.
class XmlCastTableHold {
 public:
  XmlCastTableHold() = default;
  XmlCastTableHold(const XmlCastTableHold&) = delete;
  XmlCastTableHold& operator=(XmlCastTableHold&&) noexcept { return *this; }
  XmlCastTable& Table();

 private:
  std::atomic<XmlCastTable*> fTable{nullptr};
};

// Finds the runtime's own entry point and where the parser library lies, once, before the first parse.
void XmlCastAnswersInit();
// How many answers the table holds.
size_t XmlCastAnswersKept();
