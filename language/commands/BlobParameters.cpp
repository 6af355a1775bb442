/*
 * Copies blob parameters into byte vectors and stores vectors back as new handles, with size and
 * memory failures reported here so that callers only return. The import and export commands'
 * parameters are read through the same copying.
 */
#include "language/commands/BlobParameters.h"

#include <cstring>
#include <limits>

#include "language/commands/CommandSupport.h"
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
  // Cleared first, so a caller that ignores the answer sees an empty blob.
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
  // A negative size is refused and reported like one that is too large.
  if (size >= 0 && size <= kLargestBlob) return true;
  ReportError(kMessageBlobMemory, kTbMemFullErr);
  return false;
}

ImportExportParameters ReadImportExportCommandParameters(CommandCall& call) {
  ImportExportParameters p;
  GetParamText(call, 1, p.document);
  const int16_t count = call.paramCount;
  // A text and "*" ask for the dialog without a blob; a text and a blob give the blob without the
  // dialog; text, blob and "*" give both.
  p.showDialog = count == 1 || (count >= 2 && IsStarParameter(call, count));
  p.withBlob = count >= 2 && !IsStarParameter(call, 2) && GetParameterKind(call, 2) == kLangBlob;
  if (p.withBlob) GetBlobParameterBytes(call, 2, p.blob);
  return p;
}
