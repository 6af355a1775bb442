// The texts are cut to what the balloon held (63 and 255 characters) so that a notice shows the same
// on every desktop; the program's name is the notice's application name.
#include "toolbox/system/VSystrayNotify.h"

#include <algorithm>
#include <limits>

#include "platform/host/HostClock.h"
#include "platform/host/HostDesktopNotifications.h"
#include "platform/host/HostProgramFolder.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/system/SystemState.h"

namespace {

std::string ProgramName() {
  const std::string file = HostGetProgramFile();
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

std::string Cut(const std::u16string& text, int32_t length) {
  std::u16string cut = text.substr(0, size_t(length));
  // A cut inside a surrogate pair would leave half a character.
  if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF) cut.pop_back();
  return TbUtf16ToUtf8(cut);
}

}  // namespace

VSystrayNotify::~VSystrayNotify() { HideIfShown(); }

bool VSystrayNotify::IsShown() const { return fShown && !(fAutoHide && HostNanoseconds() >= fHideAt); }

void VSystrayNotify::Post() {
  const int32_t milliseconds = std::max(timeout, 0);
  fNotice = HostShowDesktopNotification(ProgramName(), Cut(fTitle, kTrayBalloonTitleLength),
                                        Cut(fText, kTrayBalloonTextLength), fAutoHide ? milliseconds : 0, fNotice);
  fHideAt = HostNanoseconds() + uint64_t(milliseconds) * 1000000u;
}

void VSystrayNotify::Show() {
  if (IsShown()) return;
  if (fShown) Hide();  // its time passed: the service took it away, or is told to now
  Post();
  fShown = true;
}

void VSystrayNotify::ShowIfHidden() {
  if (!IsShown()) Show();
}

void VSystrayNotify::Hide() {
  HostCloseDesktopNotification(fNotice);
  fNotice = 0;
  fShown = false;
}

void VSystrayNotify::HideIfShown() {
  if (fShown) Hide();
}

void VSystrayNotify::SetAutoHide(bool on) { fAutoHide = on; }

void VSystrayNotify::SetBalloon(const std::u16string& title, const std::u16string& text) {
  fTitle = title;
  fText = text;
  if (IsShown()) Post();
}

VSystrayNotify& ProgramTrayNotifier() {
  std::unique_ptr<VSystrayNotify>& notifier = CurrentSystemState().tables.trayNotifier;
  if (!notifier) {
    notifier = std::make_unique<VSystrayNotify>();
    notifier->SetAutoHide(true);
  }
  return *notifier;
}

void ShowProgramNotice(const std::u16string& title, const std::u16string& text, int32_t milliseconds) {
  VSystrayNotify& notifier = ProgramTrayNotifier();
  notifier.SetBalloon(title, text);
  notifier.timeout = milliseconds;
  notifier.ShowIfHidden();
}
