/*
 * Keeps the index of a client's cache as rows in memory and as an XML preferences file. The file
 * holds one string array per field rather than one record per row, so the entries at the same
 * position of the four arrays form a row. Load and Parse both clear the object and go through
 * ReadRows, from the file or from bytes in memory; Save splits the rows into columns again.
 */
#include "app/shell/VClientServerCache.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "app/shell/Utf8Texts.h"
#include "app/shell/VXmlPrefsFile.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

// The order must match kMembers below, since reading and writing pair the two by index.
constexpr const char* kColumns[] = {"Cache/ArchiveNames", "Cache/SourceNames", "Cache/Kinds", "Cache/Signatures"};
constexpr char kServerPath[] = "Cache/Server";

// The four columns, in the order of kColumns.
std::string ClientServerCacheRow::* const kMembers[] = {&ClientServerCacheRow::archiveName,
                                                       &ClientServerCacheRow::sourceName,
                                                       &ClientServerCacheRow::kind, &ClientServerCacheRow::signature};

// The columns of the prefs; rows only as far as all four reach.
void ReadRows(const VXmlPrefs& prefs, std::vector<ClientServerCacheRow>* rows, std::string* server) {
  rows->clear();
  VArrayString columns[4];
  // Starts at the largest value so that the first column sets it; columns of 5, 5, 4 and 5 strings
  // give 4 rows. A missing column ends the reading with no rows and no server name.
  int32_t count = INT32_MAX;
  for (int c = 0; c < 4; ++c) {
    if (!prefs.GetStringArray(Utf8Text(kColumns[c]), columns[c])) return;
    count = std::min(count, columns[c].GetCount());
  }
  // The string arrays count from 1.
  for (int32_t i = 1; i <= count; ++i) {
    ClientServerCacheRow row;
    for (int c = 0; c < 4; ++c) {
      VText element;
      columns[c].GetString(element, nullptr, i);
      row.*kMembers[c] = Utf8Of(element);
    }
    rows->push_back(row);
  }
  VText text;
  if (prefs.GetText(Utf8Text(kServerPath), text)) *server = Utf8Of(text);
}

}  // namespace

// Folder and file name are joined as given, with no separator put between them.
VClientServerCache::VClientServerCache(const std::string& folder) : fPath(folder + kCacheIndexFileName) {}

// The old contents are dropped first, so a failed load leaves the object empty. True means the
// file was read, not that it held rows.
bool VClientServerCache::Load() {
  rows.clear();
  server.clear();
  VFile file(fPath.c_str(), kCharSetUtf8, 0, 0, 0);
  VXmlPrefsFile prefs(&file, nullptr);
  if (!prefs.Load()) return false;
  ReadRows(prefs, &rows, &server);
  return true;
}

bool VClientServerCache::Parse(const std::string& bytes) {
  rows.clear();
  server.clear();
  VXmlPrefs prefs;
  if (!prefs.ParseBuffer(bytes.data(), int32_t(bytes.size()))) return false;
  ReadRows(prefs, &rows, &server);
  return true;
}

bool VClientServerCache::Save() const {
  VFile file(fPath.c_str(), kCharSetUtf8, 0, 0, 0);
  VXmlPrefsFile prefs(&file, nullptr);
  for (int c = 0; c < 4; ++c) {
    VArrayString column;
    for (const ClientServerCacheRow& row : rows)
      column.AppendString(Utf8Text(row.*kMembers[c]), false);
    if (!prefs.SetStringArray(Utf8Text(kColumns[c]), column)) return false;
  }
  // An empty server name is not set at all, which ReadRows accepts as a missing text.
  if (!server.empty() && !prefs.SetText(Utf8Text(kServerPath), Utf8Text(server))) return false;
  return prefs.Save();
}

bool IsCacheIndexFileName(const std::string& name) { return strcasecmp(name.c_str(), kCacheIndexFileName) == 0; }

std::string RemoveBackslashes(std::string name) {
  // std::remove only moves the kept characters forward; the erase cuts off what is left behind
  // them.
  name.erase(std::remove(name.begin(), name.end(), '\\'), name.end());
  return name;
}
