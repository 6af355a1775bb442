// HostRegistry: each call reads the hive's file and a change writes it again, so that two running
// programs see each other's keys. A key exists when its path, or a path below it, is stored; the
// file lists every stored key as a line "[path]" followed by its values, one per line:
// "name"=sz:"text", "name"=expand:"text" or "name"=dword:hex, with backslash escapes in quotes.
#include "platform/host/HostRegistry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/host/HostFolders.h"

// A hive's root holds no path, so that the roots are constant data; an opened key holds its own.
struct HostRegistryKey {
  // Index into kHiveNames and kRoots, so the two tables must keep the same order.
  int hive;
  // Set for the roots and for keys from RegCreateKeyA; RegSetValueExA and RegDeleteValueA refuse a
  // key without it.
  bool writable;
  // True only for the entries of kRoots. It tells PathOf and RegCloseKey that no OpenedRegistryKey
  // stands behind the handle.
  bool predefined;
};

namespace {

// These names also form the hives' file names, so changing one would leave the stored hive behind.
constexpr const char* kHiveNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"};
constexpr int kLocalMachine = 2;

// What every Windows system holds and the program relies on finding.
constexpr const char* kSystemKeys[] = {"SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application"};

// The form that RegOpenKeyExA and RegCreateKeyA allocate and RegCloseKey frees. It holds only a
// hive and a path, no loaded data, so a handle stays usable however often the file is rewritten.
struct OpenedRegistryKey : HostRegistryKey {
  std::string path;
};

// The hives' roots are never written: the calls give a predefined key back without touching it.
constexpr HostRegistryKey kRoots[] = {{0, true, true}, {1, true, true}, {2, true, true}};

// Empty for a hive's root.
std::string PathOf(HKEY key) {
  // The cast holds because a key that is not predefined was made as an OpenedRegistryKey.
  return key->predefined ? std::string() : static_cast<const OpenedRegistryKey*>(key)->path;
}

// The type decides which member counts: number for REG_DWORD, text for the others. An empty name
// is allowed and is what a null name in the calls stands for.
struct Value {
  std::string name;
  uint32_t type;
  std::string text;
  uint32_t number;
};

// One stored key. The path runs from the hive's root without a leading backslash; it is empty for
// the entry that holds values set on the root itself.
struct Key {
  std::string path;
  std::vector<Value> values;
};

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// path lies below (or is) parent.
bool IsUnder(const std::string& path, const std::string& parent) {
  // The root has no path, so each key of the hive lies below it.
  if (parent.empty()) return true;
  if (path.size() < parent.size() || !SameName(path.substr(0, parent.size()), parent)) return false;
  // The character after the prefix must be a separator: "A\B" lies under "A", while "AB" does not,
  // though it starts with the same letter.
  return path.size() == parent.size() || path[parent.size()] == '\\';
}

// Backslashes at either end of subKey are dropped, so "A" with "\B\" gives "A\B". A null or empty
// subKey gives path itself, which lets a caller open the same key again.
std::string Join(const std::string& path, const char* subKey) {
  std::string sub = subKey ? subKey : "";
  while (!sub.empty() && sub.back() == '\\') sub.pop_back();
  while (!sub.empty() && sub.front() == '\\') sub.erase(0, 1);
  if (path.empty()) return sub;
  return sub.empty() ? path : path + "\\" + sub;
}

std::string HiveFile(int hive) { return HostWindowsFolder() + "/" + kHiveNames[hive] + ".reg"; }

// Keeps a key or value on one line of the file: control characters become a hex form (a line feed
// is written as \x0A), and quotes, backslashes and closing brackets get a backslash so that
// Unescape does not stop at them.
std::string Escape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == '\\' || c == '"' || c == ']') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c == 0x7F) {
      // Room for the backslash, the x, two digits and the terminating zero.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}

// Reads an escaped text from at up to the closing character; at moves past it.
std::string Unescape(const std::string& line, size_t* at, char closing) {
  std::string out;
  size_t i = *at;
  // Only a closing character without a backslash ends the text, since an escaped pair is consumed
  // whole below.
  while (i < line.size() && line[i] != closing) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      if (line[i + 1] == 'x' && i + 3 < line.size()) {
        out += char(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        i += 4;
        continue;
      }
      out += line[i + 1];
      i += 2;
      continue;
    }
    out += line[i++];
  }
  *at = i < line.size() ? i + 1 : i;
  return out;
}

