// SystemFileDialogs: the settings become the dialogs' request; what the user chose comes back as the
// toolbox's files. The extra button ends a dialog as cancelled: the caller reads the settings' flag.
#include "toolbox/system/SystemFileDialogs.h"

#include <strings.h>

#include <memory>
#include <string>
#include <type_traits>

#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFileFilter.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int32_t kLongestExtension = 4;
constexpr TbTypeCode kAnyType = TbFourCC("????");

std::string Utf8(const VString& text) {
  std::string out(size_t(text.GetLength()) * 4 + 4, '\0');
  out.resize(size_t(text.ToBuffer(out.data(), int32_t(out.size()), kCharSetUtf8)));
  return out;
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension of the path's name without its dot; empty when the name has none.
std::string ExtensionOf(const std::string& path) {
  const std::string name = NameOf(path);
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         strcasecmp(text.c_str() + text.size() - ending.size(), ending.c_str()) == 0;
}

// A shortcut chosen in the dialog stands for its target.
std::string Resolved(const std::string& path, const VFileDialogFilter& settings) {
  if (settings.GetNoShortcutResolution()) return path;
  const std::string name = NameOf(path);
  if (name.size() <= 4 || !EndsWithNoCase(name, ".LNK")) return path;
  VFile link(path.c_str(), kCharSetUtf8, 0, 0, kFileKeepsExtension);
  std::unique_ptr<VPath> target(link.ResolveShortcut());
  if (!target) return path;
  const std::string resolved = target->GetNativePath();
  return resolved.empty() ? path : resolved;
}

// The map's type of the chosen name's extension; one of up to four characters that the map lacks is
// registered, so that the file keeps a type of its own.
TbTypeCode TypeOfChosenName(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  if (extension.empty() || !gVSystem) return 0;
  VText name;
  name.FromCString(NameOf(path).c_str(), kCharSetUtf8);
  const TbTypeCode code = VSystem::GetExtensionOfName(name);
  if (code == 0) return 0;
  const TbTypeCode type = gVSystem->GetTypeForExtension(code);
  if (type != 0 || extension.size() > size_t(kLongestExtension)) return type;
  return gVSystem->NewFileTypeForExtension(code);
}

// The extension of the filter's first type in the map, without its dot; empty when none.
std::string FirstTypeExtension(const VFileDialogFilter& settings, int16_t number) {
  const std::string patterns = settings.GetPatterns(number, false);
  if (patterns == "*.*" || patterns.size() < 3) return {};
  return patterns.substr(2);
}

// What the dialog answered, kept in the settings; whether a path was chosen. The extra button ends
// the dialog as cancelled.
bool Chosen(TbOSErr result, const FileDialogAnswer& answer, VFileDialogFilter& settings) {
  settings.SetDialogError(answer.extraChosen ? kFileDialogCancelled : result);
  if (answer.extraChosen) {
    settings.SetExtraButtonPressed(true);
    return false;
  }
  if (result != 0 || answer.path.empty()) return false;
  if (answer.chosenFilter > 0) settings.SetChosenFilter(answer.chosenFilter);
  return true;
}

TbTypeCode ExtensionCode(const std::string& extension) {
  if (extension == "*") return kAnyType;
  TbTypeCode code = 0;
  for (size_t i = 0; i < 4; ++i) code = code << 8 | TbTypeCode(i < extension.size() ? uint8_t(extension[i]) : 0);
  return code;
}

template <class Settings>
std::unique_ptr<Settings> SettingsOf(const std::vector<FileDialogChoice>& choices, const std::string& title,
                                     TbWindowPtr owner) {
  VArrayString names;
  VArrayLong codes;
  for (const FileDialogChoice& choice : choices) {
    VText name;
    name.FromCString(choice.name.c_str(), kCharSetUtf8);
    names.AppendString(name, false);
    codes.AppendLong(int32_t(ExtensionCode(choice.extension)), false);
  }
  std::unique_ptr<Settings> settings;
  if constexpr (std::is_same_v<Settings, VPutFileDialogFilter>) {
    settings = std::make_unique<Settings>(names, codes, kFilterCodesAreExtensions, 0);
  } else {
    settings = std::make_unique<Settings>(names, codes, kFilterCodesAreExtensions);
  }
  VText text;
  text.FromCString(title.c_str(), kCharSetUtf8);
  settings->SetTitle(text);
  settings->SetOwnerWindow(owner);
  return settings;
}

// The settings of a request: one filter per request filter, of the map's types of its extensions
// (registered for the settings' life when lacking), of every file, or of its type when it names
// no extension.
template <class Base>
class RequestSettings : public Base {
 public:
  explicit RequestSettings(const FileDialogRequest& request) {
    // A folder dialog lists no files, and its settings keep no types to take back out of the map.
    if constexpr (!std::is_same_v<Base, VGetFolderDialogFilter>)
      for (const FileDialogFilter& from : request.filters) TakeFilter(from);
    this->SetDefaultFilter(request.defaultFilter);
    VText text;
    text.FromCString(request.proposedName.c_str(), kCharSetUtf8);
    this->SetDefaultName(text);
    text.FromCString(request.prompt.c_str(), kCharSetUtf8);
    this->SetTitle(text);
    this->SetOwnerWindow(request.parent);
    this->SetMultipleChoice(request.severalFiles);
    this->SetNoShortcutResolution(request.keepShortcuts);
    if (!request.extraButton.empty()) {
      text.FromCString(request.extraButton.c_str(), kCharSetUtf8);
      this->SetExtraButtonTitles(&text, nullptr);
    }
    if (!request.initialFolder.empty()) {
      std::string folder = request.initialFolder;
      if (folder.back() != '/') folder += '/';
      fStart = std::make_unique<VFolder>(folder.c_str(), kCharSetUtf8);
      this->SetInitialFolder(fStart.get());
    }
  }

 private:
  void TakeFilter(const FileDialogFilter& from) {
    const std::string name = !from.description.empty() ? from.description
                             : from.allFiles          ? std::string("*")
                                                      : from.extension;
    VText text;
    text.FromCString(name.c_str(), kCharSetUtf8);
    auto* filter = new VFileFilter(text, 0, 0);
    if (from.allFiles) {
      filter->SetMainType(kAnyType);
      filter->AppendType(kAnyType, 0);
    } else if (!from.extension.empty()) {
      std::vector<std::string> extensions{from.extension};
      extensions.insert(extensions.end(), from.moreExtensions.begin(), from.moreExtensions.end());
      for (const std::string& extension : extensions) {
        const TbTypeCode type = this->TypeForCode(ExtensionCode(extension), kFilterCodesAreExtensions);
        if (type == 0) continue;
        if (filter->CountTypes() == 0) filter->SetMainType(type);
        filter->AppendType(type, 0);
      }
    } else if (from.type != 0) {
      const TbTypeCode type = this->TypeForCode(from.type, kFilterCodesAreTypes);
      filter->SetMainType(type);
      if (type != 0) filter->AppendType(type, 0);
    }
    this->AppendFilter(filter);
  }

  std::unique_ptr<VFolder> fStart;
};

// What a dialog over the settings answered, in the request's form; with several files chosen, those
// after the first.
TbOSErr AnswerOf(const VFileDialogFilter& settings, const VPath* chosen, FileDialogAnswer* answer,
                 const std::vector<std::unique_ptr<VFile>>* files = nullptr) {
  *answer = FileDialogAnswer{};
  answer->extraChosen = settings.GetExtraButtonPressed();
  answer->chosenFilter = settings.GetChosenFilter();
  if (!chosen) return settings.GetDialogError() != 0 ? settings.GetDialogError() : kFileDialogCancelled;
  answer->path = chosen->GetNativePath();
  if (files)
    for (size_t i = 1; i < files->size(); ++i) answer->morePaths.push_back((*files)[i]->GetNativePath());
  return answer->path.empty() ? kFileDialogCancelled : 0;
}

}  // namespace

