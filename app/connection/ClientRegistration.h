// ClientRegistration: the client's side of server-run procedures. The registration process
// announces the client to the server under a name, asks at an interval whether a call waits for it,
// runs each call's project method with the parameters that came with it and withdraws the
// registration when it ends. A call runs only a method that the client offers its own users to run:
// a project method of the structure, not hidden by a component and not marked hidden; any other
// name is dropped without running anything.
#pragma once

#include <cstdint>

// A name (length-prefixed), or null for the machine owner's; true when the process started and the
// server took its registration. With shared set the process, named "$" and the name, uses the
// first process's connection.
bool StartClientRegistration(const unsigned char* name, bool shared);
// Asks the registration process to end and waits for it; false when none runs or it is already
// ending. With the stop flag set the process ends without withdrawing its registration.
bool StopClientRegistration(bool stopFlag);
void SetClientPollDelay(uint32_t ticks);

// The registration's state, as the commands and the tests see it.
int16_t RegisteredClientProcess();
const unsigned char* ClientRegistrationName();
uint32_t ClientPollDelay();
// Handed from the start to the new process (it then uses the first process's connection), and set
// by the stop (the process then ends without withdrawing its registration).
bool RegistrationSharedFlag();
bool RegistrationStopFlag();
// The machine owner's name (the porting layer's string -16096, else the host's name).
void MachineOwnerName(unsigned char name[32]);
