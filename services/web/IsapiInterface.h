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

constexpr DWORD kStatusSuccess = 1;
constexpr DWORD kStatusSuccessAndKeepConn = 2;
constexpr DWORD kStatusPending = 3;
constexpr DWORD kStatusError = 4;
constexpr DWORD kTermMustUnload = 2;
constexpr DWORD kIoSync = 1;
constexpr DWORD kIoAsync = 2;

enum : DWORD {
  kReqSendUrlRedirectResp = 1,
  kReqSendUrl = 2,
  kReqSendResponseHeader = 3,
  kReqDoneWithSession = 4,
  kReqMapUrlToPath = 1001,
  kReqIoCompletion = 1005,
  kReqTransmitFile = 1006,
  kReqIsKeepConn = 1008,
  kReqAsyncReadClient = 1010,
  kReqSendResponseHeaderEx = 1016,
};

// The thread's last error, as the call-backs set it.
enum : DWORD {
  kErrorNoData = 232,
  kErrorInsufficientBuffer = 122,
  kErrorWriteFault = 29,
  kErrorReadFault = 30,
  kErrorInvalidParameter = 87,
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
