// VArrayString: the value array of strings (kind 107). Each element is a string object the array
// owns, or null (no string yet: it reads as empty and sorts first). Setters hand the value to the
// element's string, making one first when there is none. The array also reads and writes the
// 'STR#' string lists of resource files (a 16-bit count and length-prefixed Macintosh strings).
#pragma once

#include "toolbox/values/VArrayValue.h"

class VResourceFile;
class VString;

class VArrayString : public VArrayValue {
 public:
  explicit VArrayString(int32_t count = 0);
  VArrayString(const VArrayString& other);
  VArrayString& operator=(const VArrayString& other);
  ~VArrayString() override;

  VValue* Clone() const override;
  bool IsConvertible() const override;
  int32_t GetValueKind() const override;
  int32_t GetElementKind() const override;
  bool GetBoolean(int32_t element = -1) const override;
  int16_t GetWord(int32_t element = -1) const override;
  int32_t GetLong(int32_t element = -1) const override;
  int32_t GetHour(int32_t element = -1) const override;
  double GetReal(int32_t element = -1) const override;
  void GetDate(DateRec* date, int32_t element = -1) const override;
  void CopyToValue(VValue& destination, int32_t element = -1) const override;
  void GetValue(VValue& destination, int32_t element = -1) const override;
  void GetString(VString& destination, const VString* format = nullptr, int32_t element = -1) const override;
  void FromBoolean(bool value, int32_t element = -1) override;
  void FromWord(int16_t value, int32_t element = -1) override;
  void FromLong(int32_t value, int32_t element = -1) override;
  void FromHour(int32_t seconds, int32_t element = -1) override;
  void FromReal(double value, int32_t element = -1) override;
  void FromDate(const DateRec* date, int32_t element = -1) override;
  void AssignValue(const VValue& source, int32_t element = -1) override;
  void FromString(const VString& source, int32_t element = -1) override;
  void FromValue(const VValue& source, int32_t element = -1) override;
  int32_t CompareTo(const VValue& other, int32_t options = 0, int32_t element = -1) const override;
  int32_t FindValue(const VValueSingle& value, int32_t start, bool forward, int32_t comparison) const override;
  int32_t CompareElements(const void* a, const void* b) const override;
  bool SetCount(int32_t n, bool reallocate) override;
  void DuplicateElementObjects() override;
  void DeleteElementObjects(int32_t first, int32_t count) override;
  int32_t ReadFromStream(VStream& stream, int32_t tag) override;
  int32_t WriteToStream(VStream& stream, int32_t tag) const override;

  // The string of element n, null when there is none (the array keeps it).
  VString* GetElementString(int32_t n) const;
  int32_t FindString(const VString& value, int32_t start, bool forward, int32_t comparison) const;

  // 'STR#' lists of a resource file. Loading empties the array first (the file's GetStringList);
  // both append one VStr<255> per string in list order (nothing when the list is missing).
  // Saving replaces the list of that number with the array's strings (a null element as the empty
  // string, texts cut to 255 characters) and answers the file's answer to the addition (the id,
  // -1 when it failed). They belong to the resource files: defined in toolbox/streams.
  void LoadStringList(VResourceFile& file, int16_t id);
  void AppendFromStringList(VResourceFile& file, int16_t id);
  int16_t SaveStringList(VResourceFile& file, int16_t id, const VString* name);
  // A new handle of the list data of the array's strings (16-bit count, then the length-prefixed
  // strings in the Macintosh set); building stops where the handle cannot grow.
  TbHandle NewStringListData() const;

 private:
  // The element's string, made with the maker when there is none; null when n is invalid or
  // memory is out.
  template <typename Maker>
  VString* StringFor(int32_t n, Maker make);
};
