// VSystrayNotify: the program's short notices (the language's notification command, the lost
// connection's "Reconnection"), shown here as desktop notifications (HostDesktopNotifications)
// where the original showed a balloon over a notification-area icon. Shown and hidden keep their
// meaning: with auto-hide a notice counts as gone once its time-out has passed, and the service
// takes it off the desktop then. Without a notification service nothing shows, silently.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/values/VObject.h"

constexpr int32_t kTrayBalloonTitleLength = 63;
constexpr int32_t kTrayBalloonTextLength = 255;
constexpr int32_t kTrayDefaultTimeout = 10000;  // milliseconds

class VSystrayNotify : public VObject {
 public:
  VSystrayNotify() = default;
  ~VSystrayNotify() override;
  VSystrayNotify(const VSystrayNotify&) = delete;
  VSystrayNotify& operator=(const VSystrayNotify&) = delete;

  void Show();
  void ShowIfHidden();
  void Hide();
  void HideIfShown();
  // Off: a shown notice stays until hidden; on: it goes at its time-out.
  void SetAutoHide(bool on);
  // Kept for the next Show; a shown notice is replaced by one with the new texts.
  void SetBalloon(const std::u16string& title, const std::u16string& text);
  bool IsShown() const;

  int32_t timeout = kTrayDefaultTimeout;  // milliseconds; the callers write it before showing

 private:
  void Post();

  std::u16string fTitle;
  std::u16string fText;
  bool fShown = false;
  bool fAutoHide = false;
  uint32_t fNotice = 0;         // the service's id of the notice shown, 0 when it showed none
  uint64_t fHideAt = 0;         // with auto-hide, when the notice counts as gone (host nanoseconds)
};

// The program's one notifier, made at its first use with auto-hide on.
VSystrayNotify& ProgramTrayNotifier();
// A notice through the program's notifier: its texts (taking a shown notice's place), then shown for
// `milliseconds` when it was hidden.
void ShowProgramNotice(const std::u16string& title, const std::u16string& text, int32_t milliseconds);
