#include <gtest/gtest.h>

#include <memory>

#include "app/shell/ShellHooks.h"
#include "toolbox/streams/ApplicationFileServices.h"
#include "toolbox/streams/SwapWalker.h"
#include "toolbox/streams/VPath.h"

namespace {

// Once the shell's hooks are in, the streams convert the application's own types by its templates.
TEST(ShellHooks, TheStreamsReachTheShellsFoldersAndConversions) {
  InstallShellHooks();
  std::unique_ptr<VPath> folder(FindApplicationFolder(kApplicationExtensionsFolder, 0));
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->IsFolder());
  uint8_t tabs[64] = {};
  EXPECT_EQ(ConvertApplicationResource(kSwapToHost, TbFourCC("TAB#"), sizeof tabs, tabs), 1);
  EXPECT_EQ(ConvertApplicationResource(kSwapToHost, TbFourCC("ZZZZ"), sizeof tabs, tabs), 0);
}

}  // namespace
