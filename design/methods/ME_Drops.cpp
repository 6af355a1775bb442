// What is dropped on a method document from elsewhere: the text of another document, and the names of
// the explorer's items, each inserted at the drop place as one undo step.
#include <algorithm>
#include <cstring>
#include <string>

#include "design/methods/CodeNames.h"
#include "design/methods/CommandSyntax.h"
#include "design/methods/ME_Document.h"
#include "design/methods/MethodTexts.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/values/VSharedUniString.h"

namespace {

constexpr int16_t kBeep = 1;
// Longer constant names are cut to their first 32 UTF-16 units.
constexpr size_t kConstantNameLimit = 32;
// Component kinds named by their item, and the kinds that stand for a table and a form.
constexpr int16_t kNamedComponents[] = {460, 602, 611, 612, 613, 614, 615, 618, 619, 609};
// A subset of kNamedComponents: a component of one of these kinds gives its name while
// drop.hasOwner is false, and nothing otherwise. Kinds 460, 602 and 609 give theirs either way.
constexpr int16_t kOwnedKinds[] = {611, 612, 613, 614, 615, 618, 619};
constexpr int16_t kTableComponent = 600, kFormComponent = 601;

// The Pascal string passes through a native buffer to UTF-16. A failed conversion gives an empty
// text, which in the end means that nothing is inserted.
std::u16string FromMac(const unsigned char* pascal) {
  char native[1024] = {};
  if (!TbTextToNativeEx(pascal, native, sizeof native)) return {};
  return TbUtf8ToUtf16(native);
}

// The table in its table form ("[Table]"); empty when it does not exist.
std::u16string TableText(int16_t table) {
  TbHandle descriptor = table > 0 ? TableDescriptor(table) : nullptr;
  if (!descriptor) return {};
  unsigned char text[256] = {0};
  // Field 0 asks for the table itself, so the same routine serves TableText and FieldText.
  FieldFullName(descriptor, 0, text);
  return FromMac(text);
}

std::u16string FieldText(int16_t table, int16_t field) {
  TbHandle descriptor = table > 0 ? TableDescriptor(table) : nullptr;
  if (!descriptor) return {};
  unsigned char text[256] = {0};
  FieldFullName(descriptor, field, text);
  return FromMac(text);
}

// A table's object named after it, as the language writes the table form of a form: [Table];"name".
std::u16string TableObject(int16_t table, const std::u16string& name) {
  // A missing table empties the whole text, so the name is not inserted without it. Table
  // [Invoices] with the name Input gives [Invoices];"Input".
  const std::u16string t = TableText(table);
  return t.empty() ? t : t + u";\"" + name + u"\"";
}

std::u16string CommandText(int16_t command, bool nameOnly) {
  unsigned char name[256] = {0};
  CommandName(command, name);
  if (!nameOnly) {
    VSharedUniString syntax;
    GetCommandSyntax(command, syntax);
    // A negative length is raised to 0 first, because as a size_t it would ask for a huge string.
    std::u16string text(syntax.GetText() ? syntax.GetText() : u"", size_t(std::max<int32_t>(syntax.GetLength(), 0)));
    // Just the first line of the syntax is kept. A syntax that is empty, or that begins with a
    // line end, falls through to the plain name below.
    const size_t end = text.find_first_of(u"\r\n");
    if (end != std::u16string::npos) text.erase(end);
    if (!text.empty()) return text;
  }
  return FromMac(name);
}

bool ListIs(const std::string& list, const char* suffix) { return list == std::string("explo_lh_") + suffix; }

}  // namespace

void ME_Document::DropForeignText(int32_t dropOffset, const std::u16string& text) {
  if (!IsEditable()) {
    TbSysBeep(kBeep);
    return;
  }
  // A place of -3 becomes 0 and one past the end becomes the text's length, so the selection set
  // next lies within the text.
  dropOffset = std::clamp(dropOffset, 0, int32_t(fText.size()));
  SetSelection(dropOffset, dropOffset);
  Paste(text, kUndoDropName);
}

std::u16string ME_Document::DropObjectName(const ME_ObjectDrop& drop) {
  if (!IsEditable()) {
    TbSysBeep(kBeep);
    return {};
  }
  // The list name is a Pascal string with its length in byte 0; at most 31 characters are read,
  // whatever that byte says.
  const std::string list(reinterpret_cast<const char*>(drop.listName + 1), std::min<size_t>(drop.listName[0], 31));
  if (!drop.fromExplorer || drop.itemPosition == -1 || list.rfind("explo_lh_", 0) != 0) return {};
  const std::u16string name(drop.name, std::min<size_t>(drop.nameLength, 255));
  std::u16string text;
  if (ListIs(list, "constant")) {
    if (!drop.entry) text = name.substr(0, kConstantNameLimit);
  } else if (ListIs(list, "file")) {
    text = drop.field > 0 ? FieldText(drop.table, drop.field) : TableText(drop.table);
  } else if (ListIs(list, "form")) {
    text = drop.entry ? TableText(drop.table) : TableObject(drop.table, name);
  } else if (ListIs(list, "method")) {
    // With a table the method is written as that table's object. Without one its bare name is
    // taken, unless entry is set, which inserts nothing.
    if (drop.table > 0) text = TableObject(drop.table, name);
    else if (!drop.entry) text = name;
  } else if (ListIs(list, "component")) {
    const int16_t kind = drop.componentKind;
    const bool owned = std::find(std::begin(kOwnedKinds), std::end(kOwnedKinds), kind) != std::end(kOwnedKinds);
    if (kind == kTableComponent) text = TableText(drop.table);
    else if (kind == kFormComponent) text = TableObject(drop.table, name);
    else if (std::find(std::begin(kNamedComponents), std::end(kNamedComponents), kind) != std::end(kNamedComponents) &&
             !(owned && drop.hasOwner))
      text = name;
  } else if (ListIs(list, "command")) {
    if (drop.command > 0) text = CommandText(drop.command, drop.alt != 0);
  } else if (ListIs(list, "group")) {
    text = name;
  }
  // Unknown lists, refused kinds and missing tables all arrive here with an empty text, and leave
  // before the selection is touched.
  if (text.empty()) return text;
  const int32_t at = std::clamp(drop.dropOffset, 0, int32_t(fText.size()));
  SetSelection(at, at);
  Paste(text, kUndoDropName);
  return text;
}
