/*
 * Keeps the one state record, hands it out by reference and makes the live tables when they are
 * first asked for.
 */
#include "toolbox/dialogs/DialogsState.h"

#include "platform/state/ProgramState.h"
#include "toolbox/dialogs/InterfaceFont.h"
#include "toolbox/dialogs/MessageArea.h"
#include "toolbox/dialogs/WindowFramework.h"

namespace {

constinit DialogsState gState{};

[[maybe_unused]] const bool kResetRegistered = RegisterStateReset("toolbox/dialogs", ResetDialogsState);

}  // namespace

// Defined here because deleting through the unique_ptr to WindowFrameworkState needs the complete
// type, which the header only declares.
DialogsState::~DialogsState() = default;

DialogsState& CurrentDialogsState() { return gState; }

DialogLiveTables& LiveDialogTables() {
  if (!gState.live) gState.live = std::make_unique<DialogLiveTables>();
  return *gState.live;
}

void ResetDialogsState() {
  CloseMessageWindow();
  gState.settings = DialogSettingsState{};
}

int16_t& InterfaceFontNumber = gState.InterfaceFontNumber;
int16_t& InterfaceFontSize = gState.InterfaceFontSize;