// One value line; false when it is not one.
bool ParseValue(const std::string& line, Value* value) {
  if (line.empty() || line[0] != '"') return false;
  // Starts after the opening quote; Unescape then leaves at on the equals sign.
  size_t at = 1;
  value->name = Unescape(line, &at, '"');
  if (at >= line.size() || line[at] != '=') return false;
  std::string rest = line.substr(at + 1);
  if (rest.rfind("dword:", 0) == 0) {
    value->type = REG_DWORD;
    value->number = uint32_t(std::strtoul(rest.c_str() + 6, nullptr, 16));
    return true;
  }
  bool expand = rest.rfind("expand:\"", 0) == 0;
  if (!expand && rest.rfind("sz:\"", 0) != 0) return false;
  // The lengths of the two prefixes with their opening quote: expand:" has 8 characters, sz:" has
  // 4.
  size_t start = expand ? 8 : 4;
  value->type = expand ? REG_EXPAND_SZ : REG_SZ;
  value->text = Unescape(rest, &start, '"');
  return true;
}

// A missing file reads as a hive without keys. Lines that are neither a key nor a value are passed
// over, as are values before the first key. The order of the file is kept, and the enumerating
// calls depend on it.
std::vector<Key> LoadHive(int hive) {
  std::vector<Key> keys;
  std::ifstream file(HiveFile(hive));
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line[0] == '[') {
      size_t at = 1;
      keys.push_back(Key{Unescape(line, &at, ']'), {}});
    } else if (Value value; !keys.empty() && ParseValue(line, &value)) {
      keys.back().values.push_back(value);
    }
  }
  if (hive == kLocalMachine) {
    for (const char* system : kSystemKeys) {
      bool present = false;
      // A key below the system key is enough, since it makes the system key exist too. Otherwise
      // the key is added in memory and reaches the file with the next change to this hive.
      for (const Key& key : keys) present = present || IsUnder(key.path, system);
      if (!present) keys.push_back(Key{system, {}});
    }
  }
  return keys;
}

// Writes the whole hive from keys, so a caller must pass what LoadHive gave plus its change;
// anything left out is lost from the file.
bool SaveHive(int hive, const std::vector<Key>& keys) {
  std::ostringstream text;
  for (const Key& key : keys) {
    text << '[' << Escape(key.path) << "]\n";
    for (const Value& v : key.values) {
      text << '"' << Escape(v.name) << "\"=";
      if (v.type == REG_DWORD) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", v.number);
        text << "dword:" << hex << '\n';
      } else {
        text << (v.type == REG_EXPAND_SZ ? "expand:\"" : "sz:\"") << Escape(v.text) << "\"\n";
      }
    }
  }
  const std::string path = HiveFile(hive);
  const std::string temporary = path + ".new";
  int fd = open(temporary.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string bytes = text.str();
  // A short write counts as a failure. The sync comes before the rename, so that the new name does
  // not stand for data still unwritten.
  bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && fsync(fd) == 0;
  // Close comes first in the expression so that the descriptor is closed even after a failed
  // write.
  written = close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

// Also true for a path that is only the parent of a stored key: with "A\B" stored, "A" exists,
// though Find gives null for it.
bool Exists(const std::vector<Key>& keys, const std::string& path) {
  if (path.empty()) return true;
  for (const Key& key : keys)
    if (IsUnder(key.path, path)) return true;
  return false;
}

// Finds only a key with an entry of its own. The pointer goes into the vector, so adding a key
// afterwards makes it invalid.
Key* Find(std::vector<Key>& keys, const std::string& path) {
  for (Key& key : keys)
    if (SameName(key.path, path)) return &key;
  return nullptr;
}

bool Valid(HKEY key) { return key && key->hive >= 0 && key->hive < 3; }

}  // namespace

