/*
 * Keeps named semaphores in one list sorted by name, where each entry is also the array of its own
 * waiters. Taking a name adds it to the list or claims it; if another process owns it, the caller
 * queues a flag from its own stack and yields. A release hands ownership to a waiter directly,
 * while the end of a process clears the owner and wakes all waiters to claim it themselves. The
 * use count keeps an entry alive while waiters still refer to it, and the last operation to finish
 * with an unowned entry deletes it. Names are cut to one fixed form before any lookup.
 */
#include "toolbox/system/ASemaphore.h"
#include "toolbox/system/SystemState.h"

#include <cstring>

#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/system/ProcessControl.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SemaphoreRequests.h"
#include "toolbox/system/ShellGlobals.h"
#include "platform/porting/TbScript.h"

namespace {

constexpr uint8_t kLocalMark = '$';

// Without a current task user this gives 0, the same value that marks a semaphore as unowned.
int16_t CurrentLanguageNumber() { return gCurrentTaskUser ? gCurrentTaskUser->fLanguageNumber : 0; }

// A semaphore that nobody owns, waits for or uses is no longer needed.
void DropIfUnused(ASemaList* list, ASemaphore* s) {
  // All three must be clear: a woken waiter still reads the semaphore after its wait, and its use
  // count is what protects it until then.
  if (s->GetOwner() != 0 || s->GetCount() > 0 || s->GetUseCount() > 0) return;
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    if (list->At(i) == s) {
      list->RemoveAndDelete(i);
      return;
    }
  }
}

// A waiter's place on a semaphore, given up when the wait ends, and also when its process is
// killed during the wait (its stack is unwound then): no waiter is left pointing into a stack
// that is gone, and the semaphore's use count comes down.
class SemaphoreWait {
 public:
  // The use count rises before the waiter is queued and falls after it is removed, so the entry is
  // in use for as long as it holds the flag's address.
  SemaphoreWait(ASemaphore* semaphore, int16_t* flag) : fSemaphore(semaphore), fFlag(flag) {
    fSemaphore->ChangeUse(1);
    fSemaphore->AddWaiter(fFlag);
  }
  ~SemaphoreWait() {
    fSemaphore->RemoveWaiter(fFlag);
    fSemaphore->ChangeUse(-1);
  }
  SemaphoreWait(const SemaphoreWait&) = delete;
  SemaphoreWait& operator=(const SemaphoreWait&) = delete;

 private:
  ASemaphore* fSemaphore;
  int16_t* fFlag;
};

}  // namespace

ASemaphore::ASemaphore(const unsigned char* name)
    : VArray(int16_t(sizeof(SemaphoreWaiter)), 5, 0), fOwner(CurrentLanguageNumber()) {
  CopyPString(name, fName, int16_t(sizeof fName));
}

// Only the owner can release. The waiters are tried in queue order, and the first whose process
// accepts the signal becomes owner at once, so no other process can take the semaphore before that
// waiter runs. Its entry stays queued until its own wait ends.
bool ASemaphore::Release() {
  if (fOwner == 0 || fOwner != CurrentLanguageNumber()) return false;
  ++fUseCount;
  fOwner = 0;
  for (int32_t i = 0; i < GetCount(); ++i) {
    SemaphoreWaiter w;
    GetAt(i, &w);
    if (SignalProcessFlag(w.process, 0, w.flag)) {
      fOwner = w.language;
      break;
    }
  }
  --fUseCount;
  return fOwner == 0;
}

// No successor is chosen here: the owner becomes 0 and the queue is emptied, and each woken
// process finds out in TakeSemaphore whether it can claim the semaphore. With waiters the use
// count is above zero, so the result is false and the object must survive.
bool ASemaphore::ReleaseAll() {
  for (int32_t i = 0; i < GetCount(); ++i) {
    SemaphoreWaiter w;
    GetAt(i, &w);
    SignalProcessFlag(w.process, 0, w.flag);
  }
  fOwner = 0;
  DeleteAll();
  return fUseCount == 0;
}

