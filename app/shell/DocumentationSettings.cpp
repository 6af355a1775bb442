/*
 * Moves the settings of the command help pages between their resources and the rows of the dialog.
 * Loading puts the same values into the dialog variables and into a DocumentationShown; saving
 * compares the variables with that copy and writes those that differ, so the struct filled at
 * loading must come back unchanged. The browse button alters the folder variable alone, which is
 * stored on saving like a typed path.
 */
#include "app/shell/DocumentationSettings.h"

#include <cstring>
#include <filesystem>

#include "app/shell/ApplicationFolders.h"
#include "app/shell/CommandHelpPages.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/streams/FileDialogs.h"

namespace {

constexpr size_t kLongestPath = 255;

std::string StoredText(int16_t id) {
  // Starts zeroed, so a read that puts nothing in it gives an empty text, which
  // LoadDocumentationRows takes as not set.
  unsigned char text[256] = {0};
  ReadResourcePString(kDocumentationType, id, text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

int16_t WriteText(int16_t id, const std::string& text) {
  unsigned char pascal[256] = {0};
  // A length byte can tell at most 255, so a longer text is cut.
  pascal[0] = uint8_t(std::min(text.size(), kLongestPath));
  std::memcpy(pascal + 1, text.data(), pascal[0]);
  return WriteResourcePString(kDocumentationType, id, pascal);
}

}  // namespace

std::string KeptDocumentationFolder(const std::string& chosen, const std::string& programFolder) {
  std::string path = std::filesystem::path(chosen).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string base = std::filesystem::path(programFolder).lexically_normal().string();
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // The character after the base must be a slash, or a sibling would match. With the base
  // "/Apps/Prog", "/Apps/Prog/Help" becomes "./Help", the folder itself becomes ".", and
  // "/Apps/Program2" stays as it is.
  if (!base.empty() && path.compare(0, base.size(), base) == 0 && (path.size() == base.size() || path[base.size()] == '/'))
    path = "." + path.substr(base.size());
  return path.size() > kLongestPath ? std::string() : path;
}

void LoadDocumentationRows(DialogContext* c, DocumentationShown* shown) {
  // What is in force: the settings file's, else the program's.
  shown->url = GetHelpWebBase();
  shown->folder = StoredText(kDocumentationFolderId);
  if (shown->folder.empty()) shown->folder = GetHelpFolderBase();
  shown->web = HelpPagesFromWeb();
  SetDialogVariableString(c, "vHTMLDocURL", shown->url);
  SetDialogVariableString(c, "vHTMLDocFolder", shown->folder);
  SetDialogVariableLong(c, "hUseRemoteHTMLDoc", shown->web);
  SetDialogVariableLong(c, "hUseLocalHTMLDoc", !shown->web);
}

void DocumentationRowEvent(DialogContext* c, const std::string& object) {
  if (object != "bBrowseHTMLDocFolder") return;
  FileDialogRequest request;
  request.initialFolder = GetApplicationFolderPath(kApplicationProgramFolder, 0);
  FileDialogAnswer answer;
  if (RunFolderDialog(request, &answer) != 0 || answer.path.empty()) return;
  SetDialogVariableString(c, "vHTMLDocFolder", KeptDocumentationFolder(answer.path, request.initialFolder));
}

int16_t SaveDocumentationRows(DialogContext* c, const DocumentationShown& shown) {
  int16_t error = 0;
  // Keeps the first error and lets the later writes go on, so one failed setting does not hold
  // back the others.
  auto keep = [&error](int16_t e) {
    if (error == 0) error = e;
  };
  const std::string url = DialogVariableString(c, "vHTMLDocURL");
  const std::string folder = DialogVariableString(c, "vHTMLDocFolder");
  const bool web = GetDialogVariableLong(c, "hUseRemoteHTMLDoc") != 0;
  if (url != shown.url) keep(WriteText(kDocumentationWebId, url));
  if (folder != shown.folder) keep(WriteText(kDocumentationFolderId, folder));
  if (web != shown.web) keep(WriteResourceLong(kDocumentationType, kDocumentationFromWebId, web ? 1 : 0));
  return error;
}
