#include "app/shell/CharacterMapDialog.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/shell/AppShellState.h"
#include "platform/porting/TbAfpInfo.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbOpenFiles.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/ErrorMessages.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/VString.h"

namespace {

constexpr int kCodes = 256;
constexpr int16_t kSavePromptList = 71, kSavePrompt = 15;
constexpr int16_t kLoadFailed = 33, kSaveFailed = 35;
constexpr TbTypeCode kCharacterMapCreator = TbFourCC("Q9Q9");

// The texts of each kind in list 1031: the window's title, "filter_gb" and "filter_tab".
struct KindTexts {
  const char* form;
  int16_t title, group, tab;
};
constexpr KindTexts kIncomingTexts{"InputASCIIMap", 10, 12, 13};
constexpr KindTexts kOutgoingTexts{"ExportASCIIMap", 9, 11, 13};

CharacterMapState& CharacterMap() { return CurrentAppShellState().characterMap; }

bool Is(const unsigned char* name, const char* what) {
  return name[0] == std::strlen(what) && std::memcmp(name + 1, what, name[0]) == 0;
}

void Redraw(DialogContext* c, HierList* list) {
  MarkHierListChanged(list);
  InvalidateDialogObject(c, reinterpret_cast<const unsigned char*>("\x0A" "listeASCII"));
}

// The selected row's code, -1 when no row is.
int SelectedRow(HierList* list) {
  HierItem item = GetHierListSelectedItem(list);
  const int32_t code = item ? GetHierListItemReference(item) : -1;
  return code >= 0 && code < kCodes ? int(code) : -1;
}

// What a typed code is: its number's low byte; false when the text holds no number.
bool TypedCode(const std::string& text, uint8_t* code) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data() + first, text.data() + text.size(), n);
  if (error != std::errc()) return false;
  *code = uint8_t(uint64_t(n) & 0xFF);
  return true;
}

struct EditorState {
  uint8_t* map;
  HierList list{};
  // The row "Code" is about and what it showed last: a change typed there is the row's new code,
  // taken once, at the step after it (a click elsewhere, a button, the validation).
  int shownRow = -1;
  std::string shownCode;
  std::string title;

  void ShowSelected(DialogContext* c) {
    shownRow = SelectedRow(&list);
    shownCode = shownRow < 0 ? std::string() : std::to_string(map[shownRow]);
    SetDialogVariableString(c, "Code", shownCode);
  }
  void TakeTypedCode(DialogContext* c) {
    const std::string typed = DialogVariableString(c, "Code");
    if (typed == shownCode) return;
    shownCode = typed;
    const int row = shownRow;
    uint8_t code = 0;
    if (row < 0 || !TypedCode(typed, &code)) return;
    map[row] = code;
    Redraw(c, &list);
  }
  void Load(DialogContext* c) {
    FileDialogRequest request;
    request.filters.push_back({title, "", kCharacterMapFileType, false});
    FileDialogAnswer answer;
    if (VSystem::SelectFileToOpen(request, &answer) != 0 || answer.path.empty()) return;
    uint8_t read[kCodes];
    unsigned char name[256];
    const std::string shown = title.substr(0, 255);
    name[0] = uint8_t(shown.size());
    std::memcpy(name + 1, shown.data(), shown.size());
    if (const TbOSErr err = ReadCharacterMapFile(answer.path, read); err != 0) {
      ShowErrorWithText(kLoadFailed, err, name);
      return;
    }
    std::memcpy(map, read, kCodes);
    Redraw(c, &list);
    ShowSelected(c);
  }
  void Save() {
    FileDialogRequest request;
    request.filters.push_back({title, "", kCharacterMapFileType, false});
    request.proposedName = title;
    request.prompt = TbIndText(kSavePromptList, kSavePrompt);
    FileDialogAnswer answer;
    if (VSystem::SelectFileToSave(request, &answer) != 0 || answer.path.empty()) return;
    if (const TbOSErr err = WriteCharacterMapFile(answer.path, map); err != 0) {
      unsigned char name[256];
      const std::string shown = title.substr(0, 255);
      name[0] = uint8_t(shown.size());
      std::memcpy(name + 1, shown.data(), shown.size());
      ShowErrorWithText(kSaveFailed, err, name);
    }
  }
};

// The piece's place: from the left edge, or as far from the right edge with its own width taken off.
void DrawPiece(VPainter& painter, const TbRect& rect, int32_t offset, const std::string& text, bool rightToLeft) {
  VStr<255> piece;
  piece.FromChars(text.data(), 0, int32_t(text.size()), kCharSetMac);
  const int32_t width = int32_t(painter.GetTextWidth(piece)) + 1;
  const int32_t left = rightToLeft ? rect.right - offset - width : rect.left + offset;
  painter.DrawTextInBox(piece, 0, 1, left, rect.top, width, rect.bottom - rect.top, true);
}

}  // namespace

