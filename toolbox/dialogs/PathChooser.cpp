/*
 * Turns a file request into an absolute path, by the file browser on a desktop and by a typed path
 * elsewhere. The Choose functions only pick between the two. The typed route runs through
 * AskForPath, which converts the texts to Mac Roman, shows the request dialog and resolves what
 * comes back; the open and folder variants then check that the result exists. The answer is reset
 * at the start of each typed request, and its path counts only when the result is 0.
 */
#include "toolbox/dialogs/PathChooser.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "toolbox/dialogs/FileBrowserDialog.h"
#include "toolbox/dialogs/RequestDialog.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

std::string NativeOfDialogText(const unsigned char* text) {
  VText converted;
  converted.FromPString(text, kCharSetMac);
  // UTF-8 takes at most four bytes a character, plus the closing zero: a text of 3 characters gets
  // 13 bytes.
  std::vector<char> bytes(size_t(converted.GetLength()) * 4 + 1);
  converted.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  return bytes.data();
}

// A path longer than the field holds is not offered cut, which would name another file.
bool DialogTextOfNative(const std::string& native, unsigned char* text) {
  VText converted;
  converted.FromCString(native.c_str(), kCharSetUtf8);
  // Tested before anything is written, which is what leaves text untouched on failure.
  if (converted.GetLength() > 255) return false;
  converted.ToPString(text, 255, kCharSetMac);
  return true;
}

namespace {

constexpr TbOSErr kFileNotFound = -43;

std::string OfferedPath(const FileDialogRequest& request) {
  if (request.initialFolder.empty()) return request.proposedName;
  // "/docs" and "a.txt" give "/docs/a.txt"; a proposed name that is itself absolute replaces the
  // folder, as the library's operator / does.
  return (std::filesystem::path(request.initialFolder) / request.proposedName).string();
}

// The request dialog: 0 and the absolute path typed, or the cancel's answer.
TbOSErr AskForPath(const FileDialogRequest& request, const char* defaultPrompt, const char* acceptTitle,
                   FileDialogAnswer* answer) {
  *answer = FileDialogAnswer{};
  unsigned char prompt[256];
  unsigned char text[256] = {0};
  // A prompt too long for 255 characters is left empty, and so is an overlong path below; the
  // request is still shown.
  if (!DialogTextOfNative(request.prompt.empty() ? defaultPrompt : request.prompt, prompt)) prompt[0] = 0;
  if (!DialogTextOfNative(OfferedPath(request), text)) text[0] = 0;
  unsigned char accept[256];
  // The result needs no check: the titles passed in are the short literals of the three callers
  // below.
  DialogTextOfNative(acceptTitle, accept);
  bool shown = false;
  bool extraChosen = false;
  if (request.extraButton.empty()) {
    shown = ShowRequestDialog(prompt, text, accept, nullptr);
  } else {
    unsigned char extra[256];
    if (!DialogTextOfNative(request.extraButton, extra)) extra[0] = 0;
    shown = ShowRequestDialogWithButton(prompt, text, accept, nullptr, extra, &extraChosen);
  }
  // The extra button ends the request without a path: the caller asks for what it stands for.
  answer->extraChosen = shown && extraChosen;
  // The extra button gives the same code as a cancel, so a caller that offers one must look at
  // extraChosen to tell them apart.
  if (!shown || extraChosen) return kFileDialogCancelled;
  std::string path = NativeOfDialogText(text);
  // Joined to the initial folder, an empty text would name the folder itself.
  if (path.empty()) return kFileDialogCancelled;
  std::filesystem::path chosen(path);
  // Without an initial folder, a relative path is resolved by absolute() against the process's
  // current directory.
  if (chosen.is_relative() && !request.initialFolder.empty()) chosen = std::filesystem::path(request.initialFolder) / chosen;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
  if (error) return kFileDialogCancelled;
  // Not normalised: ".." after a link names what the system says it names.
  answer->path = absolute.string();
  return 0;
}

}  // namespace

// No check for existence: the path may name a new file or one already there.
TbOSErr RequestPathToSave(const FileDialogRequest& request, FileDialogAnswer* answer) {
  return AskForPath(request, "Save the file as:", "Save", answer);
}

TbOSErr RequestPathToOpen(const FileDialogRequest& request, FileDialogAnswer* answer) {
  if (TbOSErr err = AskForPath(request, "Open the file:", "Open", answer)) return err;
  std::error_code error;
  // With the error_code form a missing or unreadable path yields false instead of throwing; links
  // are followed.
  if (!std::filesystem::is_regular_file(answer->path, error)) {
    answer->path.clear();
    return kFileNotFound;
  }
  return 0;
}

TbOSErr RequestFolderPath(const FileDialogRequest& request, FileDialogAnswer* answer) {
  if (TbOSErr err = AskForPath(request, "Choose a folder:", "Choose", answer)) return err;
  std::error_code error;
  if (!std::filesystem::is_directory(answer->path, error)) {
    answer->path.clear();
    return kFileNotFound;
  }
  // "/tmp" becomes "/tmp/", while "/" stays as it is. back() needs a non-empty path, which the
  // directory test has just ensured.
  if (answer->path.back() != '/') answer->path += '/';
  return 0;
}

// The browser's code and answer are passed on unchanged; the same holds for the two functions
// below.
TbOSErr ChoosePathToSave(const FileDialogRequest& request, FileDialogAnswer* answer) {
  if (FileBrowserOnDesktop()) return BrowseForFile(FileBrowserKind::kSave, request, answer);
  return RequestPathToSave(request, answer);
}

TbOSErr ChoosePathToOpen(const FileDialogRequest& request, FileDialogAnswer* answer) {
  if (FileBrowserOnDesktop()) return BrowseForFile(FileBrowserKind::kOpen, request, answer);
  return RequestPathToOpen(request, answer);
}

TbOSErr ChooseFolderPath(const FileDialogRequest& request, FileDialogAnswer* answer) {
  if (FileBrowserOnDesktop()) return BrowseForFile(FileBrowserKind::kFolder, request, answer);
  return RequestFolderPath(request, answer);
}
