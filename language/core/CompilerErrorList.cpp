// CompilerErrorList: the pending list, the filtered tree and the error file. A message equal to one
// pending or shown is dropped as it comes (and not counted); one that becomes a duplicate only as it
// moves into the tree is dropped then (it stays counted).
#include "language/core/CompilerErrorList.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <filesystem>
#include <unistd.h>
#include <fcntl.h>

#include "language/core/MethodEditorServices.h"
#include "platform/porting/TbTextConversion.h"

// Collects compile errors and warnings without duplicates, groups them by method for display and
// stepping, and writes them out as XML. Add puts an error on the pending list; ShowFiltered moves
// those that pass the filter into the tree, and HideKind moves one kind back. Both places own
// their errors through unique_ptr, so a move leaves an error's address alone and fCurrent can
// point at it in either. NextError, PreviousError and ErrorDocument call ShowFiltered first and so
// work on the tree as filtered. fChangeCount grows when the lists change, so a view can tell that
// it is out of date.
bool ACompilerError::operator==(const ACompilerError& other) const {
  return codeRef == other.codeRef && line == other.line && isError == other.isError && message == other.message;
}

// The message goes along as a length-prefixed text, so it is cut to 255 characters. A negative
// line gives no place to open.
void ACompilerError::GoTo() const {
  if (line < 0) return;
  unsigned char text[256];
  const size_t n = std::min<size_t>(message.size(), 255);
  text[0] = uint8_t(n);
  std::copy(message.begin(), message.begin() + long(n), text + 1);
  Installed<MethodEditorServices>().openMethodAtLine(Method(), line, text, isError == 0);
}

CompilerTreeItem* ACompilerErrorList::MethodItem(int16_t reference) {
  for (CompilerTreeItem& item : fTree)
    if (item.reference == reference) return &item;
  return nullptr;
}

void ACompilerErrorList::Restyle(CompilerTreeItem& item) {
  item.style = 2;
  for (const auto& child : item.children)
    if (child->isError) item.style = 1;
}

void ACompilerErrorList::Add(std::unique_ptr<ACompilerError> error) {
  for (const auto& pending : fPending)
    if (*pending == *error) return;
  if (CompilerTreeItem* item = MethodItem(error->Method())) {
    for (const auto& child : item->children)
      if (*child == *error) return;
  }
  if (error->isError) ++fErrors;
  else ++fWarnings;
  // Taken before the move below, which empties the pointer. The first error to arrive becomes the
  // current one.
  if (!fCurrent) fCurrent = error.get();
  // The newest goes to the front; ShowFiltered walks from the back, so errors enter the tree in
  // order of arrival.
  fPending.push_front(std::move(error));
  ++fChangeCount;
}

void ACompilerErrorList::Clear() {
  fPending.clear();
  fTree.clear();
  fErrors = fWarnings = 0;
  fCurrent = nullptr;
  ++fChangeCount;
}

int32_t ACompilerErrorList::ShowFiltered() {
  bool moved = false;
  // Going down keeps the indexes still to be visited valid after an erase.
  for (size_t i = fPending.size(); i-- > 0;) {
    if (!Passes(*fPending[i])) continue;
    std::unique_ptr<ACompilerError> error = std::move(fPending[i]);
    fPending.erase(fPending.begin() + long(i));
    moved = true;
    CompilerTreeItem* item = MethodItem(error->Method());
    if (!item) {
      fTree.push_back({error->Method(), error->name, 2, {}});
      item = &fTree.back();
    }
    const bool duplicate = std::any_of(item->children.begin(), item->children.end(),
                                       [&](const auto& child) { return *child == *error; });
    if (duplicate) {
      // The duplicate is destroyed at the end of this pass, so the current pointer has to let go
      // of it.
      if (fCurrent == error.get()) fCurrent = nullptr;
    } else {
      item->children.push_back(std::move(error));
    }
    Restyle(*item);
  }
  if (moved) ++fChangeCount;
  return fChangeCount;
}

int32_t ACompilerErrorList::HideKind(bool hideWarnings) {
  bool moved = false;
  for (auto item = fTree.begin(); item != fTree.end();) {
    auto& children = item->children;
    for (auto child = children.begin(); child != children.end();) {
      // With hideWarnings true the warnings match and leave the tree, with false the errors do.
      // The totals stay as they are, since nothing is discarded.
      if (((*child)->isError == 0) == hideWarnings) {
        // Children a, b end up as b, a at the front, and the walk from the back in ShowFiltered
        // restores a, b.
        fPending.push_front(std::move(*child));
        child = children.erase(child);
        moved = true;
      } else {
        ++child;
      }
    }
    // A method without children leaves the tree; NextError and PreviousError take a neighbour's
    // first or last child without checking.
    if (children.empty()) {
      item = fTree.erase(item);
    } else {
      Restyle(*item);
      ++item;
    }
  }
  if (moved) ++fChangeCount;
  return fChangeCount;
}

