// BlobImageCommands: a variable image is the tag 'BLVR' as a number in the writer's byte order
// followed by the value in the language's value stream form, in that order too; a reader that finds
// the tag reversed swaps every quantity after it. The image is read through the value reader,
// which bounds every count by the bytes that remain, from a copy of the blob's bytes.
#include "language/commands/BlobImageCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/BlobParameters.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "language/core/RuntimeErrors.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdVariableToBlob = 532,
  kCmdBlobToVariable = 533,
};

constexpr uint32_t kVariableImageTag = TbFourCC("BLVR");
constexpr uint32_t kVariableImageTagSwapped = TbFourCC("RVLB");
constexpr size_t kTagSize = 4;

using Bytes = std::vector<uint8_t>;

// The image of the value in the host's order; false, reported, when it cannot be written.
bool VariableImage(const LangValue& value, Bytes& out) {
  ByteBuffer buffer;
  InitWriteBuffer(&buffer, false, false);
  WriteBufferLong(&buffer, int32_t(kVariableImageTag));
  const int16_t error = WriteBufferValue(&buffer, value);
  if (error == 0 && buffer.block) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(*buffer.block);
    out.assign(bytes, bytes + buffer.end);
  }
  DisposeWriteBuffer(&buffer);
  if (error != 0) ReportError(kMessageBlobMemory, error);
  return error == 0;
}

void CmdSerializeVariableToBlob(CommandCall& call) {
  SetOK(false);
  ValueReference* block = FetchVariableParameter(call, 1);
  if (!block) return;
  CommandProcessState& state = CommandState();
  Bytes image;
  const bool written = VariableImage(state.fetchedValue, image);
  if (block->element != -1 && !IsLangArrayType(state.fetchedValue.tag)) DisposeValue(state.fetchedValue);
  state.fetchedValue = LangValue();
  if (!written) return;

  Bytes blob;
  GetBlobParameterBytes(call, 2, blob);
  const bool star = call.paramCount >= 3 && IsStarParameter(call, 3);
  int32_t offset = 0;
  const bool hasOffset = !star && call.paramCount >= 3 && GetVariableParamLong(call, 3, &offset);
  if (PendingRuntimeError() != 0) return;
  if (offset < 0) {
    ReportError(kMessageBlobMemory, kErrorOutOfBlob);
    return;
  }
  const int64_t start = star ? int64_t(blob.size()) : offset;
  const int64_t end = start + int64_t(image.size());
  if (!BlobSizeFits(std::max<int64_t>(end, int64_t(blob.size())))) return;
  // Without an offset the image is the whole blob; with one the blob keeps at least its length.
  const int64_t length = hasOffset ? std::max<int64_t>(end, int64_t(blob.size())) : end;
  if (!hasOffset && !star) blob.clear();
  blob.resize(size_t(length), 0);
  std::copy(image.begin(), image.end(), blob.begin() + start);
  if (!StoreBlobResult(call, 2, blob)) return;
  if (hasOffset) SetVariableParamLong(call, 3, int32_t(end));
  SetOK(true);
}

void CmdDeserializeVariableFromBlob(CommandCall& call) {
  SetOK(false);
  Bytes blob;
  GetBlobParameterBytes(call, 1, blob);
  int32_t offset = 0;
  const bool hasOffset = call.paramCount >= 3 && GetVariableParamLong(call, 3, &offset);
  if (PendingRuntimeError() != 0) return;
  if (offset < 0 || int64_t(offset) + int64_t(kTagSize) > int64_t(blob.size())) {
    ReportError(kMessageBlobPastTheEnd, kErrorOutOfBlob);
    return;
  }
  uint32_t tag = 0;
  std::memcpy(&tag, blob.data() + offset, kTagSize);
  if (tag != kVariableImageTag && tag != kVariableImageTagSwapped) return;
  TbHandle data = NewMemHandleQuiet(int32_t(blob.size()));
  if (!data) {
    ReportError(kMessageBlobMemory, LastMemError);
    return;
  }
  std::memcpy(*data, blob.data(), blob.size());
  ByteBuffer buffer;
  InitReadBufferAt(&buffer, tag == kVariableImageTagSwapped, data, offset + int32_t(kTagSize));
  LangValue value;
  const int16_t error = ReadBufferValue(&buffer, &value);
  const int32_t after = GetReadBufferPosition(&buffer);
  DisposeMemHandle(data);
  if (error != 0) {
    DisposeValue(value);
    ReportError(kMessageBlobPastTheEnd, error == kBufferOutOfData ? kErrorOutOfBlob : error);
    return;
  }
  StoreValueInParameterVariable(call, 2, value);
  if (PendingRuntimeError() != 0) return;
  if (hasOffset) SetVariableParamLong(call, 3, after);
  SetOK(true);
}

}  // namespace

void RegisterBlobImageCommands() {
  RegisterCommandRoutine(kCmdVariableToBlob, CmdSerializeVariableToBlob);
  RegisterCommandRoutine(kCmdBlobToVariable, CmdDeserializeVariableFromBlob);
}
