/*
 * Keeps resource messages in one mailbox per process and a single pending notification, both in
 * the current language state. Posting and requesting only record; the routines set through the two
 * Set...Proc functions run later, when a process calls the hand-over functions for itself.
 */
#include "language/core/ProcessNotifications.h"

#include <algorithm>
#include <vector>

#include "language/core/LanguageCoreState.h"
#include "toolbox/dialogs/ResourceListeners.h"
#include "toolbox/system/ProcessTable.h"

namespace {
ProcessNotificationState& Notifications() { return CurrentLanguageCoreState().notifications; }

std::vector<ProcessMailbox>& Mailboxes() { return CurrentLanguageCoreState().mailboxes; }

std::vector<ProcessMailbox>::iterator FindMailbox(int16_t processNumber) {
  return std::find_if(Mailboxes().begin(), Mailboxes().end(),
                      [processNumber](const ProcessMailbox& box) { return box.process == processNumber; });
}

LanguageStartedState& Started() { return CurrentLanguageCoreState().started; }

}  // namespace

void PostProcessResourceMessage(int16_t processNumber, const ProcessResourceMessage& message) {
  if (processNumber <= 0) return;
  auto box = FindMailbox(processNumber);
  // The mailbox is created by the first message; inserting at the end returns the new box, so box
  // is valid on both paths.
  if (box == Mailboxes().end()) box = Mailboxes().insert(box, ProcessMailbox{processNumber, {}});
  box->messages.push_back(message);
}

int32_t CountProcessResourceMessages(int16_t processNumber) {
  auto box = FindMailbox(processNumber);
  return box == Mailboxes().end() ? 0 : int32_t(box->messages.size());
}

void SetResourceMessageProc(ResourceMessageProc proc) { Started().resourceMessageProc = proc; }

void RequestLanguageNotification(int16_t processNumber) {
  // This is one slot, not a queue: a second request before the hand-over replaces the process of
  // the first.
  Notifications().notificationPending = true;
  Notifications().notificationFor = processNumber;
}

void SetLanguageNotificationProc(LanguageNotificationProc proc) { Started().notificationProc = proc; }

void SetNotificationProcess(int16_t processNumber) { Notifications().notificationProcess = processNumber; }

void DeliverMessagesOfCurrentProcess() {
  int16_t n = CurrentProcessNumber();
  if (n != 0) DeliverResourceMessages();
  // Looked up after the listeners have run, because a message posted by one of them could grow the
  // vector and invalidate an earlier iterator.
  auto box = FindMailbox(n);
  if (n == 0 || box == Mailboxes().end() || !Started().resourceMessageProc) return;
  std::vector<ProcessResourceMessage> messages;
  // The messages are taken out and the box erased before the first call, so the routine may post
  // again: its message opens a new mailbox and waits for the next delivery.
  messages.swap(box->messages);
  Mailboxes().erase(box);
  for (const ProcessResourceMessage& m : messages) Started().resourceMessageProc(m);
}

void HandleNotificationsOfCurrentProcess() {
  if (Notifications().handlingNotifications || !Notifications().notificationPending || !Started().notificationProc) return;
  int16_t n = CurrentProcessNumber();
  // With process 3 designated, a request for 0 or 3 runs in process 3 only; other processes return
  // here and leave it pending.
  if (Notifications().notificationProcess != 0 && n != Notifications().notificationProcess) return;
  if (Notifications().notificationFor != 0 && n != Notifications().notificationFor) return;
  Notifications().handlingNotifications = true;
  // Cleared before the call, so a request made by the routine itself stays pending for the next
  // wait.
  Notifications().notificationPending = false;
  Started().notificationProc();
  Notifications().handlingNotifications = false;
}

