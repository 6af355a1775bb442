// The language's semaphores on a client go to the server: two client programs, each with its own
// connection, contend for one global semaphore through the language's set and clear, while a "$"
// semaphore stays in each program's own list.
#include "language/core/LanguageSemaphores.h"
#include "server/requests/tests/TestServer.h"
#include "tests/ForkedServer.h"

namespace {

const auto* const kShared = reinterpret_cast<const unsigned char*>("\x05share");
const auto* const kLocal = reinterpret_cast<const unsigned char*>("\x02$l");

void Signal(int fd, char byte) { ASSERT_EQ(write(fd, &byte, 1), 1); }

char Await(int fd) {
  pollfd p{fd, POLLIN, 0};
  char byte = 0;
  return poll(&p, 1, 20000) == 1 && read(fd, &byte, 1) == 1 ? byte : 0;
}

// The other client program: takes both semaphores, says so, and clears the shared one a few ticks
// after it is told to. Its exit status counts what went wrong.
[[noreturn]] void Holder(const std::string& address, int toParent, int fromParent) {
  int faults = 0;
  if (OpenProcessConnection(address.c_str(), "Designer", "") != 0) _exit(100);
  if (TestAndSetSemaphore(kShared, 0)) ++faults;
  if (TestAndSetSemaphore(kShared, 0)) ++faults;  // its holder sets it again
  if (TestAndSetSemaphore(kLocal, 0)) ++faults;
  const char go = 'h';
  if (write(toParent, &go, 1) != 1) _exit(101);
  if (Await(fromParent) != 'c') _exit(102);
  usleep(200000);
  ClearSemaphore(kShared);
  if (Await(fromParent) != 'e') _exit(103);
  CloseAllServerConnections();
  _exit(faults);
}

TEST(LanguageSemaphore, TwoClientsContendForAGlobalSemaphoreThroughTheServer) {
  TestServer server;
  ASSERT_TRUE(server.started);
  int up[2], down[2];
  ASSERT_EQ(pipe(up), 0);
  ASSERT_EQ(pipe(down), 0);
  const pid_t holder = ForkEndingWithTest();
  ASSERT_GE(holder, 0);
  if (holder == 0) Holder(server.Address(), up[1], down[0]);
  ASSERT_EQ(Await(up[0]), 'h') << "the other client holds the semaphore";
  ASSERT_EQ(OpenProcessConnection(server.Address().c_str(), "Designer", ""), 0);

  EXPECT_TRUE(TestAndSetSemaphore(kShared, 0)) << "held by the other client";
  EXPECT_TRUE(TestAndSetSemaphore(kShared, 10)) << "still held after a short wait";
  ClearSemaphore(kShared);
  EXPECT_TRUE(TestAndSetSemaphore(kShared, 0)) << "clearing another's semaphore leaves it held";
  EXPECT_FALSE(TestAndSetSemaphore(kLocal, 0)) << "a \"$\" semaphore is this program's own";

  Signal(down[1], 'c');
  EXPECT_FALSE(TestAndSetSemaphore(kShared, 600)) << "given over when its holder clears it during the wait";
  EXPECT_FALSE(TestAndSetSemaphore(kShared, 0)) << "held by this client now";
  ClearSemaphore(kLocal);
  ClearSemaphore(kShared);

  Signal(down[1], 'e');
  int status = -1;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the other client's own answers";
  CloseAllServerConnections();
  for (int fd : {up[0], up[1], down[0], down[1]}) close(fd);
  EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
