// The compiler page of the database properties: the stored settings ('comp' 1) bound to the page's
// objects, and the names of the five compiler methods, renamed at once when the user changes them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "language/core/CompilerBinding.h"
#include "language/core/CompilerDeclarations.h"
#include "language/core/DesignServices.h"
#include "language/core/MethodLookup.h"
#include "language/core/TokeniserServices.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int16_t kLocalVarsTexts = 191, kDefaultTypeTexts = 192, kAlphaTexts = 193, kCompilePathTexts = 194;
constexpr char kCompilerPrefix[] = "Compiler_";
// The typed text is cut to this before its spaces are trimmed, so leading spaces use up part of
// it. With the nine characters of the prefix in front, only 22 typed ones fit the 31 that
// IsValidMethodName accepts.
constexpr size_t kMostTypedName = 31;

// The page's objects in the snapshot's order.
const char* const kSnapshotObjects[] = {"bCompileBoth", "bRangeChecking", "bDoSymTable", "tLocalVars", "tDefaultNumeric",
                                        "tDefaultButton", "tDefaultAlpha", "vFixedString", "tCompilePath"};
// The first letter picks the access: a 't' object is a text array read by its selection, the
// others are long variables. An object added to the page has to be named accordingly, or Value and
// SetValue reach for the wrong kind.
bool IsPopUp(const std::string& name) { return name[0] == 't'; }

void FillPopUp(DialogContext* c, const char* name, int16_t list, int16_t count) {
  NewDialogTextArray(c, name);
  for (int16_t n = 1; n <= count; ++n) {
    unsigned char text[256] = {0};
    TbGetIndString(text, list, n);
    SetDialogArrayElementText(c, name, -1, text);
  }
}

int32_t Value(DialogContext* c, const char* name) {
  return IsPopUp(name) ? GetDialogArraySelection(c, name) : GetDialogVariableLong(c, name);
}

void SetValue(DialogContext* c, const char* name, int32_t value) {
  if (IsPopUp(name)) SetDialogArraySelection(c, name, value);
  else SetDialogVariableLong(c, name, value);
}

// Slots count from 1 here, so slot 1 gives "vCompilerMethodNameS_1", while CompilerMethodName
// counts from 0.
std::string NameVariable(int32_t slot) {
  char name[32];
  std::snprintf(name, sizeof name, "vCompilerMethodNameS_%d", int(slot));
  return name;
}

// A compiler method's name: something typed after the prefix, the whole one name as the language's
// parser reads names, in a method name's length.
bool IsValidMethodName(const std::string& typed, const std::string& name) {
  constexpr size_t kLongestMethodName = 31;
  // The length is checked before the copy below, because the Pascal buffer holds a length byte and
  // 31 characters.
  if (typed.empty() || name.size() > kLongestMethodName) return false;
  // Without the cast, accented characters above 127 would be negative where char is signed and
  // would be refused as control characters.
  if (std::any_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < 32; })) return false;
  unsigned char pascal[32];
  pascal[0] = uint8_t(name.size());
  std::memcpy(pascal + 1, name.data(), name.size());
  return Installed<TokeniserServices>().isValidName(pascal);
}

// The text without its leading and trailing spaces.
std::string TrimSpaces(const std::string& text) {
  // For "  a b " the first kept character is at 2 and the last at 4, giving three characters, "a
  // b". A text of spaces alone becomes empty, which IsValidMethodName refuses.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The settings' stored form written into the handle, resized to it; false on a memory error, the
// handle then keeping what it held.
bool WriteStoredForm(ICompilerOptions* options, TbHandle into) {
  int32_t size = 0;
  // Save without a buffer only answers the size; the second call fills the bytes. They are
  // complete before the handle is touched.
  options->Save(nullptr, &size);
  if (size <= 0) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  options->Save(bytes.data(), &size);
  // Resizing may move the block, so the handle is dereferenced only after it.
  if (TbGetHandleSize(into) != size && SetMemHandleSize(into, size) != 0) return false;
  std::memcpy(*into, bytes.data(), size_t(size));
  return true;
}

}  // namespace

