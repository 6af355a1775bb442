// A plug-in for the tests of the plug-in loading: command 1 answers its long argument plus one, and
// every call counts itself in the plug-in's data word (the initialisation, selector -1, adds 100).
// Its copy on a server keeps the data its client copy sends (-206) and gives it back after the
// client's value (-205), counting the calls that say the reply left (-207) in the data word too.
// Built without Q9_TEST_PLUGIN_ENTRY it has no entry at all.
#include <cstdint>
#include <cstring>

#ifdef Q9_TEST_PLUGIN_ENTRY
namespace {

// The block the server calls its plug-ins with for their clients' data.
struct ServerData {
  int32_t value;
  int16_t word;
  int16_t reserved;
  void* data;
  int32_t length;
};

char gKept[64];
int32_t gKeptLength = 0;
char gGiven[80];

}  // namespace

extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t selector, void* parameters, int32_t* dataWord,
                                                              void* result) {
  *dataWord += selector == -1 ? 100 : selector == -207 ? 1000 : 1;
  if (selector == 1) {
    const int32_t argument = **static_cast<int32_t**>(parameters);
    *static_cast<int32_t*>(result) = argument + 1;
  } else if (selector == -206) {
    auto* block = static_cast<ServerData*>(parameters);
    gKeptLength = block->length < int32_t(sizeof gKept) ? block->length : int32_t(sizeof gKept);
    std::memcpy(gKept, block->data, size_t(gKeptLength));
  } else if (selector == -205) {
    auto* block = static_cast<ServerData*>(parameters);
    std::memcpy(gGiven, &block->value, 4);
    std::memcpy(gGiven + 4, &block->word, 2);
    std::memcpy(gGiven + 6, gKept, size_t(gKeptLength));
    block->data = gGiven;
    block->length = 6 + gKeptLength;
  }
}
#else
extern "C" __attribute__((visibility("default"))) int32_t SomethingElse() { return 0; }
#endif