const HKEY HKEY_CLASSES_ROOT = const_cast<HKEY>(&kRoots[0]);
const HKEY HKEY_CURRENT_USER = const_cast<HKEY>(&kRoots[1]);
const HKEY HKEY_LOCAL_MACHINE = const_cast<HKEY>(&kRoots[2]);

// The result is null on failure. On success the caller owns the new key and gives it back through
// RegCloseKey, even when subKey is empty and the key opened is the same one.
int32_t RegOpenKeyExA(HKEY key, const char* subKey, uint32_t, uint32_t access, HKEY* result) {
  *result = nullptr;
  if (!Valid(key)) return ERROR_INVALID_HANDLE;
  std::string path = Join(PathOf(key), subKey);
  if (!Exists(LoadHive(key->hive), path)) return ERROR_FILE_NOT_FOUND;
  *result = new OpenedRegistryKey{{key->hive, (access & KEY_WRITE & ~KEY_READ) != 0, false}, path};
  return ERROR_SUCCESS;
}

int32_t RegCreateKeyA(HKEY key, const char* subKey, HKEY* result) {
  *result = nullptr;
  if (!Valid(key)) return ERROR_INVALID_HANDLE;
  std::string path = Join(PathOf(key), subKey);
  std::vector<Key> keys = LoadHive(key->hive);
  // Asks Find rather than Exists, so a key known only through its subkeys gets an entry of its
  // own. The keys above need none, as the stored path implies them.
  if (!path.empty() && !Find(keys, path)) {
    keys.push_back(Key{path, {}});
    if (!SaveHive(key->hive, keys)) return ERROR_ACCESS_DENIED;
  }
  *result = new OpenedRegistryKey{{key->hive, true, false}, path};
  return ERROR_SUCCESS;
}

int32_t RegCloseKey(HKEY key) {
  if (!key) return ERROR_INVALID_HANDLE;
  // The roots are constant data and must not be deleted. The cast is needed because the base has
  // no virtual destructor and the path belongs to the derived type.
  if (!key->predefined) delete static_cast<OpenedRegistryKey*>(key);
  return ERROR_SUCCESS;
}