// Answers true when another user holds the settings, in which case SaveSettingsPage stores
// nothing. The options, the stored handle and the lock stay with the page until SaveSettingsPage
// runs, so it has to be called after a cancel too.
bool ACompiler::FillSettingsPage(DialogContext* c) {
  if (pageOptions) pageOptions->Release();
  pageOptions = nullptr;
  FillPopUp(c, "tLocalVars", kLocalVarsTexts, 3);
  FillPopUp(c, "tDefaultNumeric", kDefaultTypeTexts, 2);
  FillPopUp(c, "tDefaultButton", kDefaultTypeTexts, 2);
  FillPopUp(c, "tDefaultAlpha", kAlphaTexts, 2);
  FillPopUp(c, "tCompilePath", kCompilePathTexts, 3);
  // The pop-ups have their texts by now even without a compiler; with pageOptions null,
  // SaveSettingsPage returns at once.
  if (!compiler) return false;
  pageOptionsBusy = false;
  pageStored = FetchPseudoResource(kCompilerSettingsType, kCompilerSettingsId, &pageOptionsBusy, true);
  if (pageStored) {
    pageOptions = compiler->NewOptions();
    if (pageOptions) {
      HandleStateSaver lock(pageStored);
      pageOptions->Load(*pageStored, TbGetHandleSize(pageStored));
    }
  } else {
    // A structure without settings gets the defaults the first time the page is filled.
    pageOptions = DefaultOptions();
    TbHandle made = pageOptions ? TbNewHandle(0) : nullptr;
    if (made && WriteStoredForm(pageOptions, made) && AddPseudoResource(made, kCompilerSettingsType, kCompilerSettingsId)) {
      ChangedPseudoResource(made);
      // Fetched again by type and id, as existing settings are, so that pageStored and
      // pageOptionsBusy are set the same way in both cases.
      pageStored = FetchPseudoResource(kCompilerSettingsType, kCompilerSettingsId, &pageOptionsBusy, true);
    } else if (made) {
      // The handle was not taken over, so it is still this method's to free. The page goes on
      // showing the defaults, but with pageStored null their later changes are not stored.
      TbDisposeHandle(made);
    }
  }
  if (!pageOptions) return pageOptionsBusy;
  ICompilerOptions& o = *pageOptions;
  const int32_t key6 = o.Get(6), key7 = o.Get(7), key12 = o.Get(12);
  SetValue(c, "bCompileBoth", o.Get(1) != 0 && o.Get(2) != 0 ? 1 : 0);
  SetValue(c, "bRangeChecking", o.Get(8));
  SetValue(c, "bDoSymTable", o.Get(15));
  // Pop-up selections count from 1 and the stored values from 0: a stored 0 selects the first
  // text, and saving subtracts the 1 again.
  SetValue(c, "tLocalVars", o.Get(13) + 1);
  SetValue(c, "tDefaultNumeric", o.Get(11) + 1);
  SetValue(c, "tDefaultButton", o.Get(10) + 1);
  // One key carries both the choice and the length: 0 selects the first text, while 80 selects the
  // second and shows 80 in vFixedString. Saving with the first text selected stores 0, so the
  // number is then lost.
  SetValue(c, "tDefaultAlpha", key12 != 0 ? 2 : 1);
  SetValue(c, "vFixedString", key12);
  // Keys 6 and 7 together give three choices: key 6 at 0 is the first, 1 and 1 the second, 1 and 0
  // the third. SaveSettingsPage writes the pairs 0 and 1, 1 and 1, 1 and 0, which read back as the
  // same choices.
  SetValue(c, "tCompilePath", key6 <= 0 ? 1 : key7 >= 1 ? 2 : 3);
  // This flag lives in the compiler object, not in the stored options, and is not in the snapshot:
  // changing it alone does not mark the structure changed.
  SetDialogVariableLong(c, "bDoErrorFile", writeErrorFile ? 1 : 0);
  pageSnapshot.clear();
  // The snapshot is read back from the page, not taken from the options, so the comparison at
  // saving sees only what changed on the page since.
  for (const char* name : kSnapshotObjects) pageSnapshot.push_back(Value(c, name));
  for (int32_t slot = 1; slot <= kCompilerMethodCount; ++slot)
    SetDialogVariableString(c, NameVariable(slot).c_str(), RemoveCompilerPrefix(CompilerMethodName(slot - 1), kCompilerPrefix));
  return pageOptionsBusy;
}

