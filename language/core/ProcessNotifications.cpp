#include "language/core/ProcessNotifications.h"

#include <map>
#include <vector>

#include "toolbox/system/ProcessTable.h"

namespace {

std::map<int16_t, std::vector<ProcessResourceMessage>>& Mailboxes() {
  static std::map<int16_t, std::vector<ProcessResourceMessage>> boxes;
  return boxes;
}

ResourceMessageProc gResourceMessageProc = nullptr;
LanguageNotificationProc gNotificationProc = nullptr;
int16_t gNotificationProcess = 0;
bool gNotificationPending = false;
int16_t gNotificationFor = 0;
bool gHandlingNotifications = false;

}  // namespace

void PostProcessResourceMessage(int16_t processNumber, const ProcessResourceMessage& message) {
  if (processNumber > 0) Mailboxes()[processNumber].push_back(message);
}

int32_t CountProcessResourceMessages(int16_t processNumber) {
  auto it = Mailboxes().find(processNumber);
  return it == Mailboxes().end() ? 0 : int32_t(it->second.size());
}

void SetResourceMessageProc(ResourceMessageProc proc) { gResourceMessageProc = proc; }

void RequestLanguageNotification(int16_t processNumber) {
  gNotificationPending = true;
  gNotificationFor = processNumber;
}

void SetLanguageNotificationProc(LanguageNotificationProc proc) { gNotificationProc = proc; }

void SetNotificationProcess(int16_t processNumber) { gNotificationProcess = processNumber; }

void DeliverMessagesOfCurrentProcess() {
  int16_t n = CurrentProcessNumber();
  auto it = Mailboxes().find(n);
  if (n == 0 || it == Mailboxes().end() || !gResourceMessageProc) return;
  std::vector<ProcessResourceMessage> messages;
  messages.swap(it->second);
  Mailboxes().erase(it);
  for (const ProcessResourceMessage& m : messages) gResourceMessageProc(m);
}

void HandleNotificationsOfCurrentProcess() {
  if (gHandlingNotifications || !gNotificationPending || !gNotificationProc) return;
  int16_t n = CurrentProcessNumber();
  if (gNotificationProcess != 0 && n != gNotificationProcess) return;
  if (gNotificationFor != 0 && n != gNotificationFor) return;
  gHandlingNotifications = true;
  gNotificationPending = false;
  gNotificationProc();
  gHandlingNotifications = false;
}

