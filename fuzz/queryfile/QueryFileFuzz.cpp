// QueryFileFuzz: a query file of the query editor from outside (a 'RECH' document the user opens):
// its count, lines and path records read all or nothing. Lines that read are written again and must
// read back the same. The seeds are files the editor's own writer makes.
#include <cstring>
#include <vector>

#include "app/dataentry/QueryLines.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"

namespace {

QueryLine Line(int16_t field, int16_t op, uint8_t type, uint8_t conjunction, const unsigned char* text) {
  QueryLine line = EmptyQueryLine(conjunction);
  line.field = field;
  line.op = op;
  TextToQueryValue(text, type, &line);
  return line;
}

}  // namespace

void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  const std::vector<QueryLine> lines = {Line(1, 4, 9, 0, reinterpret_cast<const unsigned char*>("\x03" "123")),
                                        Line(2, 2, 0, 1, reinterpret_cast<const unsigned char*>("\x03" "Ada")),
                                        Line(-3, 1, 1, 2, reinterpret_cast<const unsigned char*>("\x04" "2.50"))};
  std::vector<QueryLinePath> paths(3);
  paths[2].count = 1;
  paths[2].steps[0] = 4;
  return {{"three-lines", EncodeQueryFile(lines, paths, 1)}, {"empty", EncodeQueryFile({}, {}, 1)}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  std::vector<QueryLine> lines;
  std::vector<QueryLinePath> paths;
  if (!DecodeQueryFile(data, size, 1, &lines, &paths)) return;
  const std::vector<uint8_t> again = EncodeQueryFile(lines, paths, 1);
  std::vector<QueryLine> back;
  std::vector<QueryLinePath> backPaths;
  if (!DecodeQueryFile(again.data(), again.size(), 1, &back, &backPaths) || back.size() != lines.size())
    __builtin_trap();
  for (size_t i = 0; i < lines.size(); ++i)
    if (std::memcmp(&back[i], &lines[i], sizeof(QueryLine)) != 0) __builtin_trap();
}
