// IE_Field: a column of an import or an item of an export: its kind (a field type code), width,
// display format and style, what it is bound to (`IE_Item`: a field of a table, or a variable named
// by a text), and the values of the current block of records. Texts are in the Macintosh character
// set, as the language keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolbox/values/LangValue.h"

class IE;

// Every column or item holds at most this many values.
constexpr int32_t kMostBlockValues = 200;

struct IE_Item {
  int16_t table = 0;  // 0 for a variable
  int16_t field = 0;
  std::string text;   // the variable's name; empty for a field

  int16_t TableNumber() const { return field ? table : 0; }
  uint8_t FieldType() const;
  int16_t AlphaLength() const;
  // The field's name (with the table's name in brackets before it, and an alphanumeric field's
  // length after it, when asked), or the variable's text.
  std::string GetTitle(bool withTable, bool withLength) const;
};

// An element as the export writes it: its tag, its number or date, its characters where they lie.
struct ElementView {
  uint8_t tag = kLangUndefined;
  double real = 0;
  int64_t whole = 0;  // integers, long and 64-bit integers, times (seconds)
  LangDatePayload date{};
  bool boolean = false;
  const uint8_t* text = nullptr;  // a text's characters, null for other kinds
  int32_t length = 0;

  static ElementView Of(const LangValue& value);
};

class IE_Field {
 public:
  IE_Field(uint8_t kind, std::string name) : kind(kind), name(std::move(name)) {}
  virtual ~IE_Field();
  IE_Field(const IE_Field&) = delete;
  IE_Field& operator=(const IE_Field&) = delete;

  int16_t DefaultWidth() const;
  // A copy of the item becomes the binding; an export item takes the field's type as its kind.
  virtual void SetItem(const IE_Item* item, bool reset);
  virtual void ResetValues();
  // Text of element n of the block for export ("plain": as alphanumeric, without its format);
  // empty beyond the valid elements.
  std::string ElementText(int32_t n, bool plain) const;
  // The element's text at the field's width, as a fixed-width column shows it: cut to the width, or
  // filled to it with the settings' fill character (texts on the right, numbers and dates on the left);
  // empty for the kinds that have no fill.
  std::string PaddedText(int32_t n, bool plain) const;
  // The same text appended to out, which an export reuses from value to value.
  void AppendElementText(int32_t n, bool plain, std::string& out) const;
  bool IsTrueText(const std::string& text) const;
  // An import column stores a cell's text into element n; other fields keep nothing.
  virtual void SetFromText(const std::string& text, int32_t n, bool previewing);
  // A text read whole (any length) into element n of an alphanumeric or text column; other kinds
  // keep nothing.
  virtual void SetFromHandle(const std::string& text, int32_t n, bool previewing);
  // A bound column keeps a copy of a value read whole (a scalar; any other kind stays undefined).
  void SetFromValue(const LangValue& value, int32_t n);
  // An export item fills element n from its field in the current record, or from its variable.
  virtual void FetchValue(int32_t n);
  bool Accepts(uint8_t fieldType) const;
  std::string GetTitle(bool withTable, bool withLength) const { return item ? item->GetTitle(withTable, withLength) : ""; }
  void SetCount(int32_t n) { count = n; }
  // The value of element n (undefined beyond the valid ones); the block keeps it. An element of a
  // block taken as an array is read into one value the field keeps until the next call.
  const LangValue* ReadElement(int32_t n) const;
  // The block becomes elements 1 to n of the array, which the field takes over: its elements are
  // read where they lie, never copied into values of their own.
  void TakeBlockArray(LangValue& array, int32_t n);

  IE* owner = nullptr;
  std::unique_ptr<IE_Item> item;
  uint8_t kind = 0;
  int16_t width = 0;
  std::string format;  // at most 255 characters
  std::string name;
  int16_t style = 0;

 protected:
  LangValue& Slot(int32_t n);
  void DisposeBlock();
  // False beyond the valid elements.
  bool ViewOf(int32_t n, ElementView* view) const;

  std::vector<LangValue> block;
  LangValue blockArray;            // the block as fetched; undefined while `block` holds it
  mutable LangValue arrayElement;  // Element's answer from blockArray (sharing its handles)
  const char* blockElements = nullptr;  // element 0 of blockArray
  int32_t blockElementSize = 0;
  int32_t count = 0;  // valid elements
};

// An import column: made with a kind and a name, bound later.
class IE_StreamField : public IE_Field {
 public:
  using IE_Field::IE_Field;
  void SetItem(const IE_Item* item, bool reset) override;
  void ResetValues() override { DisposeBlock(); }
  void SetFromText(const std::string& text, int32_t n, bool previewing) override;
  void SetFromHandle(const std::string& text, int32_t n, bool previewing) override;
};

// A descriptor bound to its item when made: its kind is the item's field type, its width the
// kind's default.
class IE_BaseField : public IE_Field {
 public:
  explicit IE_BaseField(const IE_Item& bound);
};

// An export item bound to a field of a table.
class IE_CritField : public IE_BaseField {
 public:
  using IE_BaseField::IE_BaseField;
  void FetchValue(int32_t n) override;
};

// An export item bound to a variable named by its text.
class IE_VarField : public IE_BaseField {
 public:
  using IE_BaseField::IE_BaseField;
  void FetchValue(int32_t n) override;
};

// An entry of an ODBC run's kept column list: a field (table and number, as stored: it may be gone
// since) or a text, with its kind and width, and the data source's column it stands at (from 1).
class IE_ODBCBaseField : public IE_BaseField {
 public:
  IE_ODBCBaseField(const IE_Item& bound, int32_t column) : IE_BaseField(bound), column(column) {}
  int32_t column = 0;
};

// A data source column of an ODBC export that no field fills yet: it fetches nothing, so the
// column is not written.
class IE_DummyField : public IE_BaseField {
 public:
  using IE_BaseField::IE_BaseField;
  void FetchValue(int32_t) override {}
};

// Field types an import or an export can carry (not pictures, subtables and the types of no field).
bool TransferableFieldType(uint8_t type);
