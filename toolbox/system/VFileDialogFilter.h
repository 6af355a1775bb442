// VFileDialogFilter: the settings of one open, save or folder dialog, made by the caller, shown by
// the system's dialogs (SystemFileDialogs.h) and read back (the chosen filter, the extra button).
// Its filters name file types; the dialogs list them as extension patterns of the system object's
// file-type map. The open and save settings may register types the map lacks while they are built;
// those leave the map again with them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/streams/VFileFilter.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VText.h"

class VArrayString;
class VPath;
class VResourceFile;

constexpr int32_t kFileDialogTitleLength = 255;
constexpr int32_t kFileDialogButtonTitleLength = 80;
constexpr TbTypeCode kFileDialogOpenResource = TbFourCC("FGET");
constexpr TbTypeCode kFileDialogSaveResource = TbFourCC("FPUT");

// How the codes of the array constructors are taken.
enum : int16_t {
  kFilterCodesAreTypes = 0,       // looked up, registered when the map lacks them
  kFilterCodesAreExtensions = 1,  // normalised and turned into their type, registered when lacking
  kFilterCodesAsGiven = 2,        // taken as they are
};

class VFileDialogFilter : public VObject {
 public:
  VFileDialogFilter() = default;
  VFileDialogFilter(const VFileDialogFilter&) = delete;
  VFileDialogFilter& operator=(const VFileDialogFilter&) = delete;
  ~VFileDialogFilter() override;

  void SetTitle(const VString& title);
  const VText& GetTitle() const { return fTitle; }
  void SetDefaultName(const VString& name);
  const VText& GetDefaultName() const { return fDefaultName; }
  // Either may be null; the dialogs show the first.
  void SetExtraButtonTitles(const VString* first, const VString* second);
  const VText* GetExtraButtonTitle(int32_t which) const;
  void SetOwnerWindow(TbWindowPtr window) { fOwner = window; }
  TbWindowPtr GetOwnerWindow() const { return fOwner; }
  // Not owned: the caller keeps it alive while the dialog runs.
  void SetInitialFolder(VPath* folder) { fInitialFolder = folder; }
  VPath* GetInitialFolder() const { return fInitialFolder; }

  void AppendFilter(VFileFilter* filter);  // takes it
  int16_t CountFilters() const { return int16_t(fFilters.size()); }
  VFileFilter* GetFilter(int16_t number) const;  // from 1; null outside
  void SetDefaultFilter(int16_t number) { fDefaultFilter = number; }
  int16_t GetDefaultFilter() const { return fDefaultFilter; }
  void SetChosenFilter(int16_t number) { fChosenFilter = number; }
  int16_t GetChosenFilter() const { return fChosenFilter; }
  // Of the current filter: the chosen one, else the default one; 0 without it.
  TbTypeCode GetCurrentMainType() const;
  TbTypeCode GetCurrentType() const;
  TbTypeCode GetCurrentCreator() const;

  void AddAcceptedType(TbTypeCode type) { fAcceptedTypes.AppendLong(int32_t(type), false); }
  bool AcceptsType(TbTypeCode type) const;
  void SetAllTypes(bool on) { fAllTypes = on; }
  bool GetAllTypes() const { return fAllTypes; }
  void SetNoShortcutResolution(bool on) { fNoShortcutResolution = on; }
  bool GetNoShortcutResolution() const { return fNoShortcutResolution; }
  void SetMultipleChoice(bool on) { fMultipleChoice = on; }
  bool GetMultipleChoice() const { return fMultipleChoice; }
  void SetExtraButtonPressed(bool pressed) { fExtraButtonPressed = pressed; }
  bool GetExtraButtonPressed() const { return fExtraButtonPressed; }
  // What the last dialog over these settings answered: 0, kFileDialogCancelled, or the dialog's
  // error (-43 when what was typed names nothing there).
  void SetDialogError(TbOSErr error) { fDialogError = error; }
  TbOSErr GetDialogError() const { return fDialogError; }
  int16_t GetPositionH() const { return fPositionH; }
  int16_t GetPositionV() const { return fPositionV; }
  uint8_t GetResourceFlags() const { return fFlags; }
  bool GetNinthFlag() const { return fNinthFlag; }
  VText& GetSecondTitle() { return fSecondTitle; }

  // The patterns of filter number ("*.TXT;*.CSV" for an open dialog, the first alone for a save
  // dialog, "*.*" when the first type has none) and the whole list: per filter its name, " (", the
  // patterns, ")", a zero, the patterns, a zero; one more zero ends it.
  std::string GetPatterns(int16_t number, bool forOpen) const;
  std::string GetFilterText(bool forOpen) const;
  // The dialog's request: the filters as their names with patterns, the title as the prompt.
  FileDialogRequest MakeRequest(bool forOpen) const;

 protected:
  // The eight flag bits of a resource: bit 1 all types, bit 4 no shortcut resolution, bit 7
  // multiple choice; the others are kept without effect.
  void TakeFlags(uint8_t flags);
  // The header common to both resources: flags, position, title, default filter; answers the
  // number of filters and leaves the data past the header, or -1 when the data is too short.
  int32_t TakeHeader(const uint8_t* data, int32_t size, bool openForm);
  void SetPosition(int16_t h, int16_t v) { fPositionH = h; fPositionV = v; }
  // The map's type for the code (registering it when lacking) per kFilterCodes*; 0 when none.
  TbTypeCode TypeForCode(TbTypeCode code, int16_t mode);
  void Registered(TbTypeCode type) { fRegistered.push_back(type); }
  // One filter per name, of the code at the same place taken per mode, with the creator.
  void TakeArrays(const VArrayString& names, const VArrayLong& codes, int16_t mode, TbTypeCode creator);
  void RemoveRegistered();

 private:
  int16_t fPositionH = -1;
  int16_t fPositionV = -1;
  VText fTitle;
  VText fSecondTitle;  // kept, not shown
  VText fDefaultName;
  std::vector<std::unique_ptr<VFileFilter>> fFilters;
  int16_t fDefaultFilter = 1;
  int16_t fChosenFilter = 0;
  bool fExtraButtonPressed = false;
  TbOSErr fDialogError = 0;
  std::unique_ptr<VText> fExtraTitles[2];
  VArrayLong fAcceptedTypes;
  TbWindowPtr fOwner = nullptr;
  uint8_t fFlags = 0;  // the resource's byte, bits without effect included
  bool fAllTypes = false;
  bool fNoShortcutResolution = false;
  bool fMultipleChoice = false;
  bool fNinthFlag = true;
  VPath* fInitialFolder = nullptr;
  std::vector<TbTypeCode> fRegistered;

};

class VGetFileDialogFilter : public VFileDialogFilter {
 public:
  VGetFileDialogFilter() = default;
  // From resource 'FGET' number of the file; empty settings without it.
  VGetFileDialogFilter(VResourceFile& file, int16_t number);
  // One filter per name, its code taken per mode; '????' makes a filter of every file.
  VGetFileDialogFilter(const VArrayString& names, const VArrayLong& codes, int16_t mode);
  ~VGetFileDialogFilter() override { RemoveRegistered(); }
};

class VPutFileDialogFilter : public VFileDialogFilter {
 public:
  VPutFileDialogFilter() = default;
  VPutFileDialogFilter(VResourceFile& file, int16_t number);
  VPutFileDialogFilter(const VArrayString& names, const VArrayLong& codes, int16_t mode, TbTypeCode creator);
  ~VPutFileDialogFilter() override { RemoveRegistered(); }
};

class VGetFolderDialogFilter : public VFileDialogFilter {
 public:
  VGetFolderDialogFilter() = default;
};
