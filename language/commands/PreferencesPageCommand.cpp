#include "language/commands/PreferencesPageCommand.h"

#include <string>

#include "language/commands/CommandSupport.h"
#include "language/core/ApplicationServices.h"
#include "language/core/CommandDispatch.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/ServiceHook.h"

namespace {

constexpr int16_t kCmdOpenPreferencesPage = 903;
constexpr TbTypeCode kPageType = TbFourCC("GPFP");
constexpr int16_t kRefusedList = 90, kRefusedText = 108;
constexpr int16_t kFirstPage = 1;

// The page whose 'GPFP' resource holds the name (a length-prefixed text after its 16-bit page number).
int16_t PageNamed(const std::string& name) {
  const int16_t count = TbCountResources(kPageType);
  for (int16_t i = 1; i <= count; ++i) {
    TbHandle page = TbGetIndResource(kPageType, i);
    if (!page || !*page) continue;
    const int32_t size = TbGetHandleSize(page);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(*page);
    if (size < 3 || 3 + bytes[2] > size) continue;
    if (std::string(reinterpret_cast<const char*>(bytes + 3), bytes[2]) != name) continue;
    // Kept as the resource files keep numbers, high byte first (no byte-order template converts it).
    return int16_t(uint16_t(bytes[0]) << 8 | bytes[1]);
  }
  return kFirstPage;
}

// 903: the last component of the path, unless the path itself begins with "/".
void CmdOpenPreferencesPage(CommandCall& call) {
  SetOK(false);
  const ApplicationServices& app = Installed<ApplicationServices>();
  if (!app.hasDesignAccess || !app.hasDesignAccess()) {
    unsigned char message[256] = {0};
    GetIndexedString(message, kRefusedList, kRefusedText);
    if (message[0] != 0) ShowAttentionAlert(message);
    return;
  }
  unsigned char text[256] = {0};
  GetParamText(call, 1, text);
  std::string path(reinterpret_cast<const char*>(text + 1), text[0]);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash != 0) path = path.substr(slash + 1);
  const int16_t page = PageNamed(path);
  SetOK(app.showPreferencesPage && app.showPreferencesPage(page));
}

}  // namespace

void RegisterPreferencesPageCommand() { RegisterCommandRoutine(kCmdOpenPreferencesPage, CmdOpenPreferencesPage); }
