// CTokens2Text: one tokenised line written back as text, every token in its normalised spelling after
// the style marker of its class (the code units 1, class + 1, 1), which the method editor draws in
// syntax colours. Symbols come from lists 104 and 404, keywords from list 34, command names from
// list 8, so that the text reads back to the same tokens. It never owns the stream.
#pragma once

#include <cstdint>
#include <string>

#include "design/methods/LineStream.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VSharedUniString.h"

struct NameTranslation;

// Style classes of the tokens.
enum : uint8_t {
  kStylePlain = 0,
  kStyleField = 1,
  kStyleBadField = 2,
  kStyleProcessVariable = 3,
  kStyleMethod = 4,
  kStyleCommand = 5,
  kStyleKeyword = 6,
  kStylePlugin = 7,
  kStyleUnknown = 8,
  kStyleComment = 9,
  kStyleLocal = 10,
  kStyleParameter = 11,
  kStyleInterprocess = 12,
  kStyleConstant = 13,
};

class CTokens2Text : public VObject {
 public:
  explicit CTokens2Text(TbHandle defaultTable);
  CTokens2Text(TbHandle stream, TbHandle defaultTable);
  ~CTokens2Text() override = default;

  void Reset(TbHandle stream);
  void GetText(VSharedUniString& text);
  void WriteToken(VSharedUniString& text, const TokenRecord& record);
  // The names set for display instead of the structure's (null: the structure's).
  void SetUseDisplayNames(const NameTranslation* translation);
  int16_t IndentChange(int16_t where) const;
  bool FirstTokenOpensBlock() const;
  uint8_t FirstKind() const { return fFirstKind; }

  virtual void BeginStyle(uint8_t styleClass);
  virtual void AppendText(const unsigned char* text);

 private:
  void Write(const TokenRecord& r);
  // One run of the style (nothing for an empty text).
  void Run(uint8_t style, const unsigned char* text);
  void WriteConstant(const TokenRecord& r);
  void WriteField(const TokenRecord& r);
  void ReadFirstKind();

  VSharedUniString fText;
  uint8_t fStyle = kStylePlain;
  TbHandle fStream = nullptr;
  TbHandle fDefaultTable = nullptr;
  bool fDone = false;
  bool fCommentLeadWritten = false;
  const NameTranslation* fTranslation = nullptr;
  uint8_t fFirstKind = 8;
};

bool KindOpensBlock(uint8_t kind);
// The indentation change of a line's first token kind: before its line (where 1) or after it.
int16_t KindIndentChange(uint8_t kind, int16_t where);

// The text without its style markers (any embedded run of a code unit 0 to 4 and the units it covers).
std::u16string PlainText(const VSharedUniString& styled);
// The same text in the Macintosh set.
std::string PlainMacText(const VSharedUniString& styled);
