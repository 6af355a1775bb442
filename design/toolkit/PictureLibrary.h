// PictureLibrary: the structure's picture library as the toolkit's picture page edits it: the index
// ('PIC#' 128: a 16-bit count, then 34-byte entries, the name in 32 bytes and the picture's number),
// each picture the 'PICT' of its number, and beside it its cell description ('PIWZ' of the same
// number, 20 bytes: signature, version 1, edit mark, columns, rows, cell flag, 4 reserved bytes).
// Indexes count from 0; any 16-bit index is accepted and one outside the entries is absent.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kPictureIndexType = TbFourCC("PIC#");
constexpr int16_t kPictureIndexNumber = 128;
constexpr TbTypeCode kLibraryPictureType = TbFourCC("PICT");
constexpr TbTypeCode kPictureCellInfoType = TbFourCC("PIWZ");
constexpr int32_t kPictureCellInfoSize = 20;

struct PictureCellInfo {
  int16_t editMark = 0;
  int16_t columns = 1;
  int16_t rows = 1;
  int16_t cellFlag = 0;
};

// A handle of another size is reset to the defaults (edit mark 0, one cell, no grid) and marked
// changed; false for no handle.
bool NormalizePictureCellInfo(TbHandle info);
PictureCellInfo ReadPictureCellInfo(TbHandle info);  // normalised first
void WritePictureCellInfo(TbHandle info, const PictureCellInfo& values);  // marked changed
// A new 'PIWZ' of that number in the current pseudo-resource file; null when it could not be added.
TbHandle CreatePictureCellInfo(int16_t number, int16_t editMark, int16_t cellFlag, int16_t rows, int16_t columns);

class VResLib {
 public:
  // Reads the index (made empty in the current file when there is none).
  VResLib(TbTypeCode indexType, int16_t indexNumber, TbTypeCode pictureType);
  ~VResLib();
  VResLib(const VResLib&) = delete;
  VResLib& operator=(const VResLib&) = delete;

  void AddCompanionType(TbTypeCode type) { fCompanions.push_back(type); }

  int16_t Count() const;
  int16_t GetNumberAt(int16_t i) const;  // -1 when absent
  int16_t IndexOfNumber(int16_t number) const;
  void GetName(int16_t i, unsigned char* name) const;  // length-prefixed, at most 31; empty when absent
  TbHandle GetPicture(int16_t i) const;  // the resource layer's
  // Under the protection of the database's components: a picture is shown unless its level is 3
  // (hidden), edited only below level 2; a protected one is not editable. A negative index is neither.
  bool IsVisible(int16_t i) const;
  bool IsEditable(int16_t i) const;
  bool IsProtected(int16_t i) const;
  TbHandle GetCompanion(int16_t i, TbTypeCode type) const;

  // The picture and its companions fetched with their edit locks; false when another user holds it.
  bool Lock(int16_t i);
  bool Unlock(int16_t i);
  bool IsLocked(int16_t i) const;
  // True when the picture is protected, or another user edits it (and this store holds no lock on it).
  bool IsBusy(int16_t i) const;

  // The picture (the store takes it, also when it refuses) added under the name (cut to 31 characters)
  // and number, the index fetched with its lock; false when another user changes the index or memory
  // runs short.
  bool Add(const unsigned char* name, int16_t number, TbHandle picture);
  // The entry's name (cut to 31 characters) written, the index fetched with its lock; nothing when
  // another user changes the index or the entry is absent.
  void Rename(const unsigned char* name, int16_t i);
  // The picture, its companions and its entry removed, the index fetched with its lock; nothing when
  // another user changes the index.
  void Delete(int16_t i);
  // False when a picture of that number exists anywhere in the chain of files.
  bool IsNumberFree(int16_t number) const;
  // The number proposed for a new picture: after the last one added, the first free one.
  int16_t NextFreeNumber() const;

  // 1 when the index still has the count of the store's own last change, 2 fewer, 3 more.
  int16_t CheckIndexChange();
  // Follows another user's deletion in memory only; the removed entry's index or -1.
  int16_t RemoveEntryOfNumber(int16_t number);

 private:
  struct LockItem {
    TbTypeCode type;
    int16_t number;
    TbHandle handle;
  };
  TbHandle Index() const;

  TbTypeCode fIndexType, fPictureType;
  int16_t fIndexNumber;
  std::vector<TbTypeCode> fCompanions;
  std::vector<LockItem> fLocks;
  TbHandle fIndex = nullptr;
  int16_t fCachedCount = 0;
  int16_t fLastNumber = -1;
};
