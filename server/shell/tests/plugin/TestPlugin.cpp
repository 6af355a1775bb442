// A plug-in for the tests of the plug-in loading: command 1 answers its long argument plus one, and
// every call counts itself in the plug-in's data word (the initialisation, selector -1, adds 100).
// Built without Q9_TEST_PLUGIN_ENTRY it has no entry at all.
#include <cstdint>

#ifdef Q9_TEST_PLUGIN_ENTRY
extern "C" __attribute__((visibility("default"))) void Q9Pack(int32_t selector, void* parameters, int32_t* dataWord,
                                                              void* result) {
  *dataWord += selector == -1 ? 100 : 1;
  if (selector == 1) {
    const int32_t argument = **static_cast<int32_t**>(parameters);
    *static_cast<int32_t*>(result) = argument + 1;
  }
}
#else
extern "C" __attribute__((visibility("default"))) int32_t SomethingElse() { return 0; }
#endif