TbOSErr VSystem::SelectFileToOpen(const FileDialogRequest& request, FileDialogAnswer* answer) {
  RequestSettings<VGetFileDialogFilter> settings(request);
  std::vector<std::unique_ptr<VFile>> files;
  std::unique_ptr<VFile> file(ShowOpenFileDialog(settings, &files));
  return AnswerOf(settings, file.get(), answer, &files);
}

TbOSErr VSystem::SelectFileToSave(const FileDialogRequest& request, FileDialogAnswer* answer) {
  RequestSettings<VPutFileDialogFilter> settings(request);
  VText name;
  name.FromCString(request.proposedName.c_str(), kCharSetUtf8);
  std::unique_ptr<VFile> file(ShowSaveFileDialog(name, settings));
  return AnswerOf(settings, file.get(), answer);
}

TbOSErr VSystem::SelectFolder(const FileDialogRequest& request, FileDialogAnswer* answer) {
  RequestSettings<VGetFolderDialogFilter> settings(request);
  std::unique_ptr<VFolder> folder(ShowFolderDialog(settings));
  return AnswerOf(settings, folder.get(), answer);
}

std::unique_ptr<VGetFileDialogFilter> OpenSettingsOf(const std::vector<FileDialogChoice>& choices,
                                                     const std::string& title, TbWindowPtr owner) {
  return SettingsOf<VGetFileDialogFilter>(choices, title, owner);
}

