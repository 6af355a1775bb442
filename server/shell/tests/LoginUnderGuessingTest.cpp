// A real login stays quick while another address guesses passwords from many connections at once:
// the slow hashes run off the serving thread and the checks take turns per address.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "app/network/ClientServerProtocol.h"
#include "app/network/PasswordScrambler.h"
#include "server/requests/LoginTurns.h"
#include "server/shell/tests/ServerUsersFixture.h"
#include "tests/RawPeer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Connections from one address that ask for Ann's session with a wrong password again and again,
// each as soon as its last answer came, from a thread of their own.
class Guessers {
 public:
  Guessers(uint16_t port, int count) {
    uint8_t opening[kOpeningBytes] = {};
    const uint32_t stamp = kConnectionStamp;
    std::memcpy(opening, &stamp, 4);
    for (int i = 0; i < count; ++i) {
      const int fd = ConnectLoopback(port, "127.0.0.2");
      int16_t greeting = 0;
      uint8_t answer[kOpeningBytes];
      if (fd < 0 || !ReceiveWithin(fd, &greeting, 2, 20) || greeting != kGreetingAccepted ||
          send(fd, opening, sizeof opening, MSG_NOSIGNAL) != ssize_t(sizeof opening) ||
          !ReceiveWithin(fd, answer, sizeof answer, 20)) {
        if (fd >= 0) close(fd);
        continue;
      }
      fFds.push_back(fd);
    }
    fThread = std::thread([this] { Guess(); });
  }
  ~Guessers() {
    fStop = true;
    fThread.join();
    for (int fd : fFds) close(fd);
  }
  size_t Connections() const { return fFds.size(); }
  int Answers() const { return fAnswers; }
  int Checked() const { return fChecked; }

 private:
  static bool Ask(int fd) {
    uint8_t request[kHeadBytes + kSessionBlockBytes] = {};
    const int16_t code = kRequestSessionUser;
    const int32_t length = kSessionBlockBytes;
    std::memcpy(request, &code, 2);
    std::memcpy(request + 2, &length, 4);
    uint8_t* block = request + kHeadBytes;
    block[kSessionUserName] = 3;
    std::memcpy(block + kSessionUserName + 1, "Ann", 3);
    const std::string guess = ScrambledText("guess");
    block[kSessionPassword] = uint8_t(guess.size());
    std::memcpy(block + kSessionPassword + 1, guess.data(), guess.size());
    return send(fd, request, sizeof request, MSG_NOSIGNAL) == ssize_t(sizeof request);
  }
  void Guess() {
    for (int fd : fFds) Ask(fd);
    std::vector<pollfd> look;
    for (int fd : fFds) look.push_back({fd, POLLIN, 0});
    while (!fStop) {
      if (poll(look.data(), look.size(), 100) <= 0) continue;
      for (pollfd& p : look) {
        if (!(p.revents & POLLIN)) continue;
        uint8_t head[kHeadBytes];
        if (!ReceiveWithin(p.fd, head, sizeof head, 5)) {
          p.fd = -1;  // the server closed it
          continue;
        }
        int16_t status = 0;
        std::memcpy(&status, head, 2);
        ++fAnswers;
        if (status == kSessionRefused) ++fChecked;
        Ask(p.fd);
      }
    }
  }

  std::vector<int> fFds;
  std::thread fThread;
  std::atomic<bool> fStop{false};
  std::atomic<int> fAnswers{0}, fChecked{0};
};

TEST_F(ServerUsers, ARealLoginStaysUnderASecondWhileThreeHundredConnectionsGuessFromAnotherAddress) {
  constexpr int kGuessers = 300;
  MakeDatabaseWithScrambledPasswords();
  StartServer();
  ASSERT_TRUE(Login(port, "Ann", kAnnPassword).Accepted()) << "the passwords are hashed at the start";
  Guessers attack(port, kGuessers);
  ASSERT_EQ(attack.Connections(), size_t(kGuessers));
  const auto until = Clock::now() + std::chrono::seconds(30);
  // Every guesser answered once, but those whose checks wait their turn behind the first.
  const int answered = kGuessers - kMostLoginsWaitingPerAddress - 1;
  while (attack.Answers() < answered && Clock::now() < until) poll(nullptr, 0, 10);
  ASSERT_GE(attack.Answers(), answered);
  double slowest = 0;
  for (int i = 0; i < 5; ++i) {
    const auto start = Clock::now();
    Login login(port, "Ann", kAnnPassword);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_TRUE(login.Accepted()) << "login " << i;
    slowest = std::max(slowest, seconds);
  }
  EXPECT_LT(slowest, 1.0) << "the slowest of five logins during the guessing took " << slowest << " s";
  std::printf("logins during the guessing: slowest %.3f s; %d answers to the guessers, %d of them checked\n",
              slowest, attack.Answers(), attack.Checked());
  std::fflush(stdout);
}

}  // namespace
