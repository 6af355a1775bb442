// The streams when no engine has installed its entry: no structure opens or is made, and the
// compression layer stores its blocks as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/TempFolder.h"
#include "toolbox/values/StreamCodes.h"
#include "toolbox/streams/VDesignResFile.h"
#include "toolbox/streams/tests/ArchiveLayersTestSupport.h"
#include "toolbox/values/VEngine.h"

namespace {

TEST(VDesignResFile, WithoutAnEngineNothingOpensOrIsCreated) {
  TempFolder folder;
  const std::string path = folder / "design.q9b";
  VDesignResFile current;
  EXPECT_FALSE(current.IsOpen());
  VDesignResFile created(path.c_str(), true);
  EXPECT_FALSE(created.IsOpen());
  EXPECT_FALSE(created.IsOwned());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(folder / "design.RSR"));
  EXPECT_FALSE(VEngine::GetDesignResFile()->IsOpen());
}

TEST(VCompressStream, WithoutAnEngineBlocksAreStoredAsTheyAre) {
  const Bytes data = TextLikeBytes(20000, 4);
  for (int32_t method : {0, 1}) {
    Bytes bytes = Compressed(data, method);
    EXPECT_EQ(Little32(bytes, 8), 20000u) << "stored, method " << method;
    Bytes back;
    EXPECT_EQ(Expanded(bytes, back), kStreamEndOfData);
    EXPECT_EQ(back, data) << method;
  }
}

}  // namespace
