// An extension library for the web server's tests: it answers with what the server told it, reads a
// posted body in pieces, and finishes a pending request through an asynchronous write.
#include <cstdio>
#include <cstring>
#include <string>

#include "services/web/IsapiInterface.h"

using namespace isapi;

namespace {

// Answers each request according to its path: "/error" fails before any output, "/pending" leaves
// the request open until an asynchronous write completes, "/forgotten" queues such a write but
// reports success, and other paths get one line of request facts. gCalls counts
// GetExtensionVersion calls, not requests, so the "call" figure shows how often the library was
// initialised.
int gCalls = 0;

void Write(EXTENSION_CONTROL_BLOCK* ecb, const std::string& text) {
  DWORD size = DWORD(text.size());
  ecb->WriteClient(ecb->ConnID, const_cast<char*>(text.data()), &size, HSE_IO_SYNC);
}

// A failed lookup, including a value too long for the 512 bytes, becomes "(none)".
std::string Variable(EXTENSION_CONTROL_BLOCK* ecb, const char* name) {
  char buffer[512];
  DWORD size = sizeof buffer;
  return ecb->GetServerVariable(ecb->ConnID, const_cast<char*>(name), buffer, &size) ? buffer : "(none)";
}

// Kept at namespace scope because an asynchronous write may still use the bytes after
// HttpExtensionProc has returned.
std::string gPendingText = "written later";

// Runs when the asynchronous write ends; the done-with-session call finally closes a request left
// pending.
void Completed(EXTENSION_CONTROL_BLOCK* ecb, void*, DWORD bytes, DWORD error) {
  Write(ecb, " completed " + std::to_string(bytes) + "/" + std::to_string(error));
  ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_DONE_WITH_SESSION, nullptr, nullptr, nullptr);
}

}  // namespace

extern "C" BOOL GetExtensionVersion(HSE_VERSION_INFO* version) {
  // The major version sits in the high word: 6 << 16 is 0x60000, meaning 6.0.
  version->dwExtensionVersion = DWORD(6) << 16;
  std::strcpy(version->lpszExtensionDesc, "echo");
  ++gCalls;
  return 1;
}

extern "C" DWORD HttpExtensionProc(EXTENSION_CONTROL_BLOCK* ecb) {
  const std::string path = ecb->lpszPathInfo;
  if (path == "/error") return HSE_STATUS_ERROR;
  char header[] = "Content-Type: text/plain\r\n\r\n";
  // This request takes the header text through the last parameter, hence the cast; the null buffer
  // leaves the default status.
  ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_SEND_RESPONSE_HEADER, nullptr, nullptr, reinterpret_cast<DWORD*>(header));
  if (path == "/pending") {
    // The callback has to be registered before the asynchronous write that reports to it.
    ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_IO_COMPLETION, reinterpret_cast<void*>(&Completed), nullptr, nullptr);
    DWORD size = DWORD(gPendingText.size());
    ecb->WriteClient(ecb->ConnID, gPendingText.data(), &size, HSE_IO_ASYNC);
    return HSE_STATUS_PENDING;
  }
  if (path == "/forgotten") {
    // Queued, but the answer is success: the write is never carried out.
    ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_IO_COMPLETION, reinterpret_cast<void*>(&Completed), nullptr, nullptr);
    DWORD size = DWORD(gPendingText.size());
    ecb->WriteClient(ecb->ConnID, gPendingText.data(), &size, HSE_IO_ASYNC);
    Write(ecb, "queued");
    return HSE_STATUS_SUCCESS;
  }
  std::string out = "call " + std::to_string(gCalls) + " method " + ecb->lpszMethod + " query " + ecb->lpszQueryString +
                    " length " + std::to_string(ecb->cbTotalBytes) + " url " + Variable(ecb, "URL") + " missing " +
                    Variable(ecb, "NO_SUCH_VARIABLE");
  // One byte too small: refused, with the size it needs.
  const std::string method = ecb->lpszMethod;
  char small[8];
  // Leaves out the terminating zero: for "GET" it offers 3 where 4 are needed.
  DWORD size = DWORD(method.size());
  const BOOL fits = ecb->GetServerVariable(ecb->ConnID, const_cast<char*>("REQUEST_METHOD"), small, &size);
  out += " small " + std::to_string(fits) + "/" + std::to_string(size);
  BOOL keep = 1;
  ecb->ServerSupportFunction(ecb->ConnID, HSE_REQ_IS_KEEP_CONN, &keep, nullptr, nullptr);
  out += " keep " + std::to_string(keep);
  if (method == "POST") {
    char piece[64];
    for (;;) {
      // Reset on each pass, since ReadClient overwrites it with the count read; only a false
      // return ends the loop.
      DWORD want = sizeof piece;
      if (!ecb->ReadClient(ecb->ConnID, piece, &want)) break;
      out += " read " + std::to_string(want);
    }
  } else {
    char piece[16];
    DWORD want = sizeof piece;
    // Reports the call's return value here, not a byte count.
    out += " read " + std::to_string(ecb->ReadClient(ecb->ConnID, piece, &want));
  }
  Write(ecb, out);
  return HSE_STATUS_SUCCESS;
}
