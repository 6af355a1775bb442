// MethodFuzzHarness: arbitrary bytes read as a method's code resource and run in a language
// process with a step limit: after that many scheduler passes the process is asked to abort, and
// if it still runs some passes later it is killed. A run answers whether the method ended by
// itself or by the abort; a run that needed the kill is a method that loops without yielding to the
// runner's checks, which must never happen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum class FuzzOutcome { kEnded, kAborted, kKilled };

// The scheduler is started and disposed around the run.
FuzzOutcome RunMethodBytes(const uint8_t* data, size_t size, int32_t stepLimit);

// Assembled methods of every statement kind, one of them endless: the seeds of the fuzz target's
// corpus and of the smoke run's mutations.
std::vector<std::vector<uint8_t>> FuzzSeedMethods();
