// WebContexts: the table of live contexts and the hand-over between a web process and a context
// process. Both sleep on a word of the context's record (no polling): the web process sets the work
// and clears the context's wait word, the context runs the work and clears its serving word. The
// record is shared, so that a web process that waits keeps it while the context ends.
#include "services/web/WebContexts.h"

#include <sys/random.h>

#include <map>

#include "language/core/LanguageTask.h"
#include "services/web/WebCodes.h"
#include "services/web/WebState.h"
#include "services/web/WebUserServices.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/LanguageProcesses.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr uint32_t kContextSlice = 4;
constexpr int16_t kContextStackKind = 8;
const unsigned char kContextName[] = "\x0bWeb context";
// Context numbers stay below 2^62: decimal in URLs, never 0.
constexpr uint64_t kNumberMask = (uint64_t(1) << 62) - 1;
// A web process waits this long for a context that another holds.
constexpr uint32_t kMostHoldingWait = 18000;


ContextTable& Table() { return CurrentWebState().contexts; }

// A number no live context has, from the kernel's random source; 0 when it gives none.
uint64_t DrawContextNumber() {
  for (int attempt = 0; attempt < 8; ++attempt) {
    uint64_t n = 0;
    if (getrandom(&n, sizeof n, 0) != ssize_t(sizeof n)) continue;
    n &= kNumberMask;
    if (n != 0 && !Table().byNumber.count(n)) return n;
  }
  return 0;
}

// Sleeps until the word is 0 or the ticks (0: no limit) pass.
void SleepOnWord(int16_t* word, uint32_t ticks) {
  const int16_t n = CurrentProcessNumber();
  ProcessEntry* e = ProcessTableEntry(n);
  if (!e) return;
  e->flagWait = word;
  e->delay = ticks;
  e->delayStart = TbTickCount();
  YieldToScheduler();
  if ((e = ProcessTableEntry(n)) != nullptr) {
    e->flagWait = nullptr;
    e->delay = 0;
  }
}

uint32_t TimeOutTicks(int32_t ticks) { return ticks == kNoTimeOut ? 0 : uint32_t(ticks); }

bool Ending(const WebContextProcess& c) { return c.end || SchedulerQuitFlag(); }

// Waits for the next hand-over within the time-out; false when the context is to end.
bool WaitForWork(WebContextProcess& c) {
  const uint32_t since = TbTickCount();
  while (!c.work) {
    if (Ending(c)) return false;
    uint32_t ticks = 0;
    if (c.timeOut != 0) {
      const uint32_t waited = TbTickDistance(TbTickCount(), since);
      if (waited >= c.timeOut) return false;
      ticks = c.timeOut - waited;
    }
    c.waitWord = 1;
    SleepOnWord(&c.waitWord, ticks);
  }
  return !Ending(c);
}

// Each piece of a request's work runs as the user its credentials made it, once they were
// accepted; until then as the default user.
void RunAsRequestUser(const WebRequestState* request) {
  const bool judged = request && request->authentication > 0 && request->webUser != 0;
  SetWebProcessUser(judged ? request->webUser : CurrentWebSettings().defaultUser);
}

// The context's requests, one at a time, until it is to end or waits longer than its time-out.
void RunWebProcess(WebContextProcess& self) {
  while (WaitForWork(self)) {
    // Every request is judged on its own: the context runs for the default user until the
    // request's credentials are accepted.
    RunAsRequestUser(self.request);
    const std::function<void()> work = std::move(self.work);
    self.work = nullptr;
    work();
    self.request = nullptr;
    // A method of the context may have set its time-out.
    if (self.fields.timeOut != 0) self.timeOut = TimeOutTicks(self.fields.timeOut);
    self.servingWord = 0;
  }
}

// The start routine of a context process: it takes the context being opened.
void ConnectionProcessMain() {
  std::shared_ptr<WebContextProcess> self = std::move(Table().starting);
  if (!self) return;
  self->process = CurrentProcessNumber();
  Table().byProcess[self->process] = self;
  // The context's own language record: its process variables live as long as the context.
  LanguageTaskScope scope;
  RunWebProcess(*self);
  self->end = true;
  self->work = nullptr;
  self->request = nullptr;
  self->servingWord = 0;
  // A web process waiting to hold the ended context wakes and learns it is gone.
  self->holder = 0;
  Table().byNumber.erase(self->number);
  Table().byProcess.erase(self->process);
}

}  // namespace

