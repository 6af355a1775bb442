// HostPaths: case folding through towlower in a private UTF-8 locale, so that the program's own
// locale is not touched; folder searches with readdir.
#include "platform/host/HostPaths.h"

#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "platform/host/HostState.h"

namespace {

// Made on first use and kept in the host state, so later calls reuse the same locale.
locale_t Utf8Locale() {
  locale_t& locale = CurrentHostState().started.utf8Locale;
  if (!locale) {
    locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    // Without the UTF-8 locale, names still compare, but only ASCII letters fold.
    if (!locale) locale = newlocale(LC_CTYPE_MASK, "C", locale_t(0));
  }
  return locale;
}

// One UTF-8 character; a byte that does not start a valid sequence stands for itself, kept apart
// from every character (0xDC00 + the byte).
char32_t NextChar(const std::string& s, size_t* i) {
  const uint8_t b0 = uint8_t(s[*i]);
  if (b0 < 0x80) {
    ++*i;
    return b0;
  }
  // The lead byte tells how many continuation bytes follow; a stray continuation byte (0x80 to
  // 0xBF) gets 0 and is returned as a lone byte.
  const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
  if (extra == 0) {
    ++*i;
    return 0xDC00 | b0;
  }
  // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0x1F, leaving 3; the loop then
  // makes (3 << 6) | 0x29 = 0xE9.
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    const size_t at = *i + size_t(k);
    if (at >= s.size() || (uint8_t(s[at]) & 0xC0) != 0x80) {
      // Only the lead byte is consumed when the sequence is cut short or broken, so decoding
      // resumes at the very next byte.
      ++*i;
      return 0xDC00 | b0;
    }
    c = (c << 6) | (uint8_t(s[at]) & 0x3F);
  }
  *i += size_t(extra) + 1;
  return c;
}

// lstat looks at the link itself, so a link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string Join(const std::string& folder, const std::string& name) {
  // An empty folder stands for the current one; adding a separator here would turn a relative path
  // into one from the root.
  if (folder.empty()) return name;
  if (folder.back() == kHostPathSeparator) return folder + name;
  return folder + kHostPathSeparator + name;
}

// Empty pieces are dropped: "/a//b/" gives "a" and "b". Leading and trailing separators are lost
// with them, so callers that need those put them back.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t next = path.find(kHostPathSeparator, at);
    if (next == std::string::npos) next = path.size();
    if (next > at) parts.push_back(path.substr(at, next - at));
    at = next + 1;
  }
  return parts;
}

}  // namespace

std::string HostPathFromWindowsForm(const std::string& path) {
  size_t start = 0;
  // The cast matters: isalpha is undefined for negative values, which a UTF-8 byte in a signed
  // char would be.
  if (path.size() >= 2 && std::isalpha(uint8_t(path[0])) && path[1] == ':') start = 2;
  if (start == 0 && path.find('\\') == std::string::npos) return path;
  std::string converted = path.substr(start);
  for (char& c : converted) {
    if (c == '\\') c = kHostPathSeparator;
  }
  // "C:\x" and "C:x" both name x from the root: the drive is the one volume there is.
  if (start == 2 && (converted.empty() || converted[0] != kHostPathSeparator)) {
    converted.insert(converted.begin(), kHostPathSeparator);
  }
  return converted;
}

bool HostSameNameIgnoringCase(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t ca = NextChar(a, &i);
    const char32_t cb = NextChar(b, &j);
    if (ca == cb) continue;
    if (towlower_l(wint_t(ca), Utf8Locale()) != towlower_l(wint_t(cb), Utf8Locale())) return false;
  }
  // Both must be used up, otherwise "ab" would equal "abc".
  return i == a.size() && j == b.size();
}

// Leaves *actual untouched when nothing matches; HostResolvePath relies on this to keep a missing
// component as written.
bool HostMatchFolderEntry(const std::string& folder, const std::string& name, std::string* actual) {
  if (Exists(Join(folder, name))) {
    *actual = name;
    return true;
  }
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    const std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    // readdir gives no fixed order, so the smallest match is kept: for "readme", "README" wins
    // over "Readme" whichever is read first.
    if (HostSameNameIgnoringCase(candidate, name) && (!found || candidate < *actual)) {
      *actual = candidate;
      found = true;
    }
  }
  closedir(dir);
  return found;
}

bool HostResolvePath(const std::string& path, std::string* actual) {
  if (path.empty()) {
    actual->clear();
    return false;
  }
  if (Exists(path)) {
    *actual = path;
    return true;
  }
  std::string resolved = path[0] == kHostPathSeparator ? std::string(1, kHostPathSeparator) : std::string();
  const std::vector<std::string> parts = Components(path);
  bool exists = true;
  for (const std::string& part : parts) {
    std::string name = part;
    // Once a component is missing, exists stays false and no further folder is searched. "." and
    // ".." bypass matching, since the search skips those entries.
    if (exists && part != "." && part != "..") exists = HostMatchFolderEntry(resolved, part, &name);
    resolved = Join(resolved, name);
  }
  // Components dropped the trailing separator; it is restored so that the result still names a
  // folder, which HostItemPath builds on.
  if (path.back() == kHostPathSeparator && resolved.back() != kHostPathSeparator) resolved += kHostPathSeparator;
  *actual = resolved;
  // The last check covers what the loop did not test, such as ".." components or a trailing
  // separator after something that is not a folder.
  return exists && Exists(resolved);
}

std::string HostItemPath(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && path[end - 1] == kHostPathSeparator) --end;
  // The search starts before any trailing separators, so for "/a/B/" it finds the one before "B".
  // The folder "/a/" is resolved and "B/" is appended unchanged.
  const size_t slash = path.rfind(kHostPathSeparator, end - 1);
  if (slash == std::string::npos || end <= 1) return path;
  std::string folder;
  // The result is ignored on purpose of use: a folder that does not exist still yields a usable
  // path, with its missing part as written.
  HostResolvePath(path.substr(0, slash + 1), &folder);
  if (folder.empty() || folder.back() != kHostPathSeparator) folder += kHostPathSeparator;
  return folder + path.substr(slash + 1);
}

bool HostItemExists(const std::string& path) { return !path.empty() && Exists(HostItemPath(path)); }

// Works on the text alone, so ".." after a link removes the link's name rather than going to the
// parent of its target. "/a/./b/../c/" becomes "/a/c".
std::string HostAbsolutePath(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != kHostPathSeparator) {
    char buffer[PATH_MAX];
    const std::string current = getcwd(buffer, sizeof buffer) ? buffer : "/";
    full = Join(current, full);
  }
  std::vector<std::string> kept;
  for (const std::string& part : Components(full)) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root there is nothing left to remove, and ".." is dropped.
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(part);
  }
  std::string out;
  for (const std::string& part : kept) out += kHostPathSeparator + part;
  return out.empty() ? std::string(1, kHostPathSeparator) : out;
}

std::string HostRealPath(const std::string& path) {
  std::string actual;
  // Case is matched first, because realpath itself takes names exactly.
  if (!HostResolvePath(path, &actual)) return std::string();
  char buffer[PATH_MAX];
  return realpath(actual.c_str(), buffer) ? std::string(buffer) : std::string();
}
