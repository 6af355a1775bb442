/*
 * Decides from a table's read group whether the current user may read it, and builds both refusal
 * alerts through one helper that joins a shared opening to its own ending.
 */
#include "app/shell/AccessAlerts.h"

#include "app/shell/VSecurityManager.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kAccessTexts = 56;
enum : int16_t { kRefusedText = 5, kDeniedText = 6, kPrivilegeText = 7 };

void ShowJoined(int16_t second) { ShowAttentionAlert3(kAccessTexts, kRefusedText, second, 0); }

}  // namespace

bool CheckTableAccess(int16_t table) {
  const int16_t group = TableAccessGroup(table, kTableReadGroupAt);
  // Group 0 is answered here, without asking for the user's membership.
  return group == 0 || VSecurityManager::IsUserInGroup(group, nullptr);
}

void ShowAccessDeniedAlert() {
  if (ProgramIsServer()) return ShowPrivilegeAlert();
  ShowJoined(kDeniedText);
  // Set after the alert has been shown.
  PendingRuntimeError() = kErrorRefusedAccess;
}

void ShowPrivilegeAlert() { ShowJoined(kPrivilegeText); }
