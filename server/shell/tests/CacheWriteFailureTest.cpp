// A stop whose cache cannot reach the data file says so: records are saved, then the server is put
// under a file-size limit (RLIMIT_FSIZE, with SIGXFSZ ignored, so that a write from an offset past
// it fails with EFBIG) at the size its data file had when it started, and stopped: the records no
// longer reach their places, and the stop logs that the data file lacks them and ends with its own
// exit status.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>

#include "app/shell/ApplicationQuit.h"
#include "platform/host/HostStopSignals.h"
#include "server/shell/ServerWindowProcess.h"
#include "server/shell/tests/ShellServerFixture.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int32_t kRecords = 300;

// In the server's process: a write past the limit fails instead of ending the process, and the stop
// signals are caught as the program's start catches them, so that SIGTERM runs the stop.
void AsTheProgram() {
  signal(SIGXFSZ, SIG_IGN);
  HostCatchStopSignals([](int) {
    RequestApplicationQuit();
    PostQuitRequest();
  });
}

class CacheWriteFailure : public ShellServerFixture {
 protected:
  void SetUp() override {
    ShellServerFixture::SetUp();
    MakeItemsDatabase();
  }
};

TEST_F(CacheWriteFailure, AStopThatCannotWriteTheCacheSaysSoAndExitsWithItsStatus) {
  const rlim_t started = rlim_t(std::filesystem::file_size(folder / "Base.Q9D"));
  inServer = AsTheProgram;
  StartServer();
  {
    ShellServerConnection designer(port);
    ASSERT_TRUE(designer.open) << designer.failed;
    const std::string name(900, 'n');
    for (int32_t key = 1; key <= kRecords; ++key) {
      Fields f;
      f.W(kTable).W(1).W(2).L(key).L(int32_t(name.size())).Bytes(name);
      ASSERT_EQ(designer.Send(kRequestSaveNewRecord, f).status, 0) << "record " << key;
    }
  }
  ASSERT_GT(std::filesystem::file_size(folder / "Base.Q9D"), started) << "the records lie past the limit";
  const rlimit limit{started, started};
  ASSERT_EQ(prlimit(server, RLIMIT_FSIZE, &limit, nullptr), 0);
  StopServer(SIGTERM);
  EXPECT_EQ(lastStatus, kCacheNotWrittenExitCode) << output;
  EXPECT_NE(output.find("the cache could not be written"), std::string::npos) << output;
  EXPECT_EQ(output.find("the cache is written and the database closed"), std::string::npos) << output;
}

}  // namespace
