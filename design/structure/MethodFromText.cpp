/*
 * Turns text into a project method: the text is split at carriage returns, each line is tokenised
 * into a handle of its own, and the handles are saved together as code, which yields the method's
 * number. A list entry then ties the name to that number. The name check and all the tokenising
 * come before the first write, so a line that fails leaves the structure as it was. The indexes
 * are rebuilt before the group and the explorer are told, because the method's position is looked
 * up by its number.
 */
#include "design/structure/MethodFromText.h"

#include "design/structure/DesignObjects.h"
#include "design/structure/ExplorerItems.h"
#include "design/structure/ExplorerWindow.h"
#include "design/structure/GroupMgr.h"

#include <cstring>
#include <vector>

#include "language/core/MethodCodeServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/PStrings.h"

namespace {

// An entry holds the length byte at 0 and the name from 1, so 30 characters end at byte 30, clear
// of the number at 32.
constexpr size_t kLongestName = 30;
constexpr int16_t kNameTexts = 172, kNameTaken = 1;
constexpr int32_t kNumberAt = 32;
constexpr int16_t kMostLines = 32000;

// Empty lines inside the text are kept, but a return at the very end adds none: "A", return,
// return, "B" gives three lines, while "A", return gives one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\r', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void DisposeAll(std::vector<TbHandle>& handles) {
  for (TbHandle h : handles)
    if (h) TbDisposeHandle(h);
  handles.clear();
}

// The method of that name in the structure's list (0: none).
int16_t MethodNamed(const std::string& name) {
  unsigned char wanted[32];
  ToPString(name, wanted, kLongestName);
  MethodSite site;
  const int16_t position = FindProjectMethod(wanted, site);
  return position > 0 ? ProjectMethodAt(position).number : 0;
}

bool AppendMethodEntry(const std::string& name, int16_t number) {
  std::vector<char> entry(kMethodEntrySize, 0);
  entry[0] = char(name.size());
  std::memcpy(entry.data() + 1, name.data(), name.size());
  std::memcpy(entry.data() + kNumberAt, &number, 2);
  TbHandle list = Get1PseudoResource(kMethodListType, 0);
  if (!list) return AddNewPseudoResource(entry.data(), kMethodEntrySize, kMethodListType, 0);
  // Whole entries only: stray bytes at the end would put the new entry out of step.
  const int32_t size = TbGetHandleSize(list) / kMethodEntrySize * kMethodEntrySize;
  // The size is read back to learn whether the list grew. The list is dereferenced only after
  // that, since resizing a handle may move its block.
  TbSetHandleSize(list, size + kMethodEntrySize);
  if (TbGetHandleSize(list) != size + kMethodEntrySize) return false;
  std::memcpy(*list + size, entry.data(), entry.size());
  return ChangedPseudoResource(list);
}

}  // namespace

int16_t CreateProjectMethodFromText(const std::string& given, const std::string& text, bool open) {
  const std::string name = given.substr(0, kLongestName);
  if (name.empty() || text.empty()) return kMethodNotMade;
  // A method of that name is never replaced: what it holds would be lost.
  if (MethodNamed(name) != 0) {
    unsigned char alert[256];
    GetIndexedString(alert, kNameTexts, kNameTaken);
    if (alert[0] == 0) ToPString("A method of that name exists already.", alert);
    ShowAttentionAlert(alert);
    return kMethodNotMade;
  }
  const std::vector<std::string> lines = Lines(text);
  // The limit keeps the line count within an int16_t, which is how it is passed on below.
  if (lines.empty() || lines.size() > size_t(kMostLines)) return kMethodNotMade;
  std::vector<TbHandle> tokens;
  for (const std::string& line : lines) {
    TbHandle source = TbNewHandle(int32_t(line.size()));
    if (!source) return DisposeAll(tokens), kMethodNotMade;
    if (!line.empty()) std::memcpy(*source, line.data(), line.size());
    TbHandle tokenised = nullptr;
    const int16_t error = Installed<TokeniserServices>().tokenise(nullptr, &tokenised, source, int32_t(line.size()),
                                                                   kTokeniseNoProcessTable);
    // Released before the result is looked at, so that success and failure both free the source.
    TbDisposeHandle(source);
    if (error != 0 || !tokenised) return DisposeAll(tokens), kMethodNotMade;
    tokens.push_back(tokenised);
  }
  int16_t number = 0;
  // The line count goes in negated: three lines are passed as -3.
  const bool saved = SaveMethodCode(&number, tokens.data(), int16_t(-int16_t(tokens.size())), nullptr);
  DisposeAll(tokens);
  if (!saved) return kMethodNotMade;
  if (!AppendMethodEntry(name, number)) return kMethodNotMade;
  RebuildMethodIndexes(false);
  LoadMethodNameList();
  // Filed into the current group of methods and shown by an open explorer, as a method made there is.
  if (GroupMgr* mgr = TheGroupMgr()) {
    mgr->AddMethod(int16_t(FindMethodPosition(number) - 1), number, true);
    mgr->RefreshLists();
    mgr->FlushRefresh();
  }
  ExplorerMethodsChanged(-1);
  // The method is already saved and listed here, so a failure to open it has a result of its own.
  if (open && !OpenProjectMethodByIndex(number)) return kMethodNotOpened;
  return kMethodMade;
}
