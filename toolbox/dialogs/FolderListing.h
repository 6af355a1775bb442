// FolderListing: the entries of one folder as the file browser shows them, read a batch at a time so
// that a folder of a hundred thousand names never holds the dialog still: folders first, then names
// in the desktop's order (the locale's collation without regard to case, runs of digits by their
// value), dot files only when
// asked, files only when a filter of the caller takes them. A name keeps its bytes for the path; what
// is shown is its UTF-8 read leniently, each byte that is not part of a valid sequence shown as U+FFFD.
#pragma once

#include <dirent.h>
#include <unicode/ucol.h>

#include <cstdint>
#include <string>
#include <vector>

struct FolderEntry {
  std::string name;         // the bytes the folder holds
  std::u16string shown;     // what the list draws
  std::string orderKey;     // the collation key of the desktop's order
  bool isFolder = false;    // a link to a folder counts as one
};

// Which files a filter takes: by extension (without the point, any case), or every file.
struct FolderFilter {
  std::vector<std::string> extensions;
  bool allFiles = true;
};

class FolderListing {
 public:
  FolderListing();
  ~FolderListing();
  FolderListing(const FolderListing&) = delete;
  FolderListing& operator=(const FolderListing&) = delete;

  // Starts reading the folder; false with the reason when it cannot be opened.
  bool Open(const std::string& folder);
  // Reads up to `count` further names; true once the folder has been read to its end (or failed).
  bool ReadMore(int32_t count);
  bool IsComplete() const { return fFolder == nullptr; }
  const std::string& GetFolder() const { return fPath; }
  const std::string& GetError() const { return fError; }  // empty when the folder reads

  void SetShowHidden(bool show);
  bool GetShowHidden() const { return fShowHidden; }
  void SetFilter(const FolderFilter& filter);
  // Only folders are listed (the folder chooser).
  void SetFoldersOnly(bool only);

  // The entries that pass the hidden rule and the filter, in order.
  int32_t CountShown() const { return int32_t(fShown.size()); }
  const FolderEntry& GetShown(int32_t index) const { return fEntries[size_t(fShown[size_t(index)])]; }
  int32_t CountRead() const { return int32_t(fEntries.size()); }
  // The shown index of the entry with exactly that name, -1 when none.
  int32_t FindShown(const std::string& name) const;
  // The longest name that every shown entry beginning with `typed` begins with (the exact case
  // first, then without regard to case); `typed` itself when none begins with it.
  std::string Complete(const std::string& typed) const;

 private:
  void Close();
  std::string OrderKeyOf(const std::u16string& shown) const;
  void Merge(std::vector<FolderEntry>& batch);
  void Refilter();
  bool Passes(const FolderEntry& entry) const;

  DIR* fFolder = nullptr;
  UCollator* fCollator = nullptr;
  std::string fPath;
  std::string fError;
  std::vector<FolderEntry> fEntries;  // every name read, in order
  std::vector<int32_t> fShown;
  FolderFilter fFilter;
  bool fShowHidden = false;
  bool fFoldersOnly = false;
};

// The desktop's order of two entries: folders first, then by their collation keys, then by their
// bytes so that the order is total.
bool FolderEntryBefore(const FolderEntry& a, const FolderEntry& b);
// The lenient decoding of a name for display, with U+FFFD for each byte that breaks UTF-8.
std::u16string ShownFolderName(const std::string& bytes);
