// ImportSylkFuzz: a SYLK file read by the import: its header line, C and F lines with their Y, X and
// K fields in any order, quoted texts left open, rows out of order or far ahead, lines past the
// longest read. The seeds are the lines the export writes, and the gaps and jumps of other writers.
#include "fuzz/FuzzTarget.h"
#include "fuzz/ImportReader.h"

namespace {

FuzzSeed Seed(const char* name, const std::string& text) { return {name, std::vector<uint8_t>(text.begin(), text.end())}; }

}  // namespace

void FuzzStartUp() { StartImportReaderForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  return {Seed("two-rows", "ID;PQ9 8.0.3\r\nC;Y1;X1;K\"Ann\"\r\nC;X2;K31\r\nC;X3;K1234.5\r\nC;Y2;X1;K\"Bob\"\r\n"
                           "C;X2;K-7\r\nC;X3;K0.25\r\nE\r\n"),
          Seed("gap-and-formats", "ID;P\nF;Y1;X1;FG0G\nC;Y1;X1;K\"A;B\"\nC;Y3;X2;K5\nC;X1;K6\nP;PGeneral\nE\n"),
          Seed("open-text", "ID;P\rC;Y1;X1;K\"never closed\rC;Y2;X1;K1\rE\r")};
}

void FuzzOneInput(const uint8_t* data, size_t size) { ReadAsImport(data, size, ".slk"); }