bool FillCharacterMapList(HierList* list) {
  HierItem last = nullptr;
  for (int code = 0; code < kCodes; ++code) {
    const unsigned char text[2] = {1, uint8_t(code)};
    HierItem item =
        AppendHierListItem(list, text, 0, 0, nullptr, DrawCharacterMapRow, false, false, 0, &list->firstItem, &last);
    if (!item) return false;
    SetHierListItemReference(item, code);
  }
  return true;
}

void DrawCharacterMapRow(const HierListDrawParams& params, VPainter& painter) {
  // The pieces stand in the line's text part, inset as the list insets its texts.
  constexpr int16_t kInset = 2;
  const TbRect rect{params.lineRect.top, int16_t(params.textPosition.h + kInset), params.lineRect.bottom,
                    int16_t(params.lineRect.right - kInset)};
  const int32_t code = GetHierListItemReference(params.item);
  if (code < 0 || code >= kCodes) return;
  const uint8_t mapped = CharacterMap().shownMap ? CharacterMap().shownMap[code] : uint8_t(code);
  const bool rightToLeft = IsRightToLeftLocale(0);
  const struct {
    int32_t offset;
    std::string text;
  } pieces[] = {{0, std::string(1, char(code))},       {15, ": "}, {40, std::to_string(code)},
                {80, std::string(1, char(mapped))},    {95, ": "}, {120, std::to_string(mapped)}};
  for (const auto& p : pieces) DrawPiece(painter, rect, p.offset, p.text, rightToLeft);
}

TbOSErr ReadCharacterMapFile(const std::string& path, uint8_t* map) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return TbErrorFromErrno(errno);
  uint8_t bytes[kCodes];
  size_t have = 0;
  TbOSErr err = 0;
  while (have < sizeof bytes) {
    const ssize_t n = read(fd, bytes + have, sizeof bytes - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = TbErrorFromErrno(errno);
    else if (n == 0) err = kTbEofErr;
    if (n <= 0) break;
    have += size_t(n);
  }
  close(fd);
  if (err == 0) std::memcpy(map, bytes, kCodes);
  return err;
}

TbOSErr WriteCharacterMapFile(const std::string& path, const uint8_t* map) {
  const std::string temporary = path + ".new-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return TbErrorFromErrno(errno);
  size_t written = 0;
  TbOSErr err = 0;
  while (written < size_t(kCodes) && err == 0) {
    const ssize_t n = write(fd, map + written, size_t(kCodes) - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = TbErrorFromErrno(errno);
    else written += size_t(n);
  }
  if (err == 0) err = TbWriteTypeAndCreatorOf(fd, kCharacterMapFileType, kCharacterMapCreator);
  if (err == 0 && fsync(fd) != 0) err = TbErrorFromErrno(errno);
  close(fd);
  if (err == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) err = TbErrorFromErrno(errno);
  if (err != 0) {
    unlink(temporary.c_str());
    return err;
  }
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  if (const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return 0;
}

DialogContext* OpenCharacterMapDialog() { return CharacterMap().openEditor; }

bool EditCharacterMap(CharacterMapKind kind, uint8_t* map) {
  const KindTexts& texts = kind == CharacterMapKind::kWebIncoming ? kIncomingTexts : kOutgoingTexts;
  uint8_t saved[kCodes];
  std::memcpy(saved, map, kCodes);
  EditorState state{map};
  state.title = TbIndText(kCharacterMapTexts, texts.title);
  InitHierList(&state.list, false, 2);
  if (!FillCharacterMapList(&state.list)) {
    DisposeHierList(&state.list);
    return false;
  }
  const uint8_t* shownBefore = CharacterMap().shownMap;
  CharacterMap().shownMap = map;
  SystemDialogRun run;
  run.fill = [&](DialogContext* c) {
    SetDialogVariableLong(c, "listeASCII", int32_t(HierListReference(&state.list)));
    SetDialogVariableString(c, "filter_gb", TbIndText(kCharacterMapTexts, texts.group));
    SetDialogVariableString(c, "filter_tab", TbIndText(kCharacterMapTexts, texts.tab));
    SetDialogVariableString(c, "Code", std::string());
  };
  run.opened = [&](DialogContext* c) {
    CharacterMap().openEditor = c;
    unsigned char title[256];
    const std::string shown = state.title.substr(0, 255);
    title[0] = uint8_t(shown.size());
    std::memcpy(title + 1, shown.data(), shown.size());
    if (TbWindowPtr window = DialogWindow(c)) TbSetWTitle(window, title);
    state.ShowSelected(c);
  };
  run.object = [&](DialogContext* c, const unsigned char* name) {
    state.TakeTypedCode(c);
    if (Is(name, "listeASCII")) state.ShowSelected(c);
    else if (Is(name, "bLoad")) state.Load(c);
    else if (Is(name, "bSave")) state.Save();
  };
  run.read = [&](DialogContext* c) { state.TakeTypedCode(c); };
  const std::optional<bool> accepted = RunSystemDialog(texts.form, run);
  CharacterMap().openEditor = nullptr;
  CharacterMap().shownMap = shownBefore;
  DisposeHierList(&state.list);
  const bool validated = accepted.value_or(false);
  if (!validated) std::memcpy(map, saved, kCodes);
  return validated;
}
