// The page names are made from a format of the program's texts: only a format with exactly one
// number conversion (and no other) is used, since it is outside text that a printf would otherwise
// follow.
#include "app/shell/CommandHelpPages.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/shell/ApplicationFolders.h"
#include "app/shell/HelpFiles.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int16_t kWebBaseResource = kDocumentationWebId, kFolderBaseResource = kDocumentationFolderId,
                  kUseWebResource = kDocumentationFromWebId;
constexpr int32_t kNotInSettings = -1;
constexpr int16_t kHelpPagesList = 875, kWebBaseItem = 1, kFolderBaseItem = 2, kCommandFormatItem = 3;
constexpr const char* kDefaultFormats[] = {"CMF/CMF%05d.HTM", "V6U/V6U%05d.HTM"};

std::string Text(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

std::string ListText(int16_t item) {
  unsigned char pascal[256] = {0};
  TbGetIndString(pascal, kHelpPagesList, item);
  return Text(pascal);
}

// The length-prefixed string of the resource (the settings file's, else the program's), else the
// item of the list, else empty.
std::string Setting(int16_t resource, int16_t item) {
  unsigned char kept[256] = {0};
  ReadResourcePString(kDocumentationType, resource, kept);
  if (kept[0] > 0) return Text(kept);
  if (TbHandle h = TbGetResource(kDocumentationType, resource)) {
    const int32_t size = TbGetHandleSize(h);
    const auto* bytes = reinterpret_cast<const unsigned char*>(*h);
    std::string text;
    if (size > 0 && bytes[0] < size) text = Text(bytes);
    TbReleaseResource(h);
    if (!text.empty()) return text;
  }
  return ListText(item);
}

bool UsesWeb() {
  if (const int32_t kept = ReadResourceLong(kDocumentationType, kUseWebResource, kNotInSettings); kept != kNotInSettings)
    return kept != 0;
  TbHandle h = TbGetResource(kDocumentationType, kUseWebResource);
  if (!h) return false;
  int32_t value = 0;
  if (TbGetHandleSize(h) >= 4) std::memcpy(&value, *h, 4);
  TbReleaseResource(h);
  return value != 0;
}

// One "%d" (with flags and width, "%05d") and no other conversion.
bool OneNumberFormat(const std::string& format) {
  int conversions = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < format.size() && (format[j] == '0' || format[j] == '-' || (format[j] >= '1' && format[j] <= '9'))) ++j;
    if (j >= format.size() || format[j] != 'd' || j - i > 4) return false;
    ++conversions;
    i = j;
  }
  return conversions == 1;
}

}  // namespace

std::string GetHelpWebBase() {
  std::string base = Setting(kWebBaseResource, kWebBaseItem);
  if (base.empty()) base = kDefaultHelpWebBase;
  if (base.back() != '/') base += '/';
  return base;
}

std::string GetHelpFolderBase() {
  std::string base = Setting(kFolderBaseResource, kFolderBaseItem);
  if (base.empty()) return kDefaultHelpFolderBase;
  for (char& c : base)
    if (c == ':' || c == '\\') c = '/';
  if (base.front() == '/') base.insert(0, ".");
  if (base.back() != '/') base += '/';
  return base;
}

bool HelpPagesFromWeb() { return UsesWeb(); }

std::string CommandHelpPageName(int32_t number, int16_t kind) {
  const int16_t which = kind == 1 ? 1 : 0;
  std::string format = ListText(int16_t(kCommandFormatItem + which));
  if (!OneNumberFormat(format)) format = kDefaultFormats[which];
  char name[300];
  std::snprintf(name, sizeof name, format.c_str(), int(number));
  return name;
}

bool OpenCommandHelp(int32_t number, int16_t kind) {
  const std::string page = CommandHelpPageName(number, kind);
  if (UsesWeb()) return OpenURLInBrowser(GetHelpWebBase() + page);
  std::string base = GetHelpFolderBase();
  if (base.empty()) return false;
  if (base.front() == '.') base = GetApplicationFolderPath(kApplicationProgramFolder, 0) + base;
  const std::string path = base + page;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  return OpenURLInBrowser(MakeHelpURL(std::filesystem::weakly_canonical(path, error).string(), 0));
}
