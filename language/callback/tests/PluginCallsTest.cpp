// A plug-in built by the tests, loaded by name as a shared object, calls the engine through the
// entry it is handed and nothing else.
#include <gtest/gtest.h>

#include "language/core/TableDescriptors.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/StructureCounts.h"
#include "toolbox/values/VEngine.h"

namespace {

using RunPluginCalls = void (*)(EngineCallBackProc entry, int32_t* answers);

TEST(PluginCalls, APluginReachesTheEngineThroughTheEntryItIsGiven) {
  for (int16_t t = 1; t <= 2; ++t) SetTableDescriptor(t, NewTableDescriptor(t, 1));
  HMODULE plugin = LoadLibraryA(Q9_TEST_PLUGINS "SamplePlugin.so");
  ASSERT_NE(plugin, nullptr);
  auto run = reinterpret_cast<RunPluginCalls>(GetProcAddress(plugin, "RunPluginCalls"));
  ASSERT_NE(run, nullptr);
  int32_t answers[9] = {-5, -5, -5, -5, -5, -5, -5, -5, -5};
  run(VEngine::GetCallBack(), answers);
  const int32_t expected[9] = {0, 4001, 100, -1, 1, 2, 1, 1, 3};
  const char* what[9] = {"the current process (the main fiber)", "a record selector on table 0",
                         "the seconds of a time text",          "a number without a service",
                         "system string 47's length",           "the tables",
                         "the form marker",                     "the record counts and the engine's block",
                         "an access group that is neither"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(answers[i], expected[i]) << what[i];
  EXPECT_TRUE(FreeLibrary(plugin));
  for (int16_t t = 1; t <= 2; ++t) TbDisposeHandle(GetTableDescriptor(t));
  ForgetTableDescriptors();
}

}  // namespace
