/*
 * Constructing a LoginTurn marks its address as checking, gives up at the bounds, or counts itself
 * as waiting and sleeps until the mark is free. The destructor clears the mark and wakes the
 * sleepers of all addresses, which compete again, with no order of arrival kept. A mark is tested
 * and set with no yield between, so two processes cannot both take it.
 */
#include "server/requests/LoginTurns.h"

#include <algorithm>

#include "server/requests/ServerRequestsState.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

LoginTurnsState& State() { return TheServerRequestsState().loginTurns; }

bool AskedToEnd() {
  const ProcessEntry* e = ProcessTableEntry(CurrentProcessNumber());
  return !e || e->endMark;
}

void SleepUntilATurnEnds() {
  int16_t word = 1;
  State().waiters.push_back(&word);
  const int16_t n = CurrentProcessNumber();
  if (ProcessEntry* self = ProcessTableEntry(n)) self->flagWait = &word;
  YieldToScheduler();
  if (ProcessEntry* self = ProcessTableEntry(n)) self->flagWait = nullptr;
  // The word lives on this stack, so it must leave the shared list before returning, whatever woke
  // the process.
  auto& waiters = State().waiters;
  waiters.erase(std::remove(waiters.begin(), waiters.end(), &word), waiters.end());
}

}  // namespace

LoginTurn::LoginTurn(uint32_t address) : fAddress(address) {
  LoginTurnsState& s = State();
  AddressLogins& mine = s.addresses[address];
  if (!mine.checking) {
    mine.checking = true;
    fTaken = true;
    return;
  }
  if (mine.waiting >= kMostLoginsWaitingPerAddress || s.waiting >= kMostLoginsWaiting) return;
  ++mine.waiting;
  ++s.waiting;
  while (!AskedToEnd()) {
    AddressLogins& now = State().addresses[address];
    if (!now.checking) {
      now.checking = true;
      fTaken = true;
      break;
    }
    SleepUntilATurnEnds();
  }
  AddressLogins& left = State().addresses[address];
  --left.waiting;
  --State().waiting;
  // A waiter that gives up last removes the idle entry; otherwise the turn's holder does so on
  // destruction.
  if (!fTaken && !left.checking && left.waiting == 0) State().addresses.erase(address);
}

LoginTurn::~LoginTurn() {
  if (!fTaken) return;
  LoginTurnsState& s = State();
  const auto found = s.addresses.find(fAddress);
  if (found == s.addresses.end()) return;
  found->second.checking = false;
  if (found->second.waiting == 0) s.addresses.erase(found);
  // The waiters are few (bounded above): each looks again at its own address.
  for (int16_t* word : s.waiters) *word = 0;
  s.waiters.clear();
}
