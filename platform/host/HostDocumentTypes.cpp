// The desktop entry's Exec line quotes the program's path by the desktop-entry rules (the quoted
// form, then the string escapes), so that no path can add an argument or a field code. Extensions
// come from the program's resources: one that is not a plain name of letters and digits is left out.
#include "platform/host/HostDocumentTypes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool IsPlainExtension(const std::string& extension) {
  if (extension.size() < 2 || extension[0] != '.') return false;
  for (size_t i = 1; i < extension.size(); ++i) {
    if (!std::isalnum(static_cast<unsigned char>(extension[i]))) return false;
  }
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += (static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
    }
  }
  return out;
}

// A value of a desktop entry holds no line break; a backslash is written twice.
std::string EntryValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n' || c == '\r') out += ' ';
    else out += c;
  }
  return out;
}

// The Exec quoting: inside double quotes, '"', '`', '$' and '\' take a backslash; '%' is doubled.
std::string QuotedArgument(const std::string& argument) {
  std::string out = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Written beside and renamed over, so that the desktop never reads half a file. True when the
// file now says `text`; *changed when it did not before.
bool WriteIfChanged(const fs::path& path, const std::string& text, bool* changed) {
  std::error_code error;
  if (fs::exists(path, error) && ReadWhole(path) == text) return true;
  fs::create_directories(path.parent_path(), error);
  const fs::path temporary = path.string() + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  // On the disk before the rename, so that a crash leaves the old file or the new one, whole.
  const bool whole = done == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!whole) {
    fs::remove(temporary, error);
    return false;
  }
  fs::rename(temporary, path, error);
  if (error) {
    fs::remove(temporary, error);
    return false;
  }
  *changed = true;
  return true;
}

// Runs a desktop tool by name with one folder argument, without a shell; a missing tool is no fault.
void RunTool(const char* tool, const std::string& folder) {
  const std::string argument = folder;
  char* argv[] = {const_cast<char*>(tool), const_cast<char*>(argument.c_str()), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  if (posix_spawnp(&child, tool, &actions, nullptr, argv, environ) == 0) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

std::string MimePackage(const std::vector<HostDocumentType>& types) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const HostDocumentType& type : types) {
    xml += "  <mime-type type=\"" + XmlEscaped(HostDocumentMimeType(type.className)) + "\">\n";
    xml += "    <comment>" + XmlEscaped(type.description) + "</comment>\n";
    xml += "    <glob pattern=\"*" + Lower(type.extension) + "\"/>\n";
    xml += "  </mime-type>\n";
  }
  return xml + "</mime-info>\n";
}

std::string DesktopEntry(const std::string& programName, const std::string& programPath,
                         const std::vector<HostDocumentType>& types) {
  std::string mimeTypes;
  for (const HostDocumentType& type : types) {
    if (type.opens) mimeTypes += HostDocumentMimeType(type.className) + ";";
  }
  std::string entry = "[Desktop Entry]\nType=Application\n";
  entry += "Name=" + EntryValue(programName) + "\n";
  entry += "Exec=" + EntryValue(QuotedArgument(programPath)) + " %f\n";
  if (!mimeTypes.empty()) entry += "MimeType=" + mimeTypes + "\n";
  entry += "NoDisplay=true\nTerminal=false\n";
  return entry;
}

}  // namespace

std::string HostUserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share";
  return {};
}

std::string HostDocumentMimeType(const std::string& className) {
  std::string name = Lower(className);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '+' && c != '-') c = '-';
  }
  return "application/x-q9-" + name;
}

bool HostRegisterDocumentTypes(const std::string& programName, const std::string& programPath,
                               const std::vector<HostDocumentType>& types, const std::string& dataFolder) {
  std::vector<HostDocumentType> kept;
  for (const HostDocumentType& type : types) {
    if (IsPlainExtension(type.extension) && !type.className.empty()) kept.push_back(type);
  }
  if (kept.empty() || dataFolder.empty()) return false;
  const std::string id = "q9-" + Lower(programName);
  const fs::path mime = fs::path(dataFolder) / "mime";
  const fs::path applications = fs::path(dataFolder) / "applications";
  bool mimeChanged = false;
  bool entryChanged = false;
  const bool written = WriteIfChanged(mime / "packages" / (id + ".xml"), MimePackage(kept), &mimeChanged) &&
                       WriteIfChanged(applications / (id + ".desktop"), DesktopEntry(programName, programPath, kept),
                                      &entryChanged);
  if (mimeChanged) RunTool("update-mime-database", mime.string());
  if (entryChanged) RunTool("update-desktop-database", applications.string());
  return written;
}
