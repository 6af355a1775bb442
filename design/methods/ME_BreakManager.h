// ME_BreakManager: keeps a method document's breakpoint marks in step with the debugger's breakpoints.
// It listens to the debugger from its making to its end; each change of breakpoints, wherever it was
// made (the debugger's window, the runtime explorer, a margin), refills the marks and redraws them.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/views/VMsgHandler.h"

class ME_Document;

// The identifiers of the method's enabled breakpoints, at the index of their line minus one.
void GetMethodBreakpoints(int16_t methodNumber, std::vector<uint16_t>* marks);
void RegisterBreakListener(VMsgHandler* handler);
void UnregisterBreakListener(VMsgHandler* handler);

class ME_BreakManager : public VMsgHandler {
 public:
  explicit ME_BreakManager(ME_Document& document);
  ~ME_BreakManager() override;
  ME_BreakManager(const ME_BreakManager&) = delete;
  ME_BreakManager& operator=(const ME_BreakManager&) = delete;

  bool ReceiveMessage(VObject* sender, int32_t code, intptr_t parameter, intptr_t second) override;
  bool HandleMessage(int32_t code);

 private:
  ME_Document& fDocument;
};
