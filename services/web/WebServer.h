// WebServer: the HTTP listener and the web processes, one language process per connection being
// served, reused from a pool of idle ones. Every socket is non-blocking; a process that waits for a
// peer sleeps in the scheduler on its descriptor (no polling), with the keep-alive or head time-out
// as its delay, so that a silent connection costs nothing and a slow one holds no other.
#pragma once

#include <cstdint>
#include <string>

#include "services/web/WebContext.h"
#include "services/web/WebPaths.h"
#include "services/web/WebSettings.h"

// Starts the server unless it runs; automatic: at the opening of a database, when the settings ask.
bool StartWebServer(bool automatic);
int16_t StopWebServer();
bool WebServerRuns();
uint16_t WebServerPort();
// The port the next start listens on, in place of the settings' (0: the settings' again).
void SetWebServerPort(uint16_t port);
const WebSettings& CurrentWebSettings();
int16_t EndIdleWebProcesses();
// Closes every connection the listener holds without a process: those whose heads come in and those queued.
void EndAllParked();
void GetWebProcessCounts(int32_t* current, int32_t* highest);
int64_t WebRequestCount();
// Whole seconds since the listener started, 0 while it does not run.
uint32_t WebServerSecondsRunning();
// Requests whose credentials were refused or missing where passwords are in force.
int64_t RefusedWebAuthentications();
void CountRefusedWebAuthentication();
// The home page of the running process's requests: its own when one of its methods set it, else the
// one a method set outside web processes, else the settings'.
std::string CurrentHomePage();
void SetHomePage(const std::string& page);

// What a web or context process keeps across its requests, as its methods set it; the program keeps
// one of its own for methods outside web processes.
struct WebProcessFields {
  int32_t recordsPerPage = 20;
  int32_t pageLinks = 20;
  int16_t linkPicture = 996;
  int32_t timeOut = 0;  // ticks a context waits for its next request; 0 the 'tim!' setting
  std::string folder;   // the current folder below the web folder ("" its root, no "..")
};
WebProcessFields& CurrentWebFields();
WebProcessFields& ProgramWebFields();

// What the process serving a request keeps while a method answers it.
struct WebRequestState {
  VWebContext context;
  std::string contextMarker;  // the marker of the context it is served for, empty outside contexts
  bool replySent = false;
  bool authenticationFailed = false;
  int8_t authentication = 0;  // 0 not decided, 1 accepted, -1 refused
  int16_t webUser = 0;        // the user whose name and password were accepted, 0 none
  std::string judgedName, judgedPassword;  // what the authentication method accepted
  bool methodRun = false;
  bool postedDecoded = false;  // its query and body became process variables
  bool keepAlive = false;
  std::string pendingRedirect;
  bool hasPendingText = false;
  std::string pendingText;  // in the program's characters
  std::string pendingType;
  bool pendingIsBlob = false;  // the pending body is a blob's bytes, sent as they are
  bool pendingBlobTags = false;  // ...unless its method asked for its template tags expanded
  std::string pendingPage;  // a file of the web folder
  std::string extraHead;    // raw head lines a method set
  std::string scriptPath, scriptArgument;  // a script a method hands the request to
  std::string out;          // the reply as composed
  StreamedWebFile streamed; // a file's body sent after it, read as it goes
  int64_t streamedFrom = 0; // the part of it sent: from this byte up to streamedEnd (-1: its end)
  int64_t streamedEnd = -1;
  bool replyHeadWritten = false;
  std::string collectedBody;  // a chunked reply's body for a client that takes no chunks
  bool rawReplyOpen = false;  // a method writes the reply itself; it is ended when the method returns
};

// Sleeps until one of the descriptors is ready for its events, the delay (ticks, 0 none) passes or
// the process is woken through *wakeSlot (the word it sleeps on, while it sleeps); the index of a
// ready descriptor, -1 when none is.
int WaitForAnyDescriptor(const int* fds, const short* events, int count, uint32_t ticks, int16_t** wakeSlot);

// One request read off a plain connection as a web process reads it, after the bytes already read
// (*pending, which keeps what follows the request): its head, parsed into the context, and the body
// the head announces. Outside a process, a peer with nothing more to send counts as gone. 0 when
// the request is to be served, the status of its refusal (400, 413, 431), -1 when the peer closed
// first.
int32_t ReadWebRequestOffSocket(int fd, std::string* pending, VWebContext* context);

// Whether one more web or context process may start (the 'wprs' bound counts both).
bool WebProcessMayStart();

// The request the current process serves, null outside a web process.
WebRequestState* CurrentWebRequest();
