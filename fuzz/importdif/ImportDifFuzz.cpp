// ImportDifFuzz: a DIF file read by the import: header items in any order with counts that lie,
// tuples shorter or longer than TUPLES says, unknown indicators, texts without their quotes, a file
// cut anywhere. The seeds are the header and tuples the export writes, and their damaged forms.
#include "fuzz/FuzzTarget.h"
#include "fuzz/ImportReader.h"

namespace {

FuzzSeed Seed(const char* name, const std::string& text) { return {name, std::vector<uint8_t>(text.begin(), text.end())}; }

const char* const kHeader = "TABLE\r\n0,1\r\n\"Q9 8.0.3\"\r\nVECTORS\r\n0,2\r\n\"\"\r\nTUPLES\r\n0,2\r\n\"\"\r\nDATA\r\n0,0\r\n\"\"\r\n";

}  // namespace

void FuzzStartUp() { StartImportReaderForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string header = kHeader;
  return {Seed("two-tuples", header + "-1,0\r\nBOT\r\n1,0\r\n\"Ann \x82\"\r\n0,31\r\nV\r\n-1,0\r\nBOT\r\n1,0\r\n\"Bob\"\r\n"
                                      "0,3,5\r\nV\r\n-1,0\r\nEOD\r\n"),
          Seed("lying-counts", "TABLE\n0,1\n\"\"\nVECTORS\n0,99999999\n\"\"\nTUPLES\n0,511\n\"\"\nDATA\n0,0\n\"\"\n"
                               "-1,0\nBOT\n2,0\n\"?\"\n1,0\nunquoted\n-1,0\nBOT\n"),
          Seed("cut", header + "-1,0\r\nBOT\r\n1,0\r\n\"An")};
}

void FuzzOneInput(const uint8_t* data, size_t size) { ReadAsImport(data, size, ".dif"); }
