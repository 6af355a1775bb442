/*
 * Runs compression, expansion and the compression inquiry on a handle copied from the blob
 * parameter. Each command wrapper takes its copy through BlobCopy and hands it to the matching Cmd
 * routine. A changed handle goes to SetParameterBlob and is not disposed here afterwards; after a
 * failure or an inquiry the wrapper disposes it, so the variable keeps its content.
 */
#include "language/commands/BlobCompressionCommands.h"

#include <cstring>
#include <vector>

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandLibraryCodes.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/CompressedBlob.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdCompressBlob = 534,
  kCmdExpandBlob = 535,
  kCmdGetBlobCompressionInfo = 536,
};

// A handle of the blob parameter's bytes, which the routines change apart from the variable; null
// when the parameter holds none or memory is short.
TbHandle BlobCopy(CommandCall& call, int16_t n) {
  std::vector<uint8_t> bytes;
  GetBlobParameterBytes(call, n, bytes);
  TbHandle h = NewMemHandleQuiet(int32_t(bytes.size()));
  if (h && !bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}

void CompressBlobCommand(CommandCall& call) {
  SetOK(false);
  int32_t method = 0;
  if (call.paramCount >= 2) GetOptionalParamLong(call, 2, &method);
  TbHandle blob = BlobCopy(call, 1);
  if (!blob) return;
  if (!CmdCompressBlob(&blob, method)) {
    DisposeMemHandle(blob);
    return;
  }
  SetParameterBlob(call, 1, blob);
  // The store returns nothing here, so OK is taken from the pending runtime error.
  SetOK(PendingRuntimeError() == 0);
}

void ExpandBlobCommand(CommandCall& call) {
  SetOK(false);
  TbHandle blob = BlobCopy(call, 1);
  if (!blob) return;
  BlobCommandReport report;
  if (!CmdExpandBlob(&blob, &report)) {
    DisposeMemHandle(blob);
    // Message 0 marks a failure that shows only in OK.
    if (report.message != 0) ReportError(report.message, int16_t(report.code));
    return;
  }
  SetParameterBlob(call, 1, blob);
  SetOK(PendingRuntimeError() == 0);
}

void GetBlobCompressionInfoCommand(CommandCall& call) {
  // No early return here: the three variables are written even without a blob, and OK is left
  // alone.
  TbHandle blob = BlobCopy(call, 1);
  int32_t method = 0, expanded = 0, current = 0;
  CmdGetBlobCompressionInfo(blob, &method, &expanded, &current);
  if (blob) DisposeMemHandle(blob);
  SetVariableParamLong(call, 2, method);
  SetVariableParamLong(call, 3, expanded);
  SetVariableParamLong(call, 4, current);
}

}  // namespace

bool CmdCompressBlob(TbHandle* blob, int32_t method) {
  int32_t current = 0;
  int32_t expanded = 0;
  int32_t kind = kBlobNotCompressed;
  GetCompressionInfo(*blob, &kind, &current, &expanded);
  // A blob that is already compressed is refused, so compression is never stacked.
  if (kind != kBlobNotCompressed) return false;
  return CompressBlobHandle(method == kBlobLZ3a ? kBlobLZ3a : kBlobLZSS, *blob) > 0;
}

bool CmdExpandBlob(TbHandle* blob, BlobCommandReport* report) {
  *report = BlobCommandReport();
  TbHandle copy = *blob;
  // TbHandToHand puts a duplicate into copy and leaves *blob alone. On each false return *blob is
  // still the caller's handle, to be disposed there.
  if (copy && TbHandToHand(&copy) != 0) return false;
  int32_t result = ExpandBlobHandle(copy);
  if (result > 0) {
    TbDisposeHandle(*blob);
    *blob = copy;
    return true;
  }
  if (copy) TbDisposeHandle(copy);
  // The codes are negative and kBlobNotAContainer is the upper bound of the range. Only results
  // between the two raise the message; others, such as 0, fail silently.
  if (result <= kBlobNotAContainer && result >= kBlobExpandedChunkWrong) {
    report->message = kBlobErrorMessage;
    report->code = kBlobErrorCode;
  }
  return false;
}

void CmdGetBlobCompressionInfo(TbHandle blob, int32_t* method, int32_t* expandedLength, int32_t* currentLength) {
  // GetCompressionInfo takes the current length before the expanded one, the reverse of this
  // routine's order.
  GetCompressionInfo(blob, method, currentLength, expandedLength);
}

void RegisterBlobCompressionCommands() {
  RegisterCommandRoutine(kCmdCompressBlob, CompressBlobCommand);
  RegisterCommandRoutine(kCmdExpandBlob, ExpandBlobCommand);
  RegisterCommandRoutine(kCmdGetBlobCompressionInfo, GetBlobCompressionInfoCommand);
}
