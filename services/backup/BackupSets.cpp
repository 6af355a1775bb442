// BackupSets: names are matched without regard to case, as the sets' owners may have copied them.
#include "services/backup/BackupSets.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "toolbox/streams/UnitTexts.h"
#include "toolbox/values/VText.h"

namespace {

// DeleteBackupSet passes over names with this prefix and DeleteUnfinishedFiles looks for it, so
// UnfinishedName and both of them must agree on it. It is in lower case already, as it is compared
// with lowered names.
constexpr char kUnfinishedPrefix[] = ".unfinished-";

// The cast to unsigned char is needed: std::tolower is undefined for negative values, which the
// bytes of a UTF-8 name can be.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The text with "-" and the segment's number in four digits put before its last closing bracket
// (at its end when it has none).
std::u16string WithSegmentNumber(const std::u16string& text, int32_t segment) {
  // "N[0004]" with segment 2 gives "N[0004-0002]", and "N" alone gives "N-0002".
  const std::string digits = "-" + FourDigits(segment);
  const size_t close = text.rfind(u']');
  const size_t at = close == std::u16string::npos ? text.size() : close;
  return text.substr(0, at) + std::u16string(digits.begin(), digits.end()) + text.substr(at);
}

// The text without a "-" and digits that end the last pair of brackets of its file name.
std::u16string WithoutSegmentNumber(const std::u16string& text) {
  // Either separator starts the file name, so brackets in a folder's name are not taken for the
  // file's own.
  const size_t slash = text.find_last_of(u"/\\");
  const size_t start = slash == std::u16string::npos ? 0 : slash + 1;
  const size_t close = text.rfind(u']');
  if (close == std::u16string::npos || close < start) return text;
  // In "N[0004-0002]" the walk back from the bracket stops at the first digit after "-", and the
  // cut gives "N[0004]". In "N[0004]" it stops after "[", where no "-" stands, and the text comes
  // back unchanged.
  size_t at = close;
  while (at > start && text[at - 1] >= u'0' && text[at - 1] <= u'9') --at;
  if (at == close || at <= start || text[at - 1] != u'-') return text;
  const size_t open = text.rfind(u'[', at - 1);
  if (open == std::u16string::npos || open < start) return text;
  return text.substr(0, at - 1) + text.substr(close);
}

// The listing is complete before a caller deletes anything, so no file is unlinked while the
// folder is being read. A folder that cannot be opened gives an empty list.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return names;
}

}  // namespace

// Four digits are a minimum: 7 gives "0007", while 12345 keeps its five.
std::string FourDigits(int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", n);
  return text;
}

std::string ArchiveName(const std::string& folder, const std::string& base, int32_t set) {
  return folder + base + "[" + FourDigits(set) + "].Q9BK";
}

std::string LogBackupName(const std::string& folder, const std::string& base, int32_t set, int32_t sequence) {
  if (sequence == 1) return folder + base + "[" + FourDigits(set) + "].Q9BL";
  return folder + base + "[" + FourDigits(set) + "-" + FourDigits(sequence) + "].Q9BL";
}

// The prefix goes after the last slash, so the file stays in its final folder: "/b/N[0004].Q9BK"
// becomes "/b/.unfinished-N[0004].Q9BK".
std::string UnfinishedName(const std::string& finalPath) {
  const size_t slash = finalPath.rfind('/');
  const size_t at = slash == std::string::npos ? 0 : slash + 1;
  return finalPath.substr(0, at) + kUnfinishedPrefix + finalPath.substr(at);
}

void DeleteBackupSet(const std::string& folder, const std::string& base, int32_t set, std::vector<std::string>* archives,
                     std::vector<std::string>* logBackups) {
  if (set < 1 && !logBackups) return;
  // The closing bracket is left out so that numbered files match too: for set 4, "n[0004" finds
  // both "N[0004].Q9BK" and "N[0004-0002].Q9BK".
  const std::string archive = Lower(base + "[" + FourDigits(set));
  const std::string log = Lower(base + "[" + FourDigits(set - 1));
  for (const std::string& name : Names(folder)) {
    const std::string lower = Lower(name);
    // An unfinished name holds the same base and number and ends alike, so it would match below
    // without this test.
    if (lower.rfind(kUnfinishedPrefix, 0) == 0) continue;
    std::vector<std::string>* into = nullptr;
    // A null list turns its kind of file off; the other kind is still deleted.
    if (archives && set >= 1 && lower.find(archive) != std::string::npos && EndsWith(lower, ".q9bk")) into = archives;
    if (logBackups && set >= 1 && lower.find(log) != std::string::npos && EndsWith(lower, ".q9bl")) into = logBackups;
    // A path is listed only once its file is gone; one that could not be deleted is passed over
    // without an error.
    if (into && unlink((folder + name).c_str()) == 0) into->push_back(folder + name);
  }
}

void SegmentFileName(VString& base, VString& altBase, VString& extension, VString& name, int32_t segment,
                     bool firstFlag) {
  if (segment <= 0) {
    AssignUnits(base, WithoutSegmentNumber(UnitsOf(base)));
    AssignUnits(altBase, WithoutSegmentNumber(UnitsOf(altBase)));
    return;
  }
  std::u16string text;
  // The first file takes its number from altBase, the name without a folder; later ones are built
  // on base. No dot is added before the extension.
  if (segment == 1) text = firstFlag ? WithSegmentNumber(UnitsOf(altBase), 1) : UnitsOf(base);
  else text = WithSegmentNumber(UnitsOf(base), segment);
  AssignUnits(name, text + UnitsOf(extension));
}

std::string SegmentPath(const std::string& path, int32_t segment) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // A dot counts only after the last slash: "/b.x/N" has no extension, so its number goes at the
  // very end.
  const size_t end = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path.size() : dot;
  // Bytes are widened one by one, not decoded, and narrowed back below, so a UTF-8 path comes out
  // with its bytes unchanged.
  const std::u16string stem(path.begin(), path.begin() + long(end));
  const std::u16string numbered = WithSegmentNumber(stem, segment);
  std::string out;
  for (char16_t c : numbered) out += char(c);
  return out + path.substr(end);
}

void DeleteUnfinishedFiles(const std::string& folder, const std::string& base) {
  // The bracket closes the base: unfinished files of "N2" are not taken for those of "N".
  const std::string start = Lower(std::string(kUnfinishedPrefix) + base + "[");
  for (const std::string& name : Names(folder))
    if (Lower(name).rfind(start, 0) == 0) unlink((folder + name).c_str());
}
