/*
 * Reads and edits INI files line by line, keeping no copy in memory: a lookup opens the file,
 * walks it to the wanted section and key, and closes it again. The integer and string getters
 * share that walk and differ in how they turn the text into an answer. Writing loads the lines,
 * changes or adds one entry, and hands the whole text to the replace step, so comments, blank
 * lines and other sections survive an edit.
 */
#include "platform/host/HostIniFile.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/host/HostFolders.h"
#include "platform/host/HostPaths.h"
#include "platform/host/HostPrinters.h"

namespace {

// isspace also takes a carriage return, so lines of a file with Windows line ends compare cleanly.
// The cast to uint8_t matters: isspace is undefined for negative char values. Text of nothing but
// spaces comes back empty.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(uint8_t(s[b]))) ++b;
  while (e > b && std::isspace(uint8_t(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Calls visit with every key and value of the section, in the file's order, until it answers true.
template <typename Visit>
bool VisitSection(const char* section, const char* fileName, Visit visit) {
  // Checked before HostProfilePath, which searches the name without a null test of its own.
  if (!section || !fileName) return false;
  std::string path;
  HostResolvePath(HostProfilePath(fileName), &path);  // the exact name first, then without regard to case
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t[0] == '[') {
      size_t close = t.find(']');
      // With "[fonts] x", close is 6 and five characters from position 1 give "fonts"; without a
      // closing bracket the rest of the line is the name.
      std::string name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      // Reading goes on past the next header, so a later section of the same name is visited too.
      inSection = strcasecmp(name.c_str(), section) == 0;
      continue;
    }
    if (!inSection) continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    // Split at the first '=', so "a=b=c" gives key "a" and value "b=c".
    if (visit(Trim(t.substr(0, eq)), Trim(t.substr(eq + 1)))) return true;
  }
  return false;
}

// The first matching key wins, since answering true ends the walk. On false, value is left
// untouched, and callers put their default in themselves.
bool FindValue(const char* section, const char* key, const char* fileName, std::string* value) {
  if (!key) return false;
  return VisitSection(section, fileName, [&](const std::string& k, const std::string& v) {
    if (strcasecmp(k.c_str(), key) != 0) return false;
    *value = v;
    return true;
  });
}

}  // namespace

std::string HostProfilePath(const char* fileName) {
  // A name holding a slash is taken as a path already.
  if (std::strchr(fileName, '/')) return fileName;
  return HostWindowsFolder() + "/" + fileName;
}

uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue,
                               const char* fileName) {
  std::string value;
  if (!FindValue(section, key, fileName, &value)) return uint32_t(defaultValue);
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  uint32_t n = 0;
  while (i < value.size() && std::isdigit(uint8_t(value[i]))) n = n * 10 + uint32_t(value[i++] - '0');
  // The subtraction wraps, so "-12" gives 4294967284, the bits of int32_t -12. Digits stop at the
  // first other character: "12abc" gives 12.
  return negative ? uint32_t(0) - n : n;
}

namespace {

uint32_t CopyOut(const std::string& value, char* buffer, uint32_t size) {
  // Needs size of at least 1, which both callers check first; with 0, size - 1 would wrap to a
  // huge bound.
  size_t n = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), n);
  buffer[n] = 0;
  return uint32_t(n);
}

// The section's keys, each ending with a zero byte and the list with another; keys that do not fit
// whole are left out, as Windows cuts the list.
uint32_t CopyKeys(const char* section, const char* fileName, char* buffer, uint32_t size) {
  uint32_t used = 0;
  VisitSection(section, fileName, [&](const std::string& k, const std::string&) {
    // The 2 covers this key's zero and the list's closing one. With size 8 and keys "ab", "cd",
    // "ef", used goes 0, 3, 6; the third would need 10 bytes, so the walk stops there.
    if (used + k.size() + 2 > size) return true;
    std::memcpy(buffer + used, k.c_str(), k.size() + 1);
    used += uint32_t(k.size() + 1);
    return false;
  });
  buffer[used] = 0;
  // An empty list also ends in two zeros, when the buffer has room for both.
  if (used + 1 < size) buffer[used + 1] = 0;
  return used;
}

}  // namespace

uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, uint32_t size, const char* fileName) {
  if (!buffer || size == 0) return 0;
  if (!key) return CopyKeys(section, fileName, buffer, size);
  std::string value;
  if (!FindValue(section, key, fileName, &value)) value = defaultValue ? defaultValue : "";
  return CopyOut(value, buffer, size);
}

