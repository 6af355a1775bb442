// WebIsapi: requests served by an extension library of the web folder's cgi-bin folder (a ".dll" file,
// here a shared library with the same entry points), loaded into the server once and kept until the
// web server stops. Each request calls its version, request and terminate routines in the request's
// web process; what the extension writes is gathered and sent as it stands (it writes its own head).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/web/IsapiInterface.h"
#include "toolbox/values/VObject.h"

struct DLLLibraryRecord {
  std::string fileName;
  void* module = nullptr;
  isapi::GetExtensionVersionProc getExtensionVersion = nullptr;
  isapi::HttpExtensionProcProc httpExtensionProc = nullptr;
  isapi::TerminateExtensionProc terminateExtension = nullptr;
};

class DLLCachedData : public VObject {
 public:
  std::unique_ptr<DLLCachedData> next;
  DLLLibraryRecord library;
};

struct IsapiLibraryCache {
  std::unique_ptr<DLLCachedData> head;
};

// What the extension is told of the request.
struct IsapiRequest {
  std::vector<std::pair<std::string, std::string>> environment;
  std::string body;
  std::string webFolder;  // for the URL-to-path request
};

enum : int16_t { kIsapiDone = 0, kIsapiNotFound = 404, kIsapiBadGateway = 502, kIsapiTimedOut = 504 };

// Fills the record from the cache or loads the library; an empty record when it cannot serve.
void LoadExtensionLibrary(const std::string& path, DLLLibraryRecord* record, IsapiLibraryCache& cache);
// 0 with what the extension wrote, or a status (404, 502, 504) and nothing.
int16_t RunIsapiExtension(const std::string& path, const IsapiRequest& request, std::string* output,
                          IsapiLibraryCache& cache);
void FreeExtensionLibraries(IsapiLibraryCache& cache);
// The last error the call-backs set on this thread.
isapi::DWORD IsapiLastError();
