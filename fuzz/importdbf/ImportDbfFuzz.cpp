// ImportDbfFuzz: a DBF file read by the import: a header whose record count, header length, record
// length and descriptors may lie, deleted records, dates and logicals of any bytes, a file cut
// anywhere. The seeds are tables of the layout the export writes, and their damaged forms.
#include <cstring>
#include <tuple>

#include "fuzz/FuzzTarget.h"
#include "fuzz/ImportReader.h"

namespace {

// A table of a name ('C', 10), an age ('N', 5), a birth date ('D', 8), a flag ('L', 1) and a real
// ('F', 16, 2 decimals), with the rows given.
std::vector<uint8_t> Table(uint32_t records, const std::vector<std::string>& rows) {
  const std::tuple<const char*, char, int, int> fields[] = {
      {"NAME", 'C', 10, 0}, {"AGE", 'N', 5, 0}, {"BORN", 'D', 8, 0}, {"ACTIVE", 'L', 1, 0}, {"SALARY", 'F', 16, 2}};
  const uint16_t headerLength = 32 * 5 + 33, recordLength = 1 + 10 + 5 + 8 + 1 + 16;
  std::string b = {3, 126, 12, 28};
  for (int i = 0; i < 4; ++i) b.push_back(char(uint8_t(records >> (8 * i))));
  b += {char(uint8_t(headerLength)), char(headerLength >> 8), char(uint8_t(recordLength)), char(recordLength >> 8)};
  b.append(20, '\0');
  for (const auto& [name, type, width, decimals] : fields) {
    std::string d(32, '\0');
    std::memcpy(d.data(), name, std::strlen(name));
    d[11] = type;
    d[16] = char(width);
    d[17] = char(decimals);
    b += d;
  }
  b.push_back(13);
  for (const std::string& row : rows) b += row;
  b.push_back(26);
  return std::vector<uint8_t>(b.begin(), b.end());
}

}  // namespace

void FuzzStartUp() { StartImportReaderForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string ann = " Ann \xE9     3120261224T         1234.50";
  const std::string gone = "*Gone         119990102F           -0.25";
  const std::vector<uint8_t> one = Table(1, {ann});
  return {{"three-rows", Table(3, {ann, gone, " Bob          -7        ?            0.00"})},
          {"lying-count", Table(100000, {ann})},
          {"cut", std::vector<uint8_t>(one.begin(), one.begin() + 120)}};
}

void FuzzOneInput(const uint8_t* data, size_t size) { ReadAsImport(data, size, ".dbf"); }
