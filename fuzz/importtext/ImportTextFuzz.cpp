// ImportTextFuzz: a delimited text file read by the import: quotes, doubled quotes and line breaks
// inside them, a mark of UTF-8, CR, LF or CR LF line ends, ragged records, cells past the longest a
// column takes. The seeds are files of the shapes the import's tests bring, written by hand as a
// user's spreadsheet writes them.
#include "fuzz/FuzzTarget.h"
#include "fuzz/ImportReader.h"

namespace {

FuzzSeed Seed(const char* name, const std::string& text) { return {name, std::vector<uint8_t>(text.begin(), text.end())}; }

}  // namespace

void FuzzStartUp() { StartImportReaderForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  return {Seed("tabs-crlf", "Name\tAge\r\nAnn\t31\r\n\"B\"\"ob\"\t-7\r\n\r\n"),
          Seed("quoted-breaks", "\"A\nA\"\t1\n\"B\r\nB\"\t2\nC\n"),
          Seed("utf8-mark", "\xEF\xBB\xBFZ\xC3\xBCrich\t421878\nLyon\t513275"),
          Seed("open-quote", "A\t1\n\"B\t2\n"),
          Seed("long-cell", std::string(400, 'x') + "\t1\n" + std::string(40000, 'y') + "\n")};
}

void FuzzOneInput(const uint8_t* data, size_t size) { ReadAsImport(data, size, ".txt"); }
