// RegisteredClients: the server's clients registered to run calls of other processes, each with
// the calls waiting for it. A call is queued for every client whose registration name compares
// equal to its target name (the language's comparison of names), handed to each in the order it
// came, and forgotten once every client it was queued for has taken it. The server's request
// handling and the command library on the server share it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct RegisteredClientEntry {
  unsigned char name[32] = {0};
  int32_t waitingCalls = 0;
};

// The client served by the process registers under the name (a new registration replaces its
// former one); false when the name is empty.
bool RegisterClient(int16_t process, const unsigned char* owner, const unsigned char* name);
void WithdrawClient(int16_t process);
bool ClientIsRegistered(int16_t process);
std::vector<RegisteredClientEntry> RegisteredClientList();

// The call (a call record followed by its parameters, in the server's order) queued for the clients
// of its target name, numbered; answers how many clients got it, or -1 when one of them already has
// as many calls waiting as it may.
int32_t QueueClientCall(std::vector<uint8_t> call);
// The oldest call waiting for the process's client; false when none.
bool TakeClientCall(int16_t process, std::vector<uint8_t>* call);
void ForgetRegisteredClients();
