#include "design/toolkit/ToolkitWindow.h"

#include "design/toolkit/DesignToolkitState.h"

#include "design/toolkit/ToolkitNotices.h"
#include "language/commands/ToolkitCommandServices.h"
#include "toolbox/dialogs/UnicodeDebugDial.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int16_t kToolkitWindowType = 5;
constexpr int16_t kModalKind = 1;
constexpr int16_t kLastPage = 8;
constexpr char kPageButton[] = "bat_bEditor";
// Notices come with the replies of the server, which an idle client asks every few seconds; a
// second's delay to show them costs next to nothing.
constexpr int32_t kNoticeCheckTicks = 60;


}  // namespace

ToolKitWindow::ToolKitWindow(const char* formName, const char* title) : VDialQ9(nullptr, formName, true) {
  SetWindowType(kToolkitWindowType, true, true, true);
  SetTitle(title);
}

bool ToolKitWindow::AfterOpen() {
  SetTimer(kNoticeCheckTicks, 0);
  return true;
}

void ToolKitWindow::TimerFired(int16_t) {
  ApplyToolkitNotices([this](uint8_t subject) { ApplyChangeNotice(subject); });
}

bool ToolKitWindow::HandlePageButton(const std::string& name) {
  const std::string prefix = kPageButton;
  if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return false;
  const int16_t page = int16_t(name.back() - '0');
  if (page < 1 || page > kLastPage) return false;
  if (page == GetPageNumber()) return true;
  fNextPage = page;
  Cancel();
  return true;
}

int16_t OpenToolkit(int16_t page) {
  // Alt and Ctrl held open the code-page diagnostics tool in place of the toolkit.
  if (VSystem::IsAltKeyDown() && VSystem::IsControlKeyDown()) {
    OpenUnicodeDebugDial();
    return kToolkitClosed;
  }
  if (page == 0) page = TheDesignToolkitState().pageUsedLast != 0 ? TheDesignToolkitState().pageUsedLast : kToolkitUsersPage;
  std::unique_ptr<ToolKitWindow> window = NewToolkitPage(page);
  if (!window || !window->GetContext()) return kNoToolkit;
  TheDesignToolkitState().pageUsedLast = page;
  window->Open(0, kModalKind);
  return window->NextPage();
}
