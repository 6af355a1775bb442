// SamplePlugin: a plug-in as the tests build one, loaded by name: it knows nothing of the engine but
// the block and the entry it is handed, and writes down what each call answered.
#include <cstdint>
#include <cstring>

#include "toolbox/values/EngineBlock.h"

using Entry = void (*)(int16_t selector, EngineBlock* block);

namespace {

void SetText(uint8_t* p, const char* s) {
  p[0] = uint8_t(std::strlen(s));
  std::memcpy(p + 1, s, p[0]);
}

}  // namespace

// answers: the current process, the error of a record selector on table 0, the seconds of a time
// text, the error of a number without a service, the length of system string 47, the number of
// tables, the form marker after the calls, whether the engine's record counts came with its block,
// and the access-group question with neither group (its value left as it was).
extern "C" __attribute__((visibility("default"))) void RunPluginCalls(Entry entry, int32_t* answers) {
  EngineBlock block;
  entry(91, &block);
  answers[0] = int32_t(block.first);
  block = EngineBlock{};
  block.table = 0;
  entry(6, &block);
  answers[1] = block.error;
  block = EngineBlock{};
  block.first = 11;
  SetText(block.secondText, "0:01:40");
  entry(61, &block);
  answers[2] = int32_t(block.fifth);
  block = EngineBlock{};
  entry(602, &block);
  answers[3] = block.error;
  block = EngineBlock{};
  block.first = 47;
  entry(505, &block);
  answers[4] = block.text[0];
  block = EngineBlock{};
  entry(9, &block);
  answers[5] = int32_t(block.first);
  answers[6] = block.formMarker;
  block = EngineBlock{};
  entry(113, &block);
  answers[7] = block.handle != 0 && block.second != 0 ? 1 : 0;
  block = EngineBlock{};
  block.table = 1;
  block.first = 3;
  entry(533, &block);
  answers[8] = int32_t(block.first);
}
