// Reading is a batch of names at a time: each batch is sorted on its own and merged into what is
// already listed, so that the whole folder costs one sort plus a linear merge per batch.
#include "toolbox/dialogs/FolderListing.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The code points of the name, each invalid byte as U+FFFD.
std::u32string DecodeLeniently(const std::string& bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = uint8_t(bytes[i]);
    // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or a
    // lead that UTF-8 does not have.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t c = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool valid = length > 0 && i + size_t(length) <= bytes.size();
    for (int k = 1; valid && k < length; ++k) {
      const uint8_t next = uint8_t(bytes[i + size_t(k)]);
      if ((next >> 6) != 2) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    static const char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    // Overlong forms, surrogates and values past U+10FFFF are refused too: C0 80 would decode to
    // 0, which is below 0x80, so both bytes show as U+FFFD.
    if (valid && (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) valid = false;
    if (!valid) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    out.push_back(c);
    i += size_t(length);
  }
  return out;
}

std::u16string ToUtf16(const std::u32string& points) {
  std::u16string out;
  out.reserve(points.size());
  for (char32_t c : points) {
    if (c < 0x10000) {
      out.push_back(char16_t(c));
    } else {
      // Above U+FFFF a surrogate pair is needed: U+1F600 less 0x10000 is 0xF600, giving D83D and
      // DE00.
      out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

// Most answers come from d_type without a further system call. Only links and file systems that
// report no type need fstatat, which follows the link; a dangling link fails there and counts as a
// file. The folder must still be open, since the name is resolved against its descriptor.
bool IsFolderEntry(DIR* folder, const dirent* entry) {
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
  struct stat info;
  return fstatat(dirfd(folder), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  // A leading point marks a hidden file, not an extension: ".profile" has none, while "a.tar.gz"
  // has "gz".
  if (dot == std::string::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

bool SameWithoutCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool BeginsWith(const std::string& name, const std::string& prefix, bool exactCase) {
  if (name.size() < prefix.size()) return false;
  return exactCase ? name.compare(0, prefix.size(), prefix) == 0
                   : strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

std::u16string ShownFolderName(const std::string& bytes) { return ToUtf16(DecodeLeniently(bytes)); }

bool FolderEntryBefore(const FolderEntry& a, const FolderEntry& b) {
  if (a.isFolder != b.isFolder) return a.isFolder;
  // Sort keys are made to be compared byte by byte as unsigned values, which is how std::string
  // compares them.
  if (const int order = a.orderKey.compare(b.orderKey)) return order < 0;
  return a.name < b.name;
}

// The desktop's order: the collation of the user's locale without regard to case, digit runs by
// their value. The C locale's collation is the bytes' order, which no file manager shows: the root
// collation stands for it. Without a collator the keys stay empty and the names' bytes decide.
FolderListing::FolderListing() {
  UErrorCode status = U_ZERO_ERROR;
  const std::string locale = uloc_getDefault();
  fCollator = ucol_open(locale.rfind("en_US_POSIX", 0) == 0 ? "" : locale.c_str(), &status);
  if (U_FAILURE(status)) {
    if (fCollator) ucol_close(fCollator);
    fCollator = nullptr;
    return;
  }
  // Secondary strength still tells accents apart but not case, so "a" and "A" get equal keys and
  // their bytes settle the order. Numeric collation puts "file9" before "file10".
  ucol_setAttribute(fCollator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
  ucol_setAttribute(fCollator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
}

FolderListing::~FolderListing() {
  Close();
  if (fCollator) ucol_close(fCollator);
}

std::string FolderListing::OrderKeyOf(const std::u16string& shown) const {
  if (!fCollator) return {};
  const auto* text = reinterpret_cast<const UChar*>(shown.data());
  // The first size is a guess that usually spares a second call; ucol_getSortKey returns the
  // length it needs, closing zero included, so a longer key is made again in full.
  std::string key(shown.size() * 4 + 16, '\0');
  int32_t length = ucol_getSortKey(fCollator, text, int32_t(shown.size()), reinterpret_cast<uint8_t*>(key.data()),
                                   int32_t(key.size()));
  if (length > int32_t(key.size())) {
    key.resize(size_t(length));
    length = ucol_getSortKey(fCollator, text, int32_t(shown.size()), reinterpret_cast<uint8_t*>(key.data()),
                             int32_t(key.size()));
  }
  // A length of 0, which means failure, becomes an empty key here instead of a negative size.
  key.resize(size_t(std::max(length, 1) - 1));  // without the key's closing zero
  return key;
}

void FolderListing::Close() {
  if (fFolder) closedir(fFolder);
  fFolder = nullptr;
}

// The old listing is dropped before opendir is tried, so after a failure nothing of the former
// folder remains and ReadMore returns true at once.
bool FolderListing::Open(const std::string& folder) {
  Close();
  fPath = folder;
  fError.clear();
  fEntries.clear();
  fShown.clear();
  fFolder = opendir(folder.c_str());
  if (!fFolder) {
    fError = std::strerror(errno);
    return false;
  }
  return true;
}

// The count limits directory entries looked at, not names added: "." and ".." use up turns as
// well. True can come together with new names, so the caller should look at the list after the
// last call too.
bool FolderListing::ReadMore(int32_t count) {
  if (!fFolder) return true;
  std::vector<FolderEntry> batch;
  for (int32_t read = 0; read < count; ++read) {
    // readdir returns null both at the end and on an error; only an errno cleared beforehand tells
    // them apart.
    errno = 0;
    const dirent* entry = readdir(fFolder);
    if (!entry) {
      if (errno != 0) fError = std::strerror(errno);
      // Closing is what marks the listing as complete. The names read before an error are still
      // merged below.
      Close();
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    FolderEntry item;
    item.name = entry->d_name;
    item.shown = ToUtf16(DecodeLeniently(item.name));
    item.orderKey = OrderKeyOf(item.shown);
    item.isFolder = IsFolderEntry(fFolder, entry);
    batch.push_back(std::move(item));
  }
  Merge(batch);
  return fFolder == nullptr;
}

void FolderListing::Merge(std::vector<FolderEntry>& batch) {
  if (batch.empty()) return;
  std::sort(batch.begin(), batch.end(), FolderEntryBefore);
  const size_t middle = fEntries.size();
  fEntries.insert(fEntries.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
  std::inplace_merge(fEntries.begin(), fEntries.begin() + std::ptrdiff_t(middle), fEntries.end(), FolderEntryBefore);
  // The merge moves entries to new positions, so the indices in fShown must be rebuilt; a shown
  // index kept from before a batch may now mean another entry.
  Refilter();
}

bool FolderListing::Passes(const FolderEntry& entry) const {
  // The hidden rule comes first, so it also covers folders; past it a folder passes whatever the
  // filter, which lets the user still walk through the tree.
  if (!fShowHidden && entry.name[0] == '.') return false;
  if (entry.isFolder) return true;
  if (fFoldersOnly) return false;
  if (fFilter.allFiles) return true;
  const std::string extension = ExtensionOf(entry.name);
  return std::any_of(fFilter.extensions.begin(), fFilter.extensions.end(),
                     [&extension](const std::string& wanted) { return SameWithoutCase(wanted, extension); });
}

// fShown holds positions in fEntries in rising order, so it takes over their sorting and no change
// of filter needs the folder read again.
void FolderListing::Refilter() {
  fShown.clear();
  for (size_t i = 0; i < fEntries.size(); ++i) {
    if (Passes(fEntries[i])) fShown.push_back(int32_t(i));
  }
}

void FolderListing::SetShowHidden(bool show) {
  fShowHidden = show;
  Refilter();
}

void FolderListing::SetFilter(const FolderFilter& filter) {
  fFilter = filter;
  Refilter();
}

void FolderListing::SetFoldersOnly(bool only) {
  fFoldersOnly = only;
  Refilter();
}

int32_t FolderListing::FindShown(const std::string& name) const {
  for (size_t i = 0; i < fShown.size(); ++i) {
    if (fEntries[size_t(fShown[i])].name == name) return int32_t(i);
  }
  return -1;
}

std::string FolderListing::Complete(const std::string& typed) const {
  // The second pass runs only when no shown name matches in exact case. Its answer takes the
  // spelling of the first match, so "RE" may become "read".
  for (const bool exactCase : {true, false}) {
    const FolderEntry* first = nullptr;
    size_t common = 0;
    for (int32_t shown : fShown) {
      const std::string& name = fEntries[size_t(shown)].name;
      if (!BeginsWith(name, typed, exactCase)) continue;
      if (!first) {
        first = &fEntries[size_t(shown)];
        common = name.size();
        continue;
      }
      // The common length only shrinks from one match to the next: for "re", "readings" starts at
      // 8 and "readme" cuts it to 4, leaving "read".
      size_t k = typed.size();
      while (k < common && k < name.size() &&
             (exactCase ? name[k] == first->name[k] : std::tolower(uint8_t(name[k])) == std::tolower(uint8_t(first->name[k]))))
        ++k;
      common = k;
    }
    // A cut inside a character would leave a name that is not the folder's.
    while (first && common > typed.size() && (uint8_t(first->name[common]) & 0xC0) == 0x80) --common;
    if (first) return first->name.substr(0, common);
  }
  return typed;
}
