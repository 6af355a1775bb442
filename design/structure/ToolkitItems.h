// ToolkitItems: the explorer items of the toolkit's objects that a group lists (choice lists, menu
// bars, menus, help tips, string lists, filters, pictures, style sheets). They exist only in the group
// that lists them, which owns them; they are never renamed, opened or put into the trash from the
// explorer, and their names and previews are read from the structure's resources each time.
#pragma once

#include <cstdint>
#include <string>

#include "design/structure/ExplorerItems.h"

bool IsToolkitKind(int16_t kind);
// A new item of a toolkit kind for the object of that number; null for any other kind.
ObjectQ9* NewToolkitItem(int16_t kind, int16_t number);

// ":list,item" replaced by that item of that string list (true); any other text is copied (false).
bool ResolveIndexedText(unsigned char* out, const unsigned char* text);

class ObjectQ9Toolkit : public ObjectQ9 {
 public:
  ObjectQ9Toolkit(int16_t kind, int16_t number, int16_t icon) : ObjectQ9(number), fKind(kind), fIcon(icon) {}
  int16_t GetKind() const override { return fKind; }
  int16_t GetIcon() override { return fIcon; }

 private:
  int16_t fKind, fIcon;
};

class ObjectQ9Listes : public ObjectQ9Toolkit {
 public:
  explicit ObjectQ9Listes(int16_t number) : ObjectQ9Toolkit(kToolkitChoiceList, number, kIconChoiceList) {}
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  // The list's items, one a line, each level indented further.
  std::string DrawPreview() override;
};

class ObjectQ9MenuBar : public ObjectQ9Toolkit {
 public:
  explicit ObjectQ9MenuBar(int16_t number) : ObjectQ9Toolkit(kToolkitMenuBar, number, kIconMenuBar) {}
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  // Each menu's title (italic when it names a string list's item, else bold), then its items, each with
  // the method it calls.
  std::string DrawPreview() override;
  std::vector<PreviewLine> PreviewLines() override;
};

// Menus and string lists have no name of their own and so are never listed.
class ObjectQ9Menu : public ObjectQ9Toolkit {
 public:
  explicit ObjectQ9Menu(int16_t number) : ObjectQ9Toolkit(kToolkitMenu, number, -1) {}
  void GetName(unsigned char* out, bool = false) override { out[0] = 0; }
};

class ObjectQ9StringList : public ObjectQ9Toolkit {
 public:
  explicit ObjectQ9StringList(int16_t number) : ObjectQ9Toolkit(kToolkitStringList, number, -1) {}
  void GetName(unsigned char* out, bool = false) override { out[0] = 0; }
};

class ObjectQ9Tips : public ObjectQ9Toolkit {
 public:
  explicit ObjectQ9Tips(int16_t number) : ObjectQ9Toolkit(kToolkitTips, number, kIconTips) {}
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  std::string DrawPreview() override;  // the tip's text
  std::vector<PreviewLine> PreviewLines() override;  // in bold
};

class ObjectQ9FormatFilter : public ObjectQ9Toolkit {
 public:
  explicit ObjectQ9FormatFilter(int16_t number) : ObjectQ9Toolkit(kToolkitFilter, number, kIconFilter) {}
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  std::string DrawPreview() override;  // the format's text
  std::vector<PreviewLine> PreviewLines() override;  // in bold
};

class ObjectQ9Pict : public ObjectQ9Toolkit {
 public:
  explicit ObjectQ9Pict(int16_t number) : ObjectQ9Toolkit(kToolkitPicture, number, kIconPicture) {}
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  TbHandle MakePreviewPicture() override;  // its 'PICT' as a picture value
};

class ObjectQ9StyleSheet : public ObjectQ9Toolkit {
 public:
  explicit ObjectQ9StyleSheet(int16_t number) : ObjectQ9Toolkit(kToolkitStyleSheet, number, kIconStyleSheet) {}
  void GetName(unsigned char* out, bool withoutParentheses = false) override;
  // One line per platform shown: its label, the font, the size and the faces.
  std::string DrawPreview() override;
  std::vector<PreviewLine> PreviewLines() override;  // plain
};
