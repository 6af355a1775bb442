// VClipScrap: the clipboard, through the porting layer's scrap. It keeps the kinds of data the
// program can use ('TEXT' and 'PICT' from the start), answers which of them the clipboard holds,
// and puts and gets text (as UTF-16 'utxt' and as Macintosh 'TEXT') and pictures ('PICT').
#pragma once

#include <vector>

#include "toolbox/views/VScrap.h"

class VPictData;
class VImageData;
class VString;

constexpr TbTypeCode kScrapUniText = TbFourCC("utxt");
constexpr TbTypeCode kScrapText = TbFourCC("TEXT");
constexpr TbTypeCode kScrapPicture = TbFourCC("PICT");

class VClipScrap : public VScrap {
 public:
  VClipScrap();

  int32_t CountAvailableKinds() override;  // sets each registered kind's present flag
  bool HasKind(TbTypeCode kind) override;
  TbHandle GetData(TbTypeCode kind) override;
  int32_t GetDataSize(TbTypeCode kind) override;
  bool PutData(TbTypeCode kind, const void* data, int32_t length) override;

  void Clear();
  void RegisterKind(TbTypeCode kind);    // counts up a registered kind
  void UnregisterKind(TbTypeCode kind);  // counts down; at 0 it is forgotten
  bool IsKindRegistered(TbTypeCode kind) const;
  // The n-th kind (from 1) that the last CountAvailableKinds found present; 0 when fewer.
  TbTypeCode GetAvailableKind(int32_t n) const;

  // The caller empties the clipboard first when the text replaces what it holds.
  bool PutText(const VString& text);
  VString* GetText();  // a new text, or null
  bool GetTextInto(VString& text);
  bool PutPicture(const VImageData& picture);
  VPictData* GetPicture();  // a new picture, or null

 private:
  struct KindEntry {
    TbTypeCode kind;
    int16_t count;
    bool present;
  };
  std::vector<KindEntry> fKinds;
};
