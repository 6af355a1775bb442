/*
 * Reads and sets numbered parameters from a single table, where a row names the resource a
 * selector lives in, its fallback, the rule for new values and what a set answers. Both entry
 * points clear the error flag, check the selector and end in the same store routine. On a client,
 * a selector without a row marked as kept there travels to the server as a request instead.
 * Failure is error 1 with answer 0, so callers must look at the flag to tell it from a stored 0.
 */
#include "language/commands/DatabaseParameters.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "language/core/ClientRecordServices.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "app/network/ClientServerProtocol.h"

namespace {

constexpr int32_t kFirstSelector = 1;
constexpr int32_t kLastSelector = 34;
constexpr int32_t kLeastRequestLimit = 100000;

// What a set does to the value before it is stored.
enum class Rule : uint8_t {
  kAsGiven,
  kShortRange,      // 0 to 32,767
  kProcessRange,    // 10 to 32,000
  kLeastLimit,      // below 100,000 becomes 100,000
  kSwitch,          // 1 is on, anything else off
};

// What a set answers.
enum class Answer : uint8_t { kPrevious, kNew, kZero };

struct StoredParameter {
  int32_t selector;
  TbTypeCode type;
  int16_t id;  // negative: a resource of the structure; 0: of the program's settings file
  int32_t fallback;
  Rule rule;
  Answer answer;
  bool keptByClient;
};

// Lookup goes by selector and takes the first match, so a selector may appear only once, in any
// position. Rows 13 and 14 name the same resource and differ only in the last column: a client
// answers 14 from its own settings file and sends 13 to the server.
constexpr StoredParameter kStored[] = {
    {6, TbFourCC("wprs"), -1, 0, Rule::kShortRange, Answer::kPrevious, false},
    {7, TbFourCC("wprs"), -2, 10, Rule::kShortRange, Answer::kPrevious, false},
    {13, TbFourCC("tim!"), 0, 2, Rule::kAsGiven, Answer::kPrevious, false},
    {14, TbFourCC("tim!"), 0, 2, Rule::kAsGiven, Answer::kPrevious, true},
    {16, TbFourCC("webl"), -1, 0, Rule::kAsGiven, Answer::kPrevious, false},
    {17, TbFourCC("cset"), -1, 0, Rule::kAsGiven, Answer::kPrevious, false},
    {18, TbFourCC("wprs"), -3, 0, Rule::kProcessRange, Answer::kPrevious, false},
    {19, TbFourCC("wprs"), -101, 0, Rule::kAsGiven, Answer::kPrevious, true},
    {20, TbFourCC("wprs"), -102, 10, Rule::kAsGiven, Answer::kPrevious, true},
    {21, TbFourCC("rmax"), -101, INT32_MAX, Rule::kLeastLimit, Answer::kNew, true},
    {22, TbFourCC("wcpt"), -101, 80, Rule::kAsGiven, Answer::kNew, true},
    {23, TbFourCC("webl"), -101, 0, Rule::kAsGiven, Answer::kPrevious, true},
    {24, TbFourCC("cset"), -101, 0, Rule::kAsGiven, Answer::kPrevious, true},
    {25, TbFourCC("wprs"), -103, 0, Rule::kProcessRange, Answer::kPrevious, true},
    {27, TbFourCC("rmax"), -1, INT32_MAX, Rule::kLeastLimit, Answer::kPrevious, false},
    {29, TbFourCC("wlog"), -1, 0, Rule::kSwitch, Answer::kPrevious, true},
    {30, TbFourCC("wlog"), -101, 0, Rule::kSwitch, Answer::kZero, true},
};

const StoredParameter* FindStored(int32_t selector) {
  for (const StoredParameter& p : kStored)
    if (p.selector == selector) return &p;
  return nullptr;
}

// Out-of-range values are adjusted without an error: 40000 becomes 32767 under kShortRange, 5
// becomes 10 under kProcessRange, and 2 counts as off under kSwitch.
int32_t Applied(Rule rule, int32_t value) {
  switch (rule) {
    case Rule::kShortRange: return std::clamp(value, 0, 32767);
    case Rule::kProcessRange: return std::clamp(value, 10, 32000);
    case Rule::kLeastLimit: return std::max(value, kLeastRequestLimit);
    case Rule::kSwitch: return value == 1 ? 1 : 0;
    case Rule::kAsGiven: break;
  }
  return value;
}

// The old value is read before the write because most rows answer with it. Setting 21 to 5000
// stores 100000 and answers 100000, while 27 stores the same and answers what was there before. A
// plain read returns the stored number as it is, without applying the rule.
int32_t StoredValue(const StoredParameter& p, bool set, int32_t value, int16_t* error) {
  const int32_t previous = ReadResourceLong(p.type, p.id, p.fallback);
  if (!set) return previous;
  const int32_t stored = Applied(p.rule, value);
  if (WriteResourceLong(p.type, p.id, stored) != 0) {
    *error = 1;
    return 0;
  }
  return p.answer == Answer::kNew ? stored : p.answer == Answer::kZero ? 0 : previous;
}

// Negative time-outs are the process's own, which neither program keeps here.
bool Served(const StoredParameter* p, bool set, int32_t value) {
  return p && !(set && value < 0 && (p->selector == 13 || p->selector == 14));
}

int32_t AskServer(int16_t table, int32_t selector, bool set, int32_t value, int16_t* error) {
  // Zero-filled so that byte 1 goes out as 0; the copies below put the table at offset 2, the
  // selector at 4 and the value at 8.
  uint8_t block[kDatabaseParameterBytes] = {};
  block[0] = set ? 1 : 0;
  std::memcpy(block + 2, &table, 2);
  std::memcpy(block + 4, &selector, 4);
  std::memcpy(block + 8, &value, 4);
  TbHandle reply = nullptr;
  const int16_t status =
      Installed<ClientRecordServices>().request(kRequestDatabaseParameter, block, sizeof block, &reply);
  int32_t answer = 0;
  // The size test must come before the copy, which reads four bytes from the reply. A reply can
  // also arrive with a failing status, so it is disposed of below on either path.
  if (status != 0 || !reply || TbGetHandleSize(reply) < int32_t(sizeof answer)) {
    *error = 1;
  } else {
    std::memcpy(&answer, *reply, sizeof answer);
  }
  if (reply) TbDisposeHandle(reply);
  return answer;
}

}  // namespace

int32_t DoServerDatabaseParameter(int16_t, int32_t selector, bool set, int32_t value, int16_t* error) {
  *error = 0;
  const StoredParameter* p = FindStored(selector);
  // Served is false for a null row, which is what allows the row to be dereferenced after this
  // test.
  if (selector < kFirstSelector || selector > kLastSelector || !Served(p, set, value)) {
    *error = 1;
    return 0;
  }
  return StoredValue(*p, set, value, error);
}

int32_t DoDatabaseParameter(int16_t table, int32_t selector, bool set, int32_t value, int16_t* error, bool server) {
  if (server) return DoServerDatabaseParameter(table, selector, set, value, error);
  *error = 0;
  if (selector < kFirstSelector || selector > kLastSelector) {
    *error = 1;
    return 0;
  }
  const StoredParameter* p = FindStored(selector);
  // Selectors in range but without a row are not refused here; the server decides about them.
  if (!p || !p->keptByClient) return AskServer(table, selector, set, value, error);
  if (!Served(p, set, value)) {
    *error = 1;
    return 0;
  }
  return StoredValue(*p, set, value, error);
}
