// RequestFuzzHarness: arbitrary bytes served as one client request, the way a client process
// serves them: the first two bytes the code, the third whether the session is open, the rest the
// data. A server over a data file in a temporary folder is started once; the replies go out on a
// loopback connection and are read back whole, so that every reply's framing is checked too. A
// crash, a sanitizer report or a reply whose head does not frame its data is a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The toolbox as the request tests start it, for a program without their environment.
void StartToolboxForRequestFuzzing();
// Once per program: the data file, the handlers and the loopback connection.
void StartRequestFuzzing();
// Closes the data file and removes its folder.
void StopRequestFuzzing();
// Answers false when the replies to the request were not well framed.
bool RunRequestBytes(const uint8_t* data, size_t size);
// What a client's going gives back, without closing the connection: the semaphores and edit locks
// its process took, its engine process (selections, named selections, sets, locks, transaction)
// and the named selections and sets it shared, so that the next run meets the same engine and
// nothing is held when the program ends.
void EndRequestFuzzingRun();
// A valid request of every served code, and some of the codes without a handler.
std::vector<std::vector<uint8_t>> RequestFuzzSeeds();