void ACompiler::SaveSettingsPage(DialogContext* c, bool accepted) {
  if (!pageOptions) return;
  if (accepted && !pageOptionsBusy) {
    ICompilerOptions& o = *pageOptions;
    o.Set(5, 0);
    const bool both = Value(c, "bCompileBoth") != 0;
    const int32_t path = Value(c, "tCompilePath");
    // The page's values are gathered by key before being set. Keys 1, 4, 9 and 14 get fixed values
    // whatever the page shows, so what was stored there before is replaced.
    const struct {
      int32_t key, value;
    } kFromPage[] = {{2, both ? 1 : 0},
                     {1, 2},
                     {6, path == 2 || path == 3 ? 1 : 0},
                     {7, path == 1 || path == 2 ? 1 : 0},
                     {4, 2},
                     {13, Value(c, "tLocalVars") - 1},
                     {8, Value(c, "bRangeChecking")},
                     {9, 1},
                     {14, 1},
                     {11, Value(c, "tDefaultNumeric") - 1},
                     {10, Value(c, "tDefaultButton") - 1},
                     {12, Value(c, "tDefaultAlpha") == 1 ? 0 : Value(c, "vFixedString")},
                     {15, Value(c, "bDoSymTable")}};
    for (const auto& k : kFromPage) o.Set(k.key, k.value);
    writeErrorFile = GetDialogVariableLong(c, "bDoErrorFile") != 0 ? 1 : 0;
    if (pageStored && WriteStoredForm(pageOptions, pageStored)) ChangedPseudoResource(pageStored);

    // The method names: a changed one renames its method at once, until a name that is no method
    // name is met; then none is stored.
    bool changed = false, invalid = false;
    // Each slot is a Pascal string of fixed width; the zero fill keeps the bytes behind a short
    // name defined. Unchanged names go in as well, since the block replaces the stored one whole.
    std::vector<uint8_t> block(size_t(kCompilerMethodCount * kCompilerMethodNameSlot), 0);
    for (int32_t slot = 1; slot <= kCompilerMethodCount; ++slot) {
      std::string typed = DialogVariableString(c, NameVariable(slot).c_str());
      typed = TrimSpaces(typed.substr(0, kMostTypedName));
      const std::string name = AddCompilerPrefix(typed, kCompilerPrefix);
      if (!IsValidMethodName(typed, name)) invalid = true;
      const std::string current = CompilerMethodName(slot - 1);
      if (!invalid && name != current) {
        unsigned char old[256];
        old[0] = uint8_t(std::min<size_t>(current.size(), 255));
        std::memcpy(old + 1, current.data(), old[0]);
        // Done for each changed name, since renaming the method of an earlier slot may have
        // altered the list searched here.
        LoadMethodNameList();
        const int16_t position = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), old, true);
        // A compiler method that does not exist yet has nothing to rename; its new name still
        // counts as a change and is stored.
        if (position > 0) {
          std::string renamed = name;
          Installed<DesignServices>().renameProjectMethod(ProjectMethodAt(position).number, &renamed);
        }
        changed = true;
      }
      uint8_t* at = block.data() + (slot - 1) * kCompilerMethodNameSlot;
      at[0] = uint8_t(std::min<size_t>(name.size(), kCompilerMethodNameSlot - 1));
      std::memcpy(at + 1, name.data(), at[0]);
    }
    if (changed && !invalid) {
      // The new handle is allocated before the old one is removed, so running out of memory here
      // leaves the stored names as they were.
      TbHandle stored = TbNewHandle(int32_t(block.size()));
      if (stored) {
        std::memcpy(*stored, block.data(), block.size());
        if (TbHandle old = GetPseudoResource(kCompilerMethodNamesType, 0, false)) {
          // Taken out of the resources first, so that the handle can be freed and the new block
          // can be added under the same type and id.
          RemovePseudoResource(old);
          TbDisposeHandle(old);
        }
        if (AddPseudoResource(stored, kCompilerMethodNamesType, 0)) {
          ChangedPseudoResource(stored);
          MarkPseudoResourcePurgeable(stored);
        } else {
          TbDisposeHandle(stored);
        }
      }
    }
    // Reloaded even when an invalid name kept the block from being stored, so the names in use
    // follow what is stored rather than what was typed.
    LoadCompilerMethodNames();
    bool differs = changed;
    for (size_t i = 0; i < std::size(kSnapshotObjects) && i < pageSnapshot.size(); ++i)
      differs = differs || Value(c, kSnapshotObjects[i]) != pageSnapshot[i];
    if (differs) compiled_state::MarkStructureChanged();
  }
  // Reached after a cancel or with busy settings too, because the options made by FillSettingsPage
  // are held until here.
  pageOptions->Release();
  pageOptions = nullptr;
  if (pageStored) {
    MarkPseudoResourcePurgeable(pageStored);
    // The lock this page took goes with it; another user's stays theirs.
    if (!pageOptionsBusy) ReleasePseudoResourceLockOfHandle(pageStored);
  }
  // With both pointers cleared, a second call does nothing until the page is filled again.
  pageStored = nullptr;
}
