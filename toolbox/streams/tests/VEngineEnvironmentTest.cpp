// The engine's environment without an engine: nothing reported, nothing kept, and no shared
// resource file to open or to give back.
#include <gtest/gtest.h>

#include <vector>

#include "toolbox/streams/VMacResFile.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

std::vector<int16_t> gCalls;
EngineCallBackProc gNext = nullptr;
void Recording(int16_t selector, EngineBlock* block) {
  gCalls.push_back(selector);
  gNext(selector, block);
}

TEST(VEngineEnvironment, WithoutAnswersNothingIsKept) {
  gNext = VEngine::GetCallBack();
  VEngine::SetCallBack(Recording);
  gCalls.clear();
  VEngine::ReadEnvironment();
  EXPECT_FALSE(VEngine::RunsCompiledCode());
  EXPECT_FALSE(VEngine::UsesProgramFolder());
  EXPECT_EQ(VEngine::GetEngineResFile(), nullptr);
  VStr<255> name;
  name.FromCString("stale", kCharSetMac);
  VEngine::GetStructureName(name);
  EXPECT_EQ(name.GetLength(), 0);
  EXPECT_EQ(VEngine::OpenAuxResFile(), nullptr);
  VEngine::CloseAuxResFile();
  EXPECT_EQ(gCalls, (std::vector<int16_t>{-kSelGetEnvironment, -kSelUseSharedResFile}))
      << "a shared file never taken is not given back";
  VEngine::SetCallBack(gNext);
}

}  // namespace
