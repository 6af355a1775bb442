// FavouritesFile: the databases the server opened, most recent first, in an XML settings file of its
// own in the user's data folder (named by string 3 of list 2 with the extension ".XML"): the list
// "/OpenDatabasePreferences/RecentItems" of at most 50 "Database" records, each a "DatabaseName"
// (the structure's full path) and a "Favoris" mark (0 for entries recorded by an opening).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell/VXmlComplexNode.h"
#include "app/shell/VXmlPrefsFile.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VText.h"

constexpr char kRecentItemsPath[] = "/OpenDatabasePreferences/RecentItems";
constexpr char kFavouritesNamespace[] = "http://q9.localhost/namespace/reserved/2004/opendb";
constexpr int32_t kRecentItemsLimit = 50;

// One item of the list.
class VXmlFavorisDatabases : public VXmlComplexNode {
 public:
  VXmlFavorisDatabases();
  VXmlFavorisDatabases(const VString& path, int32_t mark);

  VXmlComplexNode* NewInstance() const override;
  bool GetFieldName(int16_t field, VString& name) const override;
  bool GetFieldValue(int16_t field, VString& value) const override;
  void SetFieldValue(int16_t field, const VString& value) override;

  const VText& GetPath() const { return fPath; }
  int32_t GetMark() const { return fMark; }

 private:
  VText fPath;
  int32_t fMark = 0;
};

// The favourites file; it owns its VFile.
class VXmlQ9PrefsFile : public VXmlPrefsFile {
 public:
  explicit VXmlQ9PrefsFile(VFile* file);
  ~VXmlQ9PrefsFile() override;

  // Read as VXmlPrefsFile reads; false also for a document of another root than the list's, whose
  // list could be neither read nor written (a save would then empty the file).
  bool Load();

  virtual void RemoveRecentItem(const VString& path);
  // The path moves to the top (a new item with the mark when it was not there); the tree only.
  virtual void AddRecentItem(const VString& path, int32_t mark);

  // The list as the file holds it (empty when it cannot be read); the items are the list's.
  void ReadRecentItems(VXmlComplexList& list) const;
  // The list replaced by these paths in this order, each keeping its mark; the tree only.
  void ReplaceRecentItems(const std::vector<std::string>& paths);
};

// Loaded, or null when the file cannot be parsed (or the data folder cannot be had).
VXmlQ9PrefsFile* OpenFavouritesFile();
void RecordRecentDatabase(const TbFileSpec& structure);
