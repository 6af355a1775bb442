// WebContexts: the context processes of context mode. Each browser that works in context mode gets a
// language process of its own that keeps its state (its process variables, what its methods left)
// from one request to the next. A context is named in URLs by its context number, drawn from the
// kernel's random source so that no browser can guess another's; it ends when no request comes
// within its time-out, when a request ends it, or when the server stops. The web process that read
// a request hands it over and sleeps until the context has served it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "services/web/WebServer.h"

class saisierec_list;
class RecordEntryContext;

struct WebContextProcess {
  uint64_t number = 0;
  int16_t process = 0;
  int32_t expected = 0;  // the page counter the next request must carry
  int32_t resync = -1;   // -1, or the lowest counter from which a request resynchronises
  uint32_t timeOut = 0;  // ticks; 0 never
  WebProcessFields fields;
  int16_t menuBar = 0;  // the bar its pages show, 0 the first
  std::string pageName;  // its home page, which "/Q9Home" shows, as one of its methods set it ("" none)
  RecordEntryContext* entry = nullptr;  // the entry its pages show while one of its methods runs it
  saisierec_list* list = nullptr;     // the selection its pages list, under any entry of a row
  int32_t firstListed = 0;              // the list's first row on its page
  // Set by every request but a timer's refresh: a shown form is sent again only when a request
  // may have changed it.
  bool busy = false;
  bool baseUrl = false;  // its pages name it in a BASE element ('cook' when it opened; off once a request lacks a Host)
  bool end = false;
  // The web process that holds the context while it works with it, 0 when none.
  int16_t holder = 0;
  // The hand-over: the context sleeps on waitWord, the web process on servingWord.
  int16_t waitWord = 1;
  int16_t servingWord = 0;
  WebRequestState* request = nullptr;
  std::function<void()> work;
};

// A new context process, null when no process may start (the most web processes run).
std::shared_ptr<WebContextProcess> OpenWebContext();
std::shared_ptr<WebContextProcess> FindWebContext(uint64_t number);
// The process number of the live context of that number; 0 for 0 and for a number no context has.
int16_t FindContextProcess(uint64_t number);
// The running web process holds the context: 1 when it was free or already the caller's, or became
// free within 18000 ticks; 255 when another kept it that long or it ended meanwhile.
constexpr int16_t kContextAcquired = 1;
constexpr int16_t kContextNotAcquired = 255;
int16_t AcquireContext(WebContextProcess& context);
// Lets go of a context the running web process holds.
void ReleaseContext(WebContextProcess& context);
// Runs the work in the context's process for the request and waits until it is done; false when the
// context ended before it could.
bool RunInContext(const std::shared_ptr<WebContextProcess>& context, WebRequestState& request,
                  const std::function<void()>& work);
// Called by the running context process from inside a request's work, when it shows a form or a
// list: the web process that handed the work over goes on (and answers with the form), and the
// requests that come next are served here, each in turn, until done answers true after one of them
// (that request is then answered once the work goes on). False when the context is to end or its
// time-out passed.
bool WaitForFormRequest(const std::function<bool()>& done);
// The request the running context process serves; null outside a context's work.
WebRequestState* CurrentContextRequest();
// The running context process's record; null when the running process is none.
WebContextProcess* CurrentContext();
// Every context is told to end, at the stop of the server.
void EndWebContexts();
int32_t CountContextProcesses();
int64_t ContextRequestCount();
void CountContextRequest();