int32_t RegSetValueExA(HKEY key, const char* name, uint32_t, uint32_t type, const uint8_t* data, uint32_t size) {
  if (!Valid(key)) return ERROR_INVALID_HANDLE;
  if (!key->writable) return ERROR_ACCESS_DENIED;
  Value value{name ? name : "", type, "", 0};
  if (type == REG_DWORD) {
    if (size < 4 || !data) return ERROR_INVALID_HANDLE;
    // Copied bytewise, as data need not be aligned for a 32-bit number.
    std::memcpy(&value.number, data, 4);
  } else {
    const char* text = reinterpret_cast<const char*>(data);
    // The text ends at its first zero or after size bytes, so a text without a terminating zero is
    // taken too. Null data gives an empty text.
    value.text.assign(text ? text : "", text ? strnlen(text, size) : 0);
  }
  std::vector<Key> keys = LoadHive(key->hive);
  Key* stored = Find(keys, PathOf(key));
  // A key that exists only through its subkeys gets its own entry here, with its first value.
  if (!stored) {
    keys.push_back(Key{PathOf(key), {}});
    stored = &keys.back();
  }
  bool replaced = false;
  for (Value& v : stored->values) {
    if (SameName(v.name, value.name)) {
      // Replacing in place keeps the value's index for RegEnumValueA; the name takes the letter
      // case of the latest call.
      v = value;
      replaced = true;
    }
  }
  if (!replaced) stored->values.push_back(value);
  return SaveHive(key->hive, keys) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

int32_t RegQueryValueExA(HKEY key, const char* name, uint32_t*, uint32_t* type, uint8_t* data, uint32_t* size) {
  if (!Valid(key)) return ERROR_INVALID_HANDLE;
  std::vector<Key> keys = LoadHive(key->hive);
  const Key* stored = Find(keys, PathOf(key));
  if (!stored) return ERROR_FILE_NOT_FOUND;
  for (const Value& v : stored->values) {
    if (!SameName(v.name, name ? name : "")) continue;
    if (type) *type = v.type;
    // A text counts its terminating zero: "abc" needs 4 bytes.
    uint32_t needed = v.type == REG_DWORD ? 4 : uint32_t(v.text.size() + 1);
    // The room is read before size is overwritten with the need, so a caller answered
    // ERROR_MORE_DATA knows how much to allocate. With data but no size the room counts as 0.
    uint32_t room = size ? *size : 0;
    if (size) *size = needed;
    if (!data) return ERROR_SUCCESS;
    if (room < needed) return ERROR_MORE_DATA;
    if (v.type == REG_DWORD) std::memcpy(data, &v.number, 4);
    else std::memcpy(data, v.text.c_str(), needed);
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

// Subkeys are derived from the stored paths, so one that is only implied by a deeper key is listed
// as well.
int32_t RegEnumKeyA(HKEY key, uint32_t index, char* name, uint32_t size) {
  if (!Valid(key)) return ERROR_INVALID_HANDLE;
  std::vector<std::string> children;
  const std::string path = PathOf(key);
  for (const Key& stored : LoadHive(key->hive)) {
    if (!IsUnder(stored.path, path) || stored.path.size() == path.size()) continue;
    // Skips the parent and its separator: under "A", the stored "A\B\C" leaves "B\C", whose first
    // part "B" is the child.
    std::string rest = stored.path.substr(path.empty() ? 0 : path.size() + 1);
    std::string child = rest.substr(0, rest.find('\\'));
    bool seen = false;
    // Several stored keys can share a child, as "A\B\C" and "A\B\D" do; it is listed once, at its
    // first place.
    for (const std::string& c : children) seen = seen || SameName(c, child);
    if (!seen) children.push_back(child);
  }
  if (index >= children.size()) return ERROR_NO_MORE_ITEMS;
  if (children[index].size() + 1 > size) return ERROR_MORE_DATA;
  std::memcpy(name, children[index].c_str(), children[index].size() + 1);
  return ERROR_SUCCESS;
}

int32_t RegEnumValueA(HKEY key, uint32_t index, char* name, uint32_t* size) {
  if (!Valid(key)) return ERROR_INVALID_HANDLE;
  std::vector<Key> keys = LoadHive(key->hive);
  const Key* stored = Find(keys, PathOf(key));
  if (!stored || index >= stored->values.size()) return ERROR_NO_MORE_ITEMS;
  const std::string& found = stored->values[index].name;
  // The room must include the terminating zero, while the length given back leaves it out: "Path"
  // needs 5 and answers 4. When the room is too small, size stays as it was.
  if (found.size() + 1 > *size) return ERROR_MORE_DATA;
  std::memcpy(name, found.c_str(), found.size() + 1);
  *size = uint32_t(found.size());
  return ERROR_SUCCESS;
}

int32_t RegDeleteValueA(HKEY key, const char* name) {
  if (!Valid(key)) return ERROR_INVALID_HANDLE;
  if (!key->writable) return ERROR_ACCESS_DENIED;
  std::vector<Key> keys = LoadHive(key->hive);
  Key* stored = Find(keys, PathOf(key));
  if (!stored) return ERROR_FILE_NOT_FOUND;
  for (auto v = stored->values.begin(); v != stored->values.end(); ++v) {
    if (!SameName(v->name, name ? name : "")) continue;
    // The erase ends the use of the iterator, so the loop must be left here. The key's entry
    // stays, even without values.
    stored->values.erase(v);
    return SaveHive(key->hive, keys) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
  }
  return ERROR_FILE_NOT_FOUND;
}