uint32_t GetProfileStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                           uint32_t size) {
  if (!buffer || size == 0) return 0;
  std::string value;
  if (FindValue(section, key, kUserProfile, &value)) return CopyOut(value, buffer, size);
  // Windows keeps the spooler's default printer in this entry; here the spooler is asked.
  if (section && key && strcasecmp(section, "windows") == 0 && strcasecmp(key, "device") == 0)
    return CopyOut(HostDefaultPrinterEntry(), buffer, size);
  return CopyOut(defaultValue ? defaultValue : "", buffer, size);
}

namespace {

// The section name of a "[name]" line, empty for other lines.
std::string SectionOfLine(const std::string& line) {
  std::string t = Trim(line);
  if (t.empty() || t[0] != '[') return std::string();
  size_t close = t.find(']');
  return Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

bool IsKeyLine(const std::string& line, const char* key) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '[') return false;
  size_t eq = t.find('=');
  return eq != std::string::npos && strcasecmp(Trim(t.substr(0, eq)).c_str(), key) == 0;
}

// Changes at most one entry and leaves the other lines as they were. A key found is replaced or
// erased on the spot; otherwise the entry goes to sectionEnd, and a null value for a key that is
// not there changes nothing.
std::vector<std::string> EditedLines(std::vector<std::string> lines, const char* section, const char* key,
                                     const char* value) {
  const std::string entry = std::string(key) + "=" + (value ? value : "");
  size_t sectionEnd = std::string::npos;  // the line after the section's last line
  bool inSection = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string name = SectionOfLine(lines[i]);
    if (!name.empty()) {
      if (inSection) break;
      inSection = strcasecmp(name.c_str(), section) == 0;
      if (inSection) sectionEnd = i + 1;
      continue;
    }
    if (!inSection) continue;
    if (IsKeyLine(lines[i], key)) {
      if (value)
        lines[i] = entry;
      else
        lines.erase(lines.begin() + long(i));
      return lines;
    }
    // Blank lines do not move the end: adding y to "[a]", "x=1", "", "[b]" inserts it at index 2,
    // before the blank line.
    if (!Trim(lines[i]).empty()) sectionEnd = i + 1;
  }
  if (!value) return lines;
  if (sectionEnd == std::string::npos) {
    lines.push_back("[" + std::string(section) + "]");
    sectionEnd = lines.size();
  }
  lines.insert(lines.begin() + long(sectionEnd), entry);
  return lines;
}

}  // namespace

// Written beside the file and renamed over it: a crash leaves one whole file. An existing file keeps
// its permissions.
bool HostReplaceFile(const std::string& path, const std::string& bytes) {
  struct stat info;
  const mode_t mode = stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  const std::string temporary = path + ".new";
  // Owner-only until fchmod gives the final mode, which, unlike a mode passed to open, the umask
  // does not reduce. A leftover ".new" file is emptied and reused.
  int fd = open(temporary.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A short write counts as failure. The data is flushed before the rename, so the new name cannot
  // reach the disk ahead of its contents.
  bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fchmod(fd, mode) == 0 &&
                 fsync(fd) == 0;
  // close comes first in the condition so that the descriptor is released even after a failed
  // write.
  written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  const size_t slash = path.rfind('/');
  // Flushing the folder makes the rename itself durable. Its failure is ignored, as the file is
  // already replaced.
  int folder = open(slash == std::string::npos ? "." : path.substr(0, slash + 1).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
  return true;
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* fileName) {
  if (!section || !*section || !key || !*key || !fileName) return false;
  std::string path;
  // When the lookup fails, the name is used as given and the file is created under it.
  if (!HostResolvePath(HostProfilePath(fileName), &path)) path = HostProfilePath(fileName);
  std::error_code ignored;  // a first write makes the Windows folder
  if (const size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0)
    std::filesystem::create_directories(path.substr(0, slash), ignored);
  std::vector<std::string> lines;
  {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
  }
  std::ostringstream out;
  // Each line is written with a newline, so a last line that lacked one gains it.
  for (const std::string& line : EditedLines(std::move(lines), section, key, value)) out << line << "\n";
  return HostReplaceFile(path, out.str());
}

bool WriteProfileStringA(const char* section, const char* key, const char* value) {
  return WritePrivateProfileStringA(section, key, value, kUserProfile);
}