std::shared_ptr<WebContextProcess> OpenWebContext() {
  if (!WebProcessMayStart()) return nullptr;
  auto context = std::make_shared<WebContextProcess>();
  context->number = DrawContextNumber();
  if (context->number == 0) return nullptr;
  // A method outside web processes may have set the time-out of the contexts to come.
  const int32_t programTicks = ProgramWebFields().timeOut;
  context->timeOut = TimeOutTicks(programTicks != 0 ? programTicks : CurrentWebSettings().contextTimeOut);
  context->fields.folder = ProgramWebFields().folder;
  context->baseUrl = CurrentWebSettings().baseUrl;
  Table().starting = context;
  if (NewLanguageProcess(ConnectionProcessMain, kContextSlice, GetProcessStackSize(kContextStackKind), kContextName) <= 0) {
    Table().starting = nullptr;
    return nullptr;
  }
  Table().byNumber[context->number] = context;
  return context;
}

int16_t FindContextProcess(uint64_t number) {
  if (number == 0) return 0;
  const auto it = Table().byNumber.find(number);
  return it == Table().byNumber.end() || it->second->end ? int16_t(0) : it->second->process;
}

std::shared_ptr<WebContextProcess> FindWebContext(uint64_t number) {
  const auto it = Table().byProcess.find(FindContextProcess(number));
  return it == Table().byProcess.end() ? nullptr : it->second;
}

int16_t AcquireContext(WebContextProcess& c) {
  const int16_t self = CurrentProcessNumber();
  const uint32_t since = TbTickCount();
  while (c.holder != 0 && c.holder != self && !Ending(c)) {
    const uint32_t waited = TbTickDistance(TbTickCount(), since);
    if (waited >= kMostHoldingWait) return kContextNotAcquired;
    SleepOnWord(&c.holder, kMostHoldingWait - waited);
  }
  if (Ending(c)) return kContextNotAcquired;
  c.holder = self;
  return kContextAcquired;
}

void ReleaseContext(WebContextProcess& c) {
  if (c.holder != CurrentProcessNumber()) return;
  c.holder = 0;
  YieldToScheduler();
}

bool WaitForFormRequest(const std::function<bool()>& done) {
  const auto it = Table().byProcess.find(CurrentProcessNumber());
  if (it == Table().byProcess.end()) return false;
  const std::shared_ptr<WebContextProcess> self = it->second;
  self->request = nullptr;
  self->servingWord = 0;
  for (;;) {
    if (!WaitForWork(*self)) {
      self->end = true;
      return false;
    }
    RunAsRequestUser(self->request);
    const std::function<void()> work = std::move(self->work);
    self->work = nullptr;
    work();
    if (done()) return true;
    self->request = nullptr;
    self->servingWord = 0;
  }
}

bool RunInContext(const std::shared_ptr<WebContextProcess>& context, WebRequestState& request,
                  const std::function<void()>& work) {
  // One request at a time: another web process may be handing one over.
  while (context->servingWord != 0 && !context->end) SleepOnWord(&context->servingWord, 0);
  if (context->end) return false;
  context->request = &request;
  context->work = work;
  context->servingWord = 1;
  context->waitWord = 0;
  while (context->servingWord != 0) SleepOnWord(&context->servingWord, 0);
  return true;
}

WebRequestState* CurrentContextRequest() {
  WebContextProcess* c = CurrentContext();
  return c ? c->request : nullptr;
}

WebContextProcess* CurrentContext() {
  const auto it = Table().byProcess.find(CurrentProcessNumber());
  return it == Table().byProcess.end() ? nullptr : it->second.get();
}

void EndWebContexts() {
  for (auto& [number, c] : Table().byNumber) {
    c->end = true;
    c->waitWord = 0;
    // Web processes waiting to hold it wake and learn it is ending.
    c->holder = 0;
  }
}

int32_t CountContextProcesses() { return int32_t(Table().byNumber.size()); }
int64_t ContextRequestCount() { return Table().requests; }
void CountContextRequest() { ++Table().requests; }
