// CommandTable: what the dispatcher does with each command number of the language, in the client
// and in the server: nothing, its own code, a routine of the command table, or (server only) a
// refusal with runtime error 67. Beside it the numbers whose routine first tests the process's
// abort flag and those run with the structure's folder as the default folder. The lists are the
// one place these numbers are written down; the classification is computed once from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int16_t kFirstCommand = 1;
constexpr int16_t kLastCommand = 928;
constexpr int16_t kFirstInternalOperation = 2049;
constexpr int16_t kLastInternalOperation = 2065;

enum class CommandKind : uint8_t {
  kNothing,    // trace and closing steps only
  kOwn,        // carried out by the dispatcher itself
  kRoutine,    // a routine of the command table
  kRefused,    // the server raises runtime error 67 instead
};

// The kind of a number below 2048 (0 and 929 to 2047 included) in the client or the server.
CommandKind ClassifyCommand(int16_t number, bool server);
// 40, 56, 57, 59 and 204: only a yield while the process is asked to abort.
bool CommandTestsAbortFirst(int16_t number);
// The numbers that run with the structure's folder as the default folder of the file calls.
bool CommandRunsInStructureFolder(int16_t number);
// A number that runs a routine of the command table with neither of the two steps above, as most
// do: the dispatcher asks this once, in place, before its fuller tests.
constexpr int kCommandTableSize = 2048;
extern const std::array<uint8_t, kCommandTableSize> kPlainRoutineBits;  // bit 0 the client, bit 1 the server
inline bool CommandIsPlainRoutine(int16_t number, bool server) {
  return number >= 0 && number < kCommandTableSize && (kPlainRoutineBits[std::size_t(number)] >> (server ? 1 : 0)) & 1;
}
