// ServerConnectionSelector: the server connection dialog for the toolbox and the plug-ins (552), a
// client's only: the connection's dialog, through the network services, connects the calling
// process to the server chosen.
#include <cstring>

#include "language/callback/CallBackState.h"
#include "language/callback/SelectorTable.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/values/CallBackCodes.h"

namespace {

constexpr int32_t kAddressCopyBytes = 256;
constexpr intptr_t kCancelled = -1;

// 10: the last server chosen, zero-terminated; 266: the cell, holding a new 256-byte copy of the
// address reached (the caller frees it) or -1 after a cancel.
void SelAskServerConnection(int16_t, EngineBlock& block) {
  char name[kAddressCopyBytes] = {};
  char address[kAddressCopyBytes] = {};
  const bool connected = AskServerConnectionDialog(name, address, kAddressCopyBytes);
  std::memcpy(block.text, name, sizeof block.text);
  block.text[sizeof block.text - 1] = 0;
  TheCallBackState().addressCell = kCancelled;
  if (connected) {
    if (TbPtr copy = TbNewPtrClear(kAddressCopyBytes)) {
      std::memcpy(copy, address, kAddressCopyBytes - 1);
      TheCallBackState().addressCell = reinterpret_cast<intptr_t>(copy);
    }
  }
  block.handle = reinterpret_cast<intptr_t>(&TheCallBackState().addressCell);
}

const SelectorRow kRows[] = {{kSelAskServerConnection, SelAskServerConnection, SelectorSide::kClient}};

}  // namespace

std::span<const SelectorRow> ServerConnectionSelectorRows() { return kRows; }
