// A test server started while another thread of the test program holds a lock: a server only
// forked then would inherit the lock held and wait on it for ever; the server comes up all the
// same, with the functions of its settings (its preparation, its sessions), and serves.
#include "server/requests/tests/TestServer.h"

#include "server/requests/ClientAdmission.h"
#include "tests/RawPeer.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::mutex gHeldByAnotherThread;

// In the server: the lock is taken and given back, and a silent connection is given little time.
void PrepareUnderTheLock() {
  std::lock_guard<std::mutex> taken(gHeldByAnotherThread);
  SetConnectionTimeLimits(300, 300);
}

int16_t AdmitAllButMallory(const std::string& name, const std::string&, int16_t* user) {
  *user = 1;
  return name == "Mallory" ? kSessionRefused : 0;
}
ServerSessionServices gAllButMallory{
    .checkSessionUser = AdmitAllButMallory,
    .connectionOpened = [](int32_t, int32_t, int32_t) { return int32_t(0); },
    .connectionClosed = [](int32_t, int32_t, int32_t) {},
};

// A thread that holds the lock until it is let go.
class LockHolder {
 public:
  LockHolder() {
    std::unique_lock<std::mutex> wait(fMutex);
    fThread = std::thread([this] {
      std::lock_guard<std::mutex> held(gHeldByAnotherThread);
      std::unique_lock<std::mutex> lock(fMutex);
      fHolding = true;
      fChanged.notify_all();
      fChanged.wait(lock, [this] { return fLetGo; });
    });
    fChanged.wait(wait, [this] { return fHolding; });
  }
  ~LockHolder() {
    {
      std::lock_guard<std::mutex> lock(fMutex);
      fLetGo = true;
    }
    fChanged.notify_all();
    fThread.join();
  }

 private:
  std::mutex fMutex;
  std::condition_variable fChanged;
  bool fHolding = false;
  bool fLetGo = false;
  std::thread fThread;
};

TEST(ServerBesideThreads, AServerStartedWhileAnotherThreadHoldsALockServesWithItsSettings) {
  LockHolder holder;
  TestServer server({.session = &gAllButMallory, .prepare = PrepareUnderTheLock});
  ASSERT_TRUE(server.started) << "the server's preparation took the lock";
  RawPeer silent(server.port);
  ASSERT_TRUE(silent.Greeted());
  TestClient client;
  ASSERT_EQ(client.Open(server), 0);
  EXPECT_EQ(client.Session("Mallory"), kSessionRefused) << "the session function is the test's";
  ASSERT_EQ(client.Session("Ann"), 0);
  EXPECT_EQ(client.Send(kRequestRecordCount, Fields().W(1)).status, 0);
  EXPECT_TRUE(silent.ClosedByServer(10)) << "the preparation's time limit holds";
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
