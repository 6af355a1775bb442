#include "language/commands/BlobParameters.h"

#include <cstring>
#include <limits>

#include "language/commands/ParameterStorage.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"

namespace {
constexpr int64_t kLargestBlob = std::numeric_limits<int32_t>::max();
}

bool GetBlobParameterBytes(CommandCall& call, int16_t n, std::vector<uint8_t>& out) {
  out.clear();
  LangValue value;
  TbHandle h = GetParameterBlob(call, n, value);
  if (!h || !*h) return false;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*h);
  out.assign(bytes, bytes + TbGetHandleSize(h));
  return true;
}

bool StoreBlobResult(CommandCall& call, int16_t n, const std::vector<uint8_t>& bytes) {
  TbHandle h = NewMemHandleQuiet(int32_t(bytes.size()));
  if (!h) {
    ReportError(kMessageBlobMemory, kTbMemFullErr);
    return false;
  }
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  SetParameterBlob(call, n, h);
  return PendingRuntimeError() == 0;
}

bool BlobSizeFits(int64_t size) {
  if (size >= 0 && size <= kLargestBlob) return true;
  ReportError(kMessageBlobMemory, kTbMemFullErr);
  return false;
}
