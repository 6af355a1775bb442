// StructureFilePlugin: a plug-in as the tests build one, which asks the entry it is handed for the
// open structure's file (347), adds a table with a field to it (349, 350), relates that field to the
// first table's first field (351), checks the file (352), and tries a table past the 16-bit range,
// writing down what each call answered.
#include <cstdint>
#include <cstring>

#include "toolbox/values/EngineBlock.h"

using Entry = void (*)(int16_t selector, EngineBlock* block);

namespace {

void Name(EngineBlock& block, const char* name) {
  block.text[0] = uint8_t(std::strlen(name));
  std::memcpy(block.text + 1, name, block.text[0]);
}

}  // namespace

// answers: the file, the new table, the new field, the relation's error, the check's error, the error
// of a relation to a table past 16 bits.
extern "C" __attribute__((visibility("default"))) void RunStructureSelectors(Entry entry, int32_t* answers) {
  EngineBlock block{};
  entry(347, &block);
  const int16_t file = block.table;
  answers[0] = file;
  block = EngineBlock{};
  block.table = file;
  Name(block, "Plugged");
  block.first = 200;
  block.second = 40;
  entry(349, &block);
  answers[1] = block.error ? block.error : block.table;
  const int16_t table = block.table;
  block = EngineBlock{};
  block.table = file;
  block.field = table;
  block.first = 9;  // a long integer
  Name(block, "Owner");
  entry(350, &block);
  answers[2] = block.error ? block.error : block.field;
  block = EngineBlock{};
  block.table = file;
  block.first = table;
  block.second = answers[2];
  block.third = 1;
  block.fourth = 1;
  entry(351, &block);
  answers[3] = block.error;
  block = EngineBlock{};
  block.table = file;
  entry(352, &block);
  answers[4] = block.error;
  block = EngineBlock{};
  block.table = file;
  block.first = table;
  block.second = 1;
  block.third = 0x10001;
  block.fourth = 1;
  entry(351, &block);
  answers[5] = block.error;
}

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t, void*, int32_t*, void*) {}