bool ASemaphore::IsHeldByOther() const { return fOwner != CurrentLanguageNumber(); }

bool ASemaphore::AddWaiter(int16_t* flag) {
  if (!flag) return false;
  *flag = 1;
  // The process number is for signalling; the language number is what becomes the owner.
  SemaphoreWaiter w{flag, CurrentProcessNumber(), CurrentLanguageNumber()};
  return Append(&w) >= 0;
}

void ASemaphore::RemoveWaiter(int16_t* flag) {
  // Runs backwards so that a deletion does not shift entries still to be visited.
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    SemaphoreWaiter w;
    GetAt(i, &w);
    if (w.flag == flag) DeleteAt(i);
  }
}

int32_t ASemaList::CompareElements(const void* a, const void* b) const {
  // The array passes addresses of its elements, which are themselves pointers, hence the double
  // indirection.
  const ASemaphore* sa = *static_cast<ASemaphore* const*>(a);
  const ASemaphore* sb = *static_cast<ASemaphore* const*>(b);
  int16_t c = CompareNames(sa->GetName(), sb->GetName());
  return c == 0 ? 0 : (c == 1 ? 1 : -1);
}

int32_t ASemaList::Find(const unsigned char* name) {
  ++fOperations;
  int32_t lo = 0, hi = GetCount();
  while (lo < hi) {
    int32_t mid = (lo + hi) / 2;
    int16_t c = CompareNames(name, At(mid)->GetName());
    if (c == 0) return mid;
    if (c == 1) lo = mid + 1;
    else hi = mid;
  }
  // With an insertion place of 2 the result is -3, and Insert turns it back with 3 - 1 = 2. Place
  // 0 gives -1, so an absent name is never mistaken for index 0.
  return -lo - 1;
}

int16_t ASemaList::OwnerOf(const unsigned char* name) {
  int32_t i = Find(name);
  return i >= 0 ? At(i)->GetOwner() : 0;
}

bool ASemaList::Insert(ASemaphore* semaphore) {
  int32_t i = Find(semaphore->GetName());
  // A duplicate name is refused and the caller keeps the object, which TakeSemaphore then deletes.
  if (i >= 0) return false;
  VStreamableObject* object = semaphore;
  return InsertAt(&object, -i - 1);
}

void ASemaList::RemoveAndDelete(int32_t index) {
  if (index >= 0 && index < GetCount()) DeleteAt(index);
}

void ASemaList::ReleaseProcessSemaphores(int16_t languageNumber) {
  ++fOperations;
  // Backwards, as removing an entry moves the later ones down. Entries with waiters stay, and the
  // last waiter drops them.
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    ASemaphore* s = At(i);
    if (s->GetOwner() == languageNumber && s->ReleaseAll()) RemoveAndDelete(i);
  }
}

// The 32 bytes go to the server whole: what follows the name is cleared.
void CutSemaphoreName(const unsigned char* name, unsigned char* cut) {
  CopyPString(name, cut, 32);
  if (cut[0] > 30) {
    cut[0] = 31;
    // Offset 30 is the 31st byte; keeping only the first half of a two-byte character would leave
    // a broken name.
    if (DoubleByteSystem && TbCharacterByteType(reinterpret_cast<const char*>(cut + 1), 30, -2) == kTbFirstByte)
      cut[0] = 30;
  }
  // A name of 5 characters has bytes 6 to 31 cleared; one of 31 leaves nothing to clear.
  std::memset(cut + 1 + cut[0], 0, size_t(31 - cut[0]));
}

bool IsLocalSemaphoreName(const unsigned char* name) { return name[0] > 0 && name[1] == kLocalMark; }

ASemaList* GetSemaphoreList(bool create) {
  if (!CurrentSystemState().tables.semaphores && create) CurrentSystemState().tables.semaphores = new ASemaList;
  return CurrentSystemState().tables.semaphores;
}

