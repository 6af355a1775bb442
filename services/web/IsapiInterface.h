// IsapiInterface: the extension interface an extension library of the web folder is built against: the
// control block the server hands to its request routine, with the server's four call-backs, and the
// records of the support requests that carry one. The layout is the interface's, in the sizes of this
// platform: a 32-bit word for a count or a flag, a pointer for a handle.
#pragma once

#include <cstdint>

namespace isapi {

using DWORD = uint32_t;
using BOOL = int32_t;
using HCONN = void*;

constexpr DWORD HSE_STATUS_SUCCESS = 1;
constexpr DWORD HSE_STATUS_SUCCESS_AND_KEEP_CONN = 2;
constexpr DWORD HSE_STATUS_PENDING = 3;
constexpr DWORD HSE_STATUS_ERROR = 4;
constexpr DWORD HSE_TERM_MUST_UNLOAD = 2;
constexpr DWORD HSE_IO_SYNC = 1;
constexpr DWORD HSE_IO_ASYNC = 2;

enum : DWORD {
  HSE_REQ_SEND_URL_REDIRECT_RESP = 1,
  HSE_REQ_SEND_URL = 2,
  HSE_REQ_SEND_RESPONSE_HEADER = 3,
  HSE_REQ_DONE_WITH_SESSION = 4,
  HSE_REQ_MAP_URL_TO_PATH = 1001,
  HSE_REQ_IO_COMPLETION = 1005,
  HSE_REQ_TRANSMIT_FILE = 1006,
  HSE_REQ_IS_KEEP_CONN = 1008,
  HSE_REQ_ASYNC_READ_CLIENT = 1010,
  HSE_REQ_SEND_RESPONSE_HEADER_EX = 1016,
};

// The thread's last error, as the call-backs set it.
enum : DWORD {
  ERROR_NO_DATA = 232,
  ERROR_INSUFFICIENT_BUFFER = 122,
  ERROR_WRITE_FAULT = 29,
  ERROR_READ_FAULT = 30,
  ERROR_INVALID_PARAMETER = 87,
};

constexpr int kMaxExtensionDescription = 256;

struct HSE_VERSION_INFO {
  DWORD dwExtensionVersion;
  char lpszExtensionDesc[kMaxExtensionDescription];
};

struct EXTENSION_CONTROL_BLOCK;
using PFN_HSE_IO_COMPLETION = void (*)(EXTENSION_CONTROL_BLOCK* ecb, void* context, DWORD bytes, DWORD error);

struct EXTENSION_CONTROL_BLOCK {
  DWORD cbSize;
  DWORD dwVersion;
  HCONN ConnID;
  DWORD dwHttpStatusCode;
  char lpszLogData[80];
  char* lpszMethod;
  char* lpszQueryString;
  char* lpszPathInfo;
  char* lpszPathTranslated;
  DWORD cbTotalBytes;
  DWORD cbAvailable;
  uint8_t* lpbData;
  char* lpszContentType;
  BOOL (*GetServerVariable)(HCONN connection, char* name, void* buffer, DWORD* size);
  BOOL (*WriteClient)(HCONN connection, void* buffer, DWORD* size, DWORD flags);
  BOOL (*ReadClient)(HCONN connection, void* buffer, DWORD* size);
  BOOL (*ServerSupportFunction)(HCONN connection, DWORD request, void* buffer, DWORD* size, DWORD* dataType);
};

struct HSE_TF_INFO {
  PFN_HSE_IO_COMPLETION pfnHseIO;
  void* pContext;
  intptr_t hFile;  // a file descriptor
  const char* pszStatusCode;
  DWORD BytesToWrite;
  DWORD Offset;
  void* pHead;
  DWORD HeadLength;
  void* pTail;
  DWORD TailLength;
  DWORD dwFlags;
};

struct HSE_SEND_HEADER_EX_INFO {
  const char* pszStatus;
  const char* pszHeader;
  DWORD cchStatus;
  DWORD cchHeader;
  BOOL fKeepConn;
};

using GetExtensionVersionProc = BOOL (*)(HSE_VERSION_INFO* version);
using HttpExtensionProcProc = DWORD (*)(EXTENSION_CONTROL_BLOCK* ecb);
using TerminateExtensionProc = BOOL (*)(DWORD flags);

}  // namespace isapi