void ACompilerErrorList::ShowErrors(bool show) {
  fShowErrors = show;
  if (show) ShowFiltered();
  else HideKind(false);
}

void ACompilerErrorList::ShowWarnings(bool show) {
  fShowWarnings = show;
  if (show) ShowFiltered();
  else HideKind(true);
}

// Does not change the current error itself; SetCurrent does that. With a, b in one method and c in
// the next and last, b leads to c and c to null. When the current error is hidden but its method
// is shown, the step goes to the next method.
const ACompilerError* ACompilerErrorList::NextError() {
  ShowFiltered();
  if (fTree.empty() || !fCurrent) return nullptr;
  for (size_t m = 0; m < fTree.size(); ++m) {
    if (fTree[m].reference != fCurrent->Method()) continue;
    const auto& children = fTree[m].children;
    for (size_t c = 0; c + 1 < children.size(); ++c)
      if (children[c].get() == fCurrent) return children[c + 1].get();
    return m + 1 < fTree.size() ? fTree[m + 1].children.front().get() : nullptr;
  }
  return nullptr;
}

const ACompilerError* ACompilerErrorList::PreviousError() {
  ShowFiltered();
  if (fTree.empty() || !fCurrent) return nullptr;
  for (size_t m = 0; m < fTree.size(); ++m) {
    if (fTree[m].reference != fCurrent->Method()) continue;
    const auto& children = fTree[m].children;
    for (size_t c = 1; c < children.size(); ++c)
      if (children[c].get() == fCurrent) return children[c - 1].get();
    return m > 0 ? fTree[m - 1].children.back().get() : nullptr;
  }
  return nullptr;
}

// Null is ignored, so a step past either end can be passed on and keeps the current error.
void ACompilerErrorList::SetCurrent(const ACompilerError* error) {
  if (error) fCurrent = error;
}

namespace {

// A text of the Macintosh character set, cut to 255 characters, as UTF-8. The cut comes before the
// escaping, which only ever adds whole entities after it.
std::string Utf8(const std::string& mac) {
  unsigned char text[256];
  const size_t n = std::min<size_t>(mac.size(), 255);
  text[0] = uint8_t(n);
  std::copy(mac.begin(), mac.begin() + long(n), text + 1);
  char native[4 * 256 + 1];
  return TbTextToNativeEx(text, native, int32_t(sizeof native)) ? std::string(native) : std::string();
}

// Works one character at a time, so the ampersand of an added entity is not escaped again.
std::string Escaped(const std::string& text, bool attribute) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>' && !attribute) out += "&gt;";
    else if (c == '"' && attribute) out += "&quot;";
    else out += c;
  }
  return out;
}

}  // namespace

std::string ACompilerErrorList::ErrorDocument(const std::string& gmtDate) {
  ShowFiltered();
  const std::string end = "\r\n";
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + end;
  doc += "<!-- Created by Mirval on: " + gmtDate + "-->" + end;
  doc += "<ErrorList>" + end;
  for (const CompilerTreeItem& item : fTree) {
    const std::string& name = item.children.empty() ? item.name : item.children.front()->name;
    doc += "\t<Method name=\"" + Escaped(Utf8(name), true) + "\">" + end;
    for (const auto& child : item.children) {
      const char* tag = child->isError ? "Error" : "Warning";
      doc += "\t\t<" + std::string(tag) + " line=\"" + std::to_string(child->line) + "\">" +
             Escaped(Utf8(child->message), false) + "</" + tag + ">" + end;
    }
    doc += "\t</Method>" + end;
  }
  doc += "</ErrorList>" + end;
  return doc;
}

bool ACompilerErrorList::WriteErrorFile(const std::string& path) {
  const std::string doc = ErrorDocument(FormatGmtDate());
  // Written beside the target and renamed over it, so a failed write leaves an earlier file as it
  // was.
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // A write may take only part of the bytes; an error ends the loop early and then fails the size
  // test below.
  while (done < doc.size()) {
    const ssize_t n = ::write(fd, doc.data() + done, doc.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  // Synced before the rename, so that the new name does not reach the disk ahead of its contents.
  const bool written = done == doc.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::string ErrorFileName(const std::string& structureName) {
  std::string name = structureName;
  const size_t n = name.size();
  // The fourth character may be anything, and case counts: Base.Q9B gives Base.xml, Base.q9b gives
  // Base.q9b.xml.
  if (n >= 4 && name[n - 4] == '.' && name[n - 3] == 'Q' && name[n - 2] == '9') name.erase(n - 4);
  return name + ".xml";
}

// Day and month names come from fixed tables, so the text does not follow the locale. With a
// four-digit year it takes 29 characters.
std::string FormatGmtDate() {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm gmt{};
  gmtime_r(&now, &gmt);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[gmt.tm_wday], gmt.tm_mday,
                kMonths[gmt.tm_mon], gmt.tm_year + 1900, gmt.tm_hour, gmt.tm_min, gmt.tm_sec);
  return text;
}
