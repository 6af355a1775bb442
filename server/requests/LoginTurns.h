// LoginTurns: the login checks of the server's clients take turns: one at a time from each address
// with a few waiting behind it, and a bound on all that wait. A login past those bounds is answered
// at once, without a check, that the server cannot take it now (-9976: the client asks again). The
// delay that follows a failed check is waited within its turn, so that an address that keeps
// guessing gets ever fewer checks while the others' logins go on.
#pragma once

#include <cstdint>

constexpr int32_t kMostLoginsWaitingPerAddress = 4;
constexpr int32_t kMostLoginsWaiting = 64;
// How long a login past the bounds waits before it is answered.
constexpr uint32_t kLoginRefusedForNowTicks = 60;

class LoginTurn {
 public:
  // Waits for the address's turn inside the running process; not taken when the bounds are reached
  // or the process is asked to end meanwhile.
  explicit LoginTurn(uint32_t address);
  ~LoginTurn();
  LoginTurn(const LoginTurn&) = delete;
  LoginTurn& operator=(const LoginTurn&) = delete;

  bool Taken() const { return fTaken; }

 private:
  uint32_t fAddress;
  bool fTaken = false;
};
