// ValueCommands: the dispatcher's commands that only read their parameters or answer a constant
// kind of result: negation, the undefined test, random numbers, true and false, the first byte of
// a block, zero, the validity of a hierarchical list.
#include "language/commands/DispatcherCommands.h"
#include "language/commands/DispatcherServices.h"
#include "language/core/NumberResults.h"
#include "platform/porting/TbRandom.h"
#include "platform/porting/TbMemory.h"

namespace {

constexpr int32_t kRandomMask = 0x7FFF;

// The block a value holds, null when it holds none.
TbHandle BlockOf(const LangValue& value) {
  switch (value.tag) {
    case kLangText: return value.text.handle;
    case kLangPicture:
    case kLangBlob: return value.sized.handle;
    case kLangPointer: return value.pointer;
    case kLangCompound: return value.compound;
    default: return nullptr;
  }
}

bool FirstByteOfBlock(const LangValue* value) {
  TbHandle block = value ? BlockOf(*value) : nullptr;
  if (!block || !*block || TbGetHandleSize(block) < 1) return false;
  return **reinterpret_cast<uint8_t**>(block) != 0;
}

}  // namespace

bool RunValueCommand(CommandCall& call) {
  const LangValue* first = ValueParameter(call, 0);
  switch (call.command) {
    case kCmdNot:
      StoreBooleanResult(call, !(first && first->tag == kLangBoolean && first->boolean));
      return true;
    case kCmdIsUndefined:
      StoreBooleanResult(call, first && first->tag == kLangUndefined);
      return true;
    case kCmdRandom:
      StoreNumberResult(call, TbRandom() & kRandomMask);
      return true;
    case kCmdTrue:
    case kCmdFalse:
      StoreBooleanResult(call, call.command == kCmdTrue);
      return true;
    case kCmdBlockFirstByte:
      StoreBooleanResult(call, FirstByteOfBlock(first));
      return true;
    case kCmdZero:
      if (call.result) SetLongResult(0, *call.result);
      return true;
    case kCmdIsValidHierList:
      StoreBooleanResult(call, Installed<DispatcherServices>().isValidHierList(first ? ValueToLong(*first) : 0));
      return true;
    default:
      return false;
  }
}
