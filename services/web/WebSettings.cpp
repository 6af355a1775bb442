#include "services/web/WebSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "language/core/StoredResources.h"
#include "services/web/WebCodes.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr char kDefaultHomePage[] =
    "<HTML>\r\n<HEAD><TITLE>Q9 web server</TITLE></HEAD>\r\n<BODY>\r\n<P>The web server of this database runs.</P>\r\n"
    "</BODY>\r\n</HTML>\r\n";

int16_t SettingId(int16_t n) { return int16_t(ProgramIsServer() ? -n : -100 - n); }
int32_t Long(TbTypeCode type, int16_t n, int32_t fallback) { return ReadResourceLong(type, SettingId(n), fallback); }

std::string PString(TbTypeCode type, int16_t n, const std::string& fallback) {
  unsigned char text[256] = {0};
  ReadResourcePString(type, SettingId(n), text);
  return text[0] ? std::string(reinterpret_cast<char*>(text + 1), text[0]) : fallback;
}

bool IsPlainName(const std::string& name) { return name.find_first_of("/:\\") == std::string::npos; }

// A plain name that is not there becomes a folder holding the default home page; a home page that
// exists is never replaced.
void CreateWebFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0) return;
  const std::string page = path + "/index.html";
  if (access(page.c_str(), F_OK) == 0) return;
  if (FILE* f = std::fopen(page.c_str(), "wx")) {
    std::fwrite(kDefaultHomePage, 1, sizeof kDefaultHomePage - 1, f);
    std::fclose(f);
  }
}

}  // namespace

std::string WebDatabaseFolder() {
  std::string folder = ServedDatabaseFolder();
  if (folder.empty()) {
    char here[4096];
    if (getcwd(here, sizeof here)) folder = here;
  }
  return folder;
}

WebSettings LoadWebSettings(bool create) {
  WebSettings s;
  s.autoStart = Long(kSettingAutoStart, 1, 0) != 0;
  s.port = uint16_t(Long(kSettingPort, 1, 80) & 0xFFFF);
  if (s.port == 0) s.port = 80;
  s.listenAddress = uint32_t(Long(kSettingListenAddress, 1, 0));
  s.folderSetting = PString(kSettingPath, 1, "WebFolder");
  s.homePage = PString(kSettingHomePage, 1, "index.html");
  s.tags = Long(kSettingTags, 1, 1) != 0;
  s.log = Long(kSettingLog, 1, 0) != 0;
  s.keepAlive = Long(kSettingKeepAlive, 1, 1) != 0;
  s.keepAliveMax = std::max<int32_t>(3, std::abs(Long(kSettingKeepAliveMax, 1, 100)));
  s.keepAliveSeconds = Long(kSettingKeepAliveTimeOut, 1, 15);
  if (s.keepAliveSeconds <= 0) s.keepAliveSeconds = 5;
  s.checkPasswords = Long(kSettingPasswords, 1, 0) != 0;
  s.requireUser = Long(kSettingPasswords, 2, 0) != 0;
  s.defaultUser = int16_t(Long(kSettingDefaultUser, 1, 1));
  s.removeSlash = Long(kSettingRemoveSlash, 1, 0) != 0;
  s.processMaximum = std::clamp<int32_t>(Long(kSettingProcesses, 3, 100), 10, 32000);
  s.idleMaximum = std::min(Long(kSettingProcesses, 2, 10), s.processMaximum);
  s.idleMinimum = std::min(Long(kSettingProcesses, 1, 0), s.processMaximum);
  s.largestRequest = std::max<int32_t>(0, Long(kSettingLargestRequest, 1, 2147483647));
  s.extendedAsIs = Long(kSettingExtendedChars, 1, 0) != 0;
  s.pageCacheOn = Long(kSettingPageCacheOn, 1, 0) != 0;
  const std::string database = ServedDatabaseFolder();
  if (const size_t slash = database.rfind('/'); slash != std::string::npos) s.databaseName = database.substr(slash + 1);
  s.pageCacheSize = std::max<int32_t>(0, Long(kSettingPageCacheSize, 1, 524288));
  s.contextless = Long(kSettingContextless, 1, 1) != 0;
  s.baseUrl = Long(kSettingBaseUrl, 1, 1) != 0;
  s.contextTimeOut = Long(kSettingTimeOut, 1, 18000);
  if (s.contextTimeOut <= 0) s.contextTimeOut = kNoTimeOut;
  s.secure = Long(kSettingSecure, 1, 1) != 0;
  s.securePort = uint16_t(Long(kSettingSecurePort, 1, 443) & 0xFFFF);
  if (s.securePort == 0) s.securePort = 443;
  s.priority = std::clamp<int32_t>(Long(kSettingPriority, 1, 4), 1, kMostWebSlice);

  std::string path = s.folderSetting;
  if (path.empty() || path == "/") path = WebDatabaseFolder();
  else if (path[0] != '/') path = WebDatabaseFolder() + "/" + path;
  std::string real = RealPathOf(path);
  if (real.empty() && create && IsPlainName(s.folderSetting)) {
    CreateWebFolder(path);
    real = RealPathOf(path);
  }
  struct stat st{};
  s.folder = !real.empty() && stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? real : std::string();
  return s;
}
