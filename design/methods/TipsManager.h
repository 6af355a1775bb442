// TipsManager: the database's help tips, a list of named tips ('LiHe' 0: 18-byte entries, a name of
// at most 15 characters in 16 bytes, then the tip's number) and one text per tip ('HEQ9' n). The
// design manager works on the structure's design file, taking edit locks on a client so that two
// designers never change one tip; the component manager reads a component's tips, which are items
// of string lists of its own resource file. GetObjectTipText chooses the text an object shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VResourceFile;
class VMacResFile;
class VString;

constexpr TbTypeCode kTipListType = TbFourCC("LiHe");
constexpr TbTypeCode kTipTextType = TbFourCC("HEQ9");
constexpr int32_t kTipEntrySize = 18;
constexpr int32_t kTipNameLimit = 15;
constexpr int16_t kTipTextsList = 176;   // item 5: the name of a new tip before its number
constexpr int16_t kNewTipNameItem = 5;

class TipsManager : public VObject {
 public:
  explicit TipsManager(VResourceFile* file) : fFile(file) {}
  ~TipsManager() override;
  TipsManager(const TipsManager&) = delete;
  TipsManager& operator=(const TipsManager&) = delete;

  virtual bool GetTipTextAsString(int16_t tip, int16_t list, int16_t item, VString& text, bool evaluate);
  // The text, length-prefixed, cut to size - 1 characters.
  virtual bool GetTipText(int16_t tip, int16_t list, int16_t item, unsigned char* text, int16_t size, bool evaluate);
  virtual bool Load();
  virtual void Unload();
  virtual bool MarkEditing(int16_t tip);  // false when already marked
  virtual bool IsEditing(int16_t tip) const;
  virtual void UnmarkEditing(int16_t tip);
  virtual bool ReadList();
  virtual void ReleaseList();

  bool GetTipName(int16_t tip, unsigned char* name);
  bool GetTipByIndex(int16_t index, int16_t* tip, unsigned char* name);
  bool RenameTip(int16_t tip, const unsigned char* name);
  bool SetTipText(int16_t tip, const unsigned char* text);
  bool DeleteTip(int16_t tip);
  bool CreateTip(int16_t* tip, const unsigned char* name, const unsigned char* text);
  int16_t FindOrCreateTip(const unsigned char* name, const unsigned char* text, bool update);
  void FillLists(std::vector<std::string>& names, std::vector<int16_t>& numbers);
  // The two values of the string-list item a tip's text names (":list,item"); both 0 without one.
  bool GetTipData(int16_t tip, int16_t* first, int16_t* second);

  bool IsLoaded() const { return fLoaded; }
  int32_t ChangeCount() const { return fChangeCount; }
  int16_t Count();  // the entries of the list

 protected:
  // Reads the list for the time of one operation unless it is loaded.
  class ListUse {
   public:
    explicit ListUse(TipsManager& m) : fManager(m), fRead(!m.fLoaded && !m.fList && m.ReadList()) {
      if (m.fLoaded) m.Refresh();
    }
    ~ListUse() {
      if (fRead && !fManager.fLoaded) fManager.ReleaseList();
    }
    bool Ok() const { return fManager.fList != nullptr; }

   private:
    TipsManager& fManager;
    bool fRead;
  };

  // A loaded list brought up to date before it is used.
  virtual void Refresh() {}
  int32_t FindEntry(int16_t tip) const;  // the entry's index from 0, -1 when none
  void ReadTipResource(int16_t tip, unsigned char* text) const;
  void Changed() { ++fChangeCount; }
  bool SetList(TbHandle list);

  VResourceFile* fFile;
  int32_t fChangeCount = 1;
  bool fLoaded = false;
  TbHandle fList = nullptr;
  int16_t fCount = 0;
  std::vector<int16_t> fEditing;
};

class DesignTipsManager : public TipsManager {
 public:
  // Over the open structure's design file (null: the engine's).
  explicit DesignTipsManager(VResourceFile* file = nullptr);
  ~DesignTipsManager() override;

  bool GetTipText(int16_t tip, int16_t list, int16_t item, unsigned char* text, int16_t size, bool evaluate) override;
  bool Load() override;
  bool MarkEditing(int16_t tip) override;
  void UnmarkEditing(int16_t tip) override;
  bool ReadList() override;
  // A change notice of the list: read again when next used.
  void ListChanged();

 protected:
  void Refresh() override;

 private:
  bool fLocalDesign;
  bool fStale = false;
};

class ModuleTipsManager : public TipsManager {
 public:
  explicit ModuleTipsManager(int16_t refNum = 0);
  ~ModuleTipsManager() override;

  bool GetTipTextAsString(int16_t tip, int16_t list, int16_t item, VString& text, bool evaluate) override;
  bool GetTipText(int16_t tip, int16_t list, int16_t item, unsigned char* text, int16_t size, bool evaluate) override;
  bool ReadList() override;
  void ReleaseList() override;
  void SetModuleFile(int16_t refNum);
  int16_t ModuleFile() const { return fRefNum; }

 private:
  int16_t fRefNum = 0;
  std::unique_ptr<VMacResFile> fModuleFile;
};

// A text of the form ":" list "," item becomes that item of the string list; false for another text.
bool ExpandTipReference(unsigned char* text);

// The text an object shows: its tip (a component's in a process of a component), else the item of
// the string list, cut to size - 1 characters; false when none.
bool GetObjectTipText(int16_t tip, int16_t list, int16_t item, int16_t table, int16_t field, unsigned char* text,
                      int16_t size);
// The managers of the program, made on first use (the design one over the open structure).
DesignTipsManager* TheDesignTipsManager();
ModuleTipsManager* TheModuleTipsManager();
// Both forgotten: a database closed.
void DeleteTipsManagers();
