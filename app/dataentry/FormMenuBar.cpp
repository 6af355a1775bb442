// FormMenuBar: a stored number of -32768 names no bar: its absolute value does not exist.
#include "app/dataentry/FormMenuBar.h"

#include <cstdint>
#include <utility>

#include "app/dataentry/EntryActions.h"
#include "app/dataentry/EntryShellServices.h"
#include "forms/runtime/VFormContext.h"
#include "toolbox/system/ProgramKind.h"

void FormMenuBar::Enter(const VFormContext& context, bool dialog) {
  const int16_t stored = dialog || !context.GetForm() ? 0 : context.GetForm()->menuBar;
  // Returning here leaves a bar that is already shown in place; only Leave takes it away.
  if (stored == 0 || stored == INT16_MIN || ProgramIsServer() || !EntryWindowInFront(context)) return;
  const int16_t bar = stored < 0 ? int16_t(-stored) : stored;
  // Leave uses fBar, so the old bar must go before the new number is stored.
  if (bar != fBar) Leave();
  fBar = bar;
  Installed<EntryShellServices>().showFormMenuBar(fBar, true);
  fShown = true;
}

void FormMenuBar::Leave() {
  // Clearing the flag first makes repeated calls, the destructor's included, hide the bar once.
  if (!std::exchange(fShown, false)) return;
  Installed<EntryShellServices>().showFormMenuBar(fBar, false);
}
