#include "services/web/WebIsapi.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "services/web/WebPaths.h"
#include "services/web/WebState.h"
#include "toolbox/system/Scheduler.h"

using namespace isapi;

namespace {

constexpr DWORD kInterfaceVersion = DWORD(6) << 16;
constexpr auto kPendingLimit = std::chrono::seconds(30);
constexpr size_t kTransmitBlock = 16384;
constexpr size_t kMostLocalPath = 259;

thread_local DWORD tLastError = 0;

BOOL Fail(DWORD error) {
  tLastError = error;
  return 0;
}

BOOL Succeed() {
  tLastError = 0;
  return 1;
}

enum : uint8_t { kOrderWrite = 1, kOrderRead = 2, kOrderTransmit = 3 };

class AsyncIOOrder : public VObject {
 public:
  uint8_t kind = 0;
  void* buffer = nullptr;
  DWORD count = 0;
  PFN_HSE_IO_COMPLETION routine = nullptr;
  void* context = nullptr;
  intptr_t file = -1;
  DWORD offset = 0;
  std::string head, tail;
};

struct IsapiConnection {
  const IsapiRequest* request = nullptr;
  bool readable = false;  // a POST with a body
  size_t readAt = 0;
  std::string reply;
  bool done = false;
  PFN_HSE_IO_COMPLETION completion = nullptr;
  void* completionContext = nullptr;
  std::unique_ptr<AsyncIOOrder> pending;
  EXTENSION_CONTROL_BLOCK* block = nullptr;
  uint8_t noData = 0;  // the control block's data: an empty string
};

// The connections of the calls running now: a handle an extension gives back is checked against them.
std::set<const void*>& LiveConnections() { return CurrentWebState().extensionCalls; }

IsapiConnection* ConnectionOf(HCONN handle) {
  return LiveConnections().count(handle) ? static_cast<IsapiConnection*>(handle) : nullptr;
}

std::string Variable(const IsapiRequest& request, const std::string& name, bool* found = nullptr) {
  for (const auto& [key, value] : request.environment)
    if (key == name) {
      if (found) *found = true;
      return value;
    }
  if (found) *found = false;
  return {};
}

BOOL GetServerVariable(HCONN handle, char* name, void* buffer, DWORD* size) {
  IsapiConnection* c = ConnectionOf(handle);
  if (!c || !name || !size) return Fail(ERROR_INVALID_PARAMETER);
  bool found = false;
  const std::string value = Variable(*c->request, name, &found);
  if (!found) return Fail(ERROR_NO_DATA);
  const DWORD room = *size;
  *size = DWORD(value.size() + 1);
  if (!buffer || room < *size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buffer, value.c_str(), value.size() + 1);
  return Succeed();
}

BOOL WriteClient(HCONN handle, void* buffer, DWORD* size, DWORD flags) {
  IsapiConnection* c = ConnectionOf(handle);
  if (!c || !size) return Fail(ERROR_INVALID_PARAMETER);
  if (flags == HSE_IO_ASYNC) {
    auto order = std::make_unique<AsyncIOOrder>();
    order->kind = kOrderWrite;
    order->buffer = buffer;
    order->count = *size;
    order->routine = c->completion;
    order->context = c->completionContext;
    c->pending = std::move(order);
    return Succeed();
  }
  if (*size > 0 && !buffer) {
    *size = 0;
    return Fail(ERROR_WRITE_FAULT);
  }
  try {
    c->reply.append(static_cast<const char*>(buffer), *size);
  } catch (const std::bad_alloc&) {
    *size = 0;
    return Fail(ERROR_WRITE_FAULT);
  }
  return Succeed();
}

BOOL WriteText(IsapiConnection* c, const std::string& text) {
  DWORD size = DWORD(text.size());
  return WriteClient(c, const_cast<char*>(text.data()), &size, HSE_IO_SYNC);
}

BOOL ReadClient(HCONN handle, void* buffer, DWORD* size) {
  IsapiConnection* c = ConnectionOf(handle);
  if (!c || !size) return Fail(ERROR_INVALID_PARAMETER);
  if (!c->readable) return Fail(ERROR_NO_DATA);
  const size_t left = c->request->body.size() - c->readAt;
  const DWORD count = DWORD(std::min<size_t>(*size, left));
  *size = count;
  if (count == 0) return Fail(ERROR_INSUFFICIENT_BUFFER);
  if (!buffer) return Fail(ERROR_READ_FAULT);
  std::memcpy(buffer, c->request->body.data() + c->readAt, count);
  c->readAt += count;
  return Succeed();
}

// The text is made as long as the status and the header need, whatever sizes the extension told.
std::string StatusLine(const char* status, const char* header) {
  static constexpr char kFormat[] = "HTTP/1.0 %s\r\n%s";
  const char* s = status ? status : "200 OK";
  const char* h = header ? header : "";
  const int length = std::snprintf(nullptr, 0, kFormat, s, h);
  if (length <= 0) return {};
  std::string text(size_t(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), kFormat, s, h);
  text.resize(size_t(length));
  return text;
}

BOOL ServerSupportFunction(HCONN handle, DWORD request, void* buffer, DWORD* size, DWORD* dataType) {
  IsapiConnection* c = ConnectionOf(handle);
  if (!c) return Fail(ERROR_INVALID_PARAMETER);
  tLastError = 0;
  switch (request) {
    case HSE_REQ_SEND_URL_REDIRECT_RESP:
    case HSE_REQ_SEND_URL: {
      if (!WriteText(c, "HTTP/1.0 302 Moved Temporarily\r\n")) return 0;
      WriteText(c, "Location: ");
      const char* url = static_cast<const char*>(buffer);
      const size_t length = url ? (size && *size ? strnlen(url, *size) : std::strlen(url)) : 0;
      WriteText(c, std::string(url ? url : "", length));
      return WriteText(c, "\r\n\r\n");
    }
    case HSE_REQ_SEND_RESPONSE_HEADER:
      // The data type carries the header text.
      return WriteText(c, StatusLine(static_cast<const char*>(buffer), reinterpret_cast<const char*>(dataType)));
    case HSE_REQ_DONE_WITH_SESSION: c->done = true; return 1;
    case HSE_REQ_MAP_URL_TO_PATH: {
      char* text = static_cast<char*>(buffer);
      if (!text || !size) return Fail(ERROR_INVALID_PARAMETER);
      std::string path = MakeLocalPath(std::string(text, strnlen(text, *size)));
      if (path.size() > kMostLocalPath) path.resize(kMostLocalPath);
      // The extension's buffer is never written past its size.
      if (path.size() + 1 > *size) return Fail(ERROR_INSUFFICIENT_BUFFER);
      std::memcpy(text, path.c_str(), path.size() + 1);
      *size = DWORD(path.size());
      return 1;
    }
    case HSE_REQ_IO_COMPLETION:
      c->completion = reinterpret_cast<PFN_HSE_IO_COMPLETION>(buffer);
      c->completionContext = dataType;
      return 1;
    case HSE_REQ_TRANSMIT_FILE: {
      auto* info = static_cast<HSE_TF_INFO*>(buffer);
      PFN_HSE_IO_COMPLETION routine = info && info->pfnHseIO ? info->pfnHseIO : c->completion;
      if (!info || !(info->dwFlags & HSE_IO_ASYNC) || !routine) return Fail(ERROR_INVALID_PARAMETER);
      auto order = std::make_unique<AsyncIOOrder>();
      order->kind = kOrderTransmit;
      order->file = info->hFile;
      order->count = info->BytesToWrite;
      if (order->count == 0 && order->file >= 0) {
        const off_t end = lseek(int(order->file), 0, SEEK_END);
        order->count = end > 0 ? DWORD(end) : 0;
      }
      order->offset = info->Offset;
      if (info->pHead && info->HeadLength) order->head.assign(static_cast<const char*>(info->pHead), info->HeadLength);
      if (info->pTail && info->TailLength) order->tail.assign(static_cast<const char*>(info->pTail), info->TailLength);
      order->routine = routine;
      order->context = info->pfnHseIO ? info->pContext : c->completionContext;
      c->pending = std::move(order);
      return 1;
    }
    case HSE_REQ_IS_KEEP_CONN:
      if (buffer) *static_cast<BOOL*>(buffer) = 0;
      return 1;
    case HSE_REQ_ASYNC_READ_CLIENT: {
      if (!c->completion || !size) return Fail(ERROR_INVALID_PARAMETER);
      auto order = std::make_unique<AsyncIOOrder>();
      order->kind = kOrderRead;
      order->buffer = buffer;
      order->count = *size;
      order->routine = c->completion;
      order->context = c->completionContext;
      c->pending = std::move(order);
      return 1;
    }
    case HSE_REQ_SEND_RESPONSE_HEADER_EX: {
      auto* info = static_cast<HSE_SEND_HEADER_EX_INFO*>(buffer);
      if (!info) return Fail(ERROR_INVALID_PARAMETER);
      const std::string status = info->pszStatus ? std::string(info->pszStatus, info->cchStatus ? info->cchStatus
                                                                                          : std::strlen(info->pszStatus))
                                                 : std::string("200 OK");
      const std::string header =
          info->pszHeader ? std::string(info->pszHeader, info->cchHeader ? info->cchHeader : std::strlen(info->pszHeader))
                          : std::string();
      const BOOL written = WriteText(c, StatusLine(status.c_str(), header.c_str()));
      tLastError = 0;
      return written;
    }
    default: return 0;
  }
}

// Carries out an asynchronous order synchronously and tells its completion routine.
void CarryOut(IsapiConnection* c, AsyncIOOrder& order) {
  DWORD bytes = 0, error = 0;
  switch (order.kind) {
    case kOrderWrite: {
      DWORD count = order.count;
      if (!WriteClient(c, order.buffer, &count, HSE_IO_SYNC)) error = ERROR_WRITE_FAULT;
      bytes = count;
      break;
    }
    case kOrderRead: {
      DWORD count = order.count;
      if (!ReadClient(c, order.buffer, &count)) error = ERROR_READ_FAULT;
      bytes = count;
      break;
    }
    case kOrderTransmit: {
      bool ok = order.head.empty() || WriteText(c, order.head);
      DWORD fileBytes = 0;
      if (ok && order.file >= 0) {
        std::string block(kTransmitBlock, '\0');
        while (fileBytes < order.count) {
          const size_t want = std::min<size_t>(kTransmitBlock, order.count - fileBytes);
          const ssize_t got = pread(int(order.file), block.data(), want, off_t(order.offset) + fileBytes);
          if (got <= 0) {
            ok = got == 0;
            break;
          }
          if (!WriteText(c, block.substr(0, size_t(got)))) {
            ok = false;
            break;
          }
          fileBytes += DWORD(got);
        }
      }
      if (ok && !order.tail.empty()) ok = WriteText(c, order.tail);
      bytes = DWORD(order.head.size()) + fileBytes + DWORD(order.tail.size());
      if (!ok) error = ERROR_WRITE_FAULT;
      break;
    }
    default: return;
  }
  if (order.routine) order.routine(c->block, order.context, bytes, error);
}

char* Copy(const std::string& text) { return strdup(text.c_str()); }

}  // namespace

