#include "language/core/ProcessNotifications.h"

#include <map>
#include <vector>

#include "language/core/LanguageCoreState.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/system/ProcessTable.h"

namespace {
ProcessNotificationState& Notifications() { return CurrentLanguageCoreState().notifications; }

std::map<int16_t, std::vector<ProcessResourceMessage>>& Mailboxes() {
  static std::map<int16_t, std::vector<ProcessResourceMessage>> boxes;
  return boxes;
}

LanguageStartedState& Started() { return CurrentLanguageCoreState().started; }

}  // namespace

void PostProcessResourceMessage(int16_t processNumber, const ProcessResourceMessage& message) {
  if (processNumber > 0) Mailboxes()[processNumber].push_back(message);
}

int32_t CountProcessResourceMessages(int16_t processNumber) {
  auto it = Mailboxes().find(processNumber);
  return it == Mailboxes().end() ? 0 : int32_t(it->second.size());
}

void SetResourceMessageProc(ResourceMessageProc proc) { Started().resourceMessageProc = proc; }

void RequestLanguageNotification(int16_t processNumber) {
  Notifications().notificationPending = true;
  Notifications().notificationFor = processNumber;
}

void SetLanguageNotificationProc(LanguageNotificationProc proc) { Started().notificationProc = proc; }

void SetNotificationProcess(int16_t processNumber) { Notifications().notificationProcess = processNumber; }

void DeliverMessagesOfCurrentProcess() {
  int16_t n = CurrentProcessNumber();
  if (n != 0) DeliverResourceMessages();
  auto it = Mailboxes().find(n);
  if (n == 0 || it == Mailboxes().end() || !Started().resourceMessageProc) return;
  std::vector<ProcessResourceMessage> messages;
  messages.swap(it->second);
  Mailboxes().erase(it);
  for (const ProcessResourceMessage& m : messages) Started().resourceMessageProc(m);
}

void HandleNotificationsOfCurrentProcess() {
  if (Notifications().handlingNotifications || !Notifications().notificationPending || !Started().notificationProc) return;
  int16_t n = CurrentProcessNumber();
  if (Notifications().notificationProcess != 0 && n != Notifications().notificationProcess) return;
  if (Notifications().notificationFor != 0 && n != Notifications().notificationFor) return;
  Notifications().handlingNotifications = true;
  Notifications().notificationPending = false;
  Started().notificationProc();
  Notifications().handlingNotifications = false;
}