void DisposeSemaphoreList() {
  delete CurrentSystemState().tables.semaphores;
  // Cleared so that a later GetSemaphoreList(true) makes a new list instead of returning the
  // deleted one.
  CurrentSystemState().tables.semaphores = nullptr;
}

int16_t SemaphoreOwner(const unsigned char* name) {
  if (!CurrentSystemState().tables.semaphores) return 0;
  unsigned char cut[32];
  CutSemaphoreName(name, cut);
  return CurrentSystemState().tables.semaphores->OwnerOf(cut);
}

void ReleaseAllSemaphoresOf(int16_t languageNumber) {
  if (CurrentSystemState().tables.semaphores) CurrentSystemState().tables.semaphores->ReleaseProcessSemaphores(languageNumber);
}

void ReleaseCurrentProcessSemaphores() { ReleaseAllSemaphoresOf(CurrentLanguageNumber()); }

int16_t SemaphoreStatus(const unsigned char* name) {
  unsigned char cut[32];
  CutSemaphoreName(name, cut);
  if (IsLocalSemaphoreName(cut)) return SemaphoreOwner(cut);
  if (ProgramIsServer()) return 0;
  TbHandle reply = SendServerRequest(kRequestSemaphore, cut, int32_t(sizeof cut), 0, 0);
  if (!reply) return 0;
  int16_t value = 0;
  if (TbGetHandleSize(reply) >= 2) std::memcpy(&value, *reply, 2);
  LastMemError = DisposeMemHandle(reply);
  // The server's number arrives with its sign reversed: a reply of -7 gives 7. No reply, or one
  // under two bytes, gives 0.
  return int16_t(-value);
}

bool TakeSemaphore(const unsigned char* name, uint32_t waitTicks) {
  ASemaList* list = GetSemaphoreList(true);
  if (!list) return false;
  unsigned char cut[32];
  CutSemaphoreName(name, cut);
  int16_t self = CurrentLanguageNumber();
  int32_t i = list->Find(cut);
  if (i < 0) {
    // The constructor makes the current language process the owner, so inserting it completes the
    // take.
    ASemaphore* s = new ASemaphore(cut);
    if (!s) return false;
    if (!list->Insert(s)) {
      delete s;
      return false;
    }
    return true;
  }
  ASemaphore* s = list->At(i);
  if (s->GetOwner() == self) return true;
  if (s->GetOwner() == 0) {  // released to nobody (its owner ended): free to take
    s->SetOwner(self);
    return true;
  }
  if (waitTicks == 0) return false;
  int16_t flag = 1;
  {
    // The inner scope ends the wait before DropIfUnused runs; otherwise this process's own use
    // would keep the entry in the list.
    SemaphoreWait wait(s, &flag);
    int16_t n = CurrentProcessNumber();
    SetProcessFlagWait(&flag);
    DelayProcess(n, waitTicks);
    YieldToScheduler();
    // A signal can end the wait early, so the remaining delay is cancelled and does not hold up
    // the process later.
    if (ProcessEntry* e = ProcessTableEntry(n)) e->delay = 0;
    // The flag lives in this stack frame, so the scheduler must let go of it before the function
    // returns.
    SetProcessFlagWait(nullptr);
  }
  // Owner 0 with a cleared flag means that ReleaseAll woke this process; the first such waiter to
  // run takes the semaphore.
  if (s->GetOwner() == 0 && flag == 0) s->SetOwner(self);
  // Read before DropIfUnused, which may delete the semaphore.
  bool taken = s->GetOwner() == self;
  DropIfUnused(list, s);
  return taken;
}

bool ReleaseSemaphore(const unsigned char* name) {
  if (!CurrentSystemState().tables.semaphores) return false;
  unsigned char cut[32];
  CutSemaphoreName(name, cut);
  int32_t i = CurrentSystemState().tables.semaphores->Find(cut);
  if (i < 0) return false;
  ASemaphore* s = CurrentSystemState().tables.semaphores->At(i);
  if (s->IsHeldByOther()) return false;
  if (s->Release()) DropIfUnused(CurrentSystemState().tables.semaphores, s);
  return true;
}