std::unique_ptr<VPutFileDialogFilter> SaveSettingsOf(const std::vector<FileDialogChoice>& choices,
                                                     const std::string& title, TbWindowPtr owner) {
  return SettingsOf<VPutFileDialogFilter>(choices, title, owner);
}

std::string SaveDialogProposedName(const VString& defaultName, const VFileDialogFilter& settings) {
  std::string name = Utf8(defaultName);
  if (name.empty()) name = "*";
  const std::string extension =
      settings.GetFilter(settings.GetDefaultFilter()) ? FirstTypeExtension(settings, settings.GetDefaultFilter()) : "";
  if (extension.empty()) return name + ".*";
  if (EndsWithNoCase(name, "." + extension)) return name;
  return name + "." + extension;
}

VFile* ShowOpenFileDialog(VFileDialogFilter& settings, std::vector<std::unique_ptr<VFile>>* files) {
  FileDialogRequest request = settings.MakeRequest(true);
  FileDialogAnswer answer;
  if (!Chosen(RunOpenFileDialog(request, &answer), answer, settings)) return nullptr;
  const std::string path = Resolved(answer.path, settings);
  auto* file = new VFile(path.c_str(), kCharSetUtf8, TypeOfChosenName(path), 0, kFileKeepsExtension);
  if (files) {
    files->push_back(std::make_unique<VFile>(*file));
    // Only settings that allow several files take more than one, whatever the dialog answered.
    if (settings.GetMultipleChoice())
      for (const std::string& more : answer.morePaths) {
        const std::string chosen = Resolved(more, settings);
        files->push_back(std::make_unique<VFile>(chosen.c_str(), kCharSetUtf8, TypeOfChosenName(chosen), 0,
                                                 kFileKeepsExtension));
      }
  }
  return file;
}

VFile* ShowSaveFileDialog(const VString& defaultName, VFileDialogFilter& settings) {
  FileDialogRequest request = settings.MakeRequest(false);
  const std::string proposed = SaveDialogProposedName(defaultName, settings);
  // The dialog here proposes a name to edit, not a pattern: "*" alone is no name, ".*" no extension.
  std::string editable = proposed.rfind("*.", 0) == 0 ? std::string() : proposed;
  if (EndsWithNoCase(editable, ".*")) editable.resize(editable.size() - 2);
  request.proposedName = editable;
  FileDialogAnswer answer;
  if (!Chosen(RunSaveFileDialog(request, &answer), answer, settings)) return nullptr;
  const int16_t number = settings.GetChosenFilter() > 0 ? settings.GetChosenFilter() : settings.GetDefaultFilter();
  const VFileFilter* filter = settings.GetFilter(number);
  const TbTypeCode type = filter && filter->CountTypes() > 0 ? TbTypeCode(filter->GetTypes().GetLong(1)) : 0;
  const std::string typeExtension = FirstTypeExtension(settings, number);
  std::string path = answer.path;
  const std::string typed = ExtensionOf(path);
  // The type's own extension is given back by the type; another one typed by the user stays, as
  // does the type's in another case, since names differing in case are different files here.
  if (!typed.empty() && typed == typeExtension) {
    path.resize(path.size() - typed.size() - 1);
    return new VFile(path.c_str(), kCharSetUtf8, type, 0, 0);
  }
  if (typed.empty() && !typeExtension.empty()) return new VFile(path.c_str(), kCharSetUtf8, type, 0, 0);
  return new VFile(path.c_str(), kCharSetUtf8, type, 0, kFileKeepsExtension);
}

VFolder* ShowFolderDialog(VFileDialogFilter& settings) {
  FileDialogRequest request = settings.MakeRequest(false);
  request.filters.clear();
  FileDialogAnswer answer;
  const TbOSErr result = RunFolderDialog(request, &answer);
  settings.SetDialogError(result);
  if (answer.extraChosen) settings.SetExtraButtonPressed(true);
  if (result != 0 || answer.path.empty()) return nullptr;
  std::string path = answer.path;
  if (path.back() != '/') path += '/';
  return new VFolder(path.c_str(), kCharSetUtf8);
}