DWORD IsapiLastError() { return tLastError; }

void LoadExtensionLibrary(const std::string& path, DLLLibraryRecord* record, IsapiLibraryCache& cache) {
  *record = DLLLibraryRecord{};
  for (DLLCachedData* node = cache.head.get(); node; node = node->next.get())
    if (node->library.fileName == path) {
      *record = node->library;
      return;
    }
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) return;
  DLLLibraryRecord loaded;
  loaded.fileName = path;
  loaded.module = module;
  loaded.getExtensionVersion = reinterpret_cast<GetExtensionVersionProc>(dlsym(module, "GetExtensionVersion"));
  loaded.httpExtensionProc = reinterpret_cast<HttpExtensionProcProc>(dlsym(module, "HttpExtensionProc"));
  loaded.terminateExtension = reinterpret_cast<TerminateExtensionProc>(dlsym(module, "TerminateExtension"));
  if (!loaded.getExtensionVersion || !loaded.httpExtensionProc) {
    dlclose(module);
    return;
  }
  auto node = std::make_unique<DLLCachedData>();
  node->library = loaded;
  node->next = std::move(cache.head);
  cache.head = std::move(node);
  *record = loaded;
}

int16_t RunIsapiExtension(const std::string& path, const IsapiRequest& request, std::string* output,
                          IsapiLibraryCache& cache) {
  output->clear();
  DLLLibraryRecord library;
  LoadExtensionLibrary(path, &library, cache);
  if (!library.module) return kIsapiNotFound;

  IsapiConnection connection;
  connection.request = &request;
  connection.readable = !request.body.empty() && Variable(request, "REQUEST_METHOD") == "POST";
  HSE_VERSION_INFO version{};
  if (!library.getExtensionVersion(&version)) return kIsapiBadGateway;

  EXTENSION_CONTROL_BLOCK block{};
  block.cbSize = DWORD(sizeof block);
  block.dwVersion = kInterfaceVersion;
  block.ConnID = &connection;
  block.lpszMethod = Copy(Variable(request, "REQUEST_METHOD"));
  block.lpszQueryString = Copy(Variable(request, "QUERY_STRING"));
  block.lpszPathInfo = Copy(Variable(request, "PATH_INFO"));
  block.lpszPathTranslated = Copy(Variable(request, "PATH_TRANSLATED"));
  block.lpszContentType = Copy(Variable(request, "CONTENT_TYPE"));
  block.cbTotalBytes = DWORD(std::strtoul(Variable(request, "CONTENT_LENGTH").c_str(), nullptr, 10));
  block.cbAvailable = 0;
  block.lpbData = &connection.noData;
  block.GetServerVariable = GetServerVariable;
  block.WriteClient = WriteClient;
  block.ReadClient = ReadClient;
  block.ServerSupportFunction = ServerSupportFunction;
  connection.block = &block;
  LiveConnections().insert(&connection);

  int16_t status = kIsapiDone;
  const DWORD answer = library.httpExtensionProc(&block);
  if (answer == HSE_STATUS_PENDING && !connection.done) {
    const auto start = std::chrono::steady_clock::now();
    while (!connection.done) {
      if (std::chrono::steady_clock::now() - start >= kPendingLimit) {
        status = kIsapiTimedOut;
        break;
      }
      if (std::unique_ptr<AsyncIOOrder> order = std::move(connection.pending)) CarryOut(&connection, *order);
      YieldToScheduler();
    }
  }
  if (library.terminateExtension) library.terminateExtension(HSE_TERM_MUST_UNLOAD);
  LiveConnections().erase(&connection);
  for (char* text : {block.lpszMethod, block.lpszQueryString, block.lpszPathInfo, block.lpszPathTranslated,
                     block.lpszContentType})
    std::free(text);
  if (answer == HSE_STATUS_ERROR) status = kIsapiBadGateway;
  if (status == kIsapiDone) *output = std::move(connection.reply);
  return status;
}

void FreeExtensionLibraries(IsapiLibraryCache& cache) {
  for (std::unique_ptr<DLLCachedData> node = std::move(cache.head); node; node = std::move(node->next))
    if (node->library.module) dlclose(node->library.module);
}
