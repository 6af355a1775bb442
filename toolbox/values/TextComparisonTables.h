// TextComparisonTables: the tables and settings through which the language compares byte texts
// (Macintosh set): the fold and order tables built from the porting layer's case and collation,
// a database's own sort tables, the script tables of double-byte systems, the wildcard and the
// sort mode. One set for the program, built on first use.
#pragma once

#include <cstdint>

struct TextComparisonTables {
  uint8_t foldTable[256];   // each byte's comparison form
  uint8_t orderTable[256];  // each byte's rank in the system's collation (byte 0 ranks 0)
  // A database's own sort order, from its 'TRI2' resources.
  uint8_t sortEquivalence[256];
  uint8_t sortOrder[256];
  bool sortTablesInForce = false;
  // The script tables of a double-byte system: 256 words, then the extended area indexed by
  // (lead byte - 0x80) x 256 + trail byte. Null where the system has none.
  const uint16_t* scriptWeights = nullptr;
  const uint16_t* scriptCombination = nullptr;
  const uint16_t* scriptOrder = nullptr;
  bool scriptTablesInForce = false;
  bool doubleByteScript = false;
  bool nativeTextServices = false;
  char16_t wildcardChar = u'@';    // the first character of item 3 of string list 106
  bool wildcardAtEndsOnly = false;  // the database setting 'cmps'
  int16_t sortMode = 0;             // 128, 130 or another value
  int32_t normalizedLength = 0;     // what NormalizeText last left
};

constexpr int16_t kWildcardList = 106;
constexpr int16_t kWildcardItem = 3;
constexpr uint32_t kScriptTableType = 0x8B5896BF;
constexpr int16_t kSortModeScript = 128;
constexpr int16_t kSortModeSharpS = 130;

// The program's set; the fold and order tables are built the first time it is asked for.
TextComparisonTables& LanguageTextTables();
// Builds the fold and order tables again from the porting layer's case and collation.
void BuildComparisonTables(TextComparisonTables& tables);
