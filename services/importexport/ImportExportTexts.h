// ImportExportTexts: the words an import or an export writes or shows: the Boolean texts, the title
// of the line-number column, the stem of a new table's and a new field's name, and the alerts.
#pragma once

inline constexpr const char* kTrueText = "True";
inline constexpr const char* kFalseText = "False";
inline constexpr const char* kLineNumberTitle = "Line";
inline constexpr const char* kNewFieldStem = "Field";
inline constexpr const char* kNewTableStem = "Table";
inline constexpr const char* kNoRecordsMessage = "There are no records to export.";
// The program label that SYLK and DIF files carry in their header, before the version.
inline constexpr const char* kProgramLabel = "Q9 ";
// The comments an XML export writes into its document and into the DTD file beside it.
inline constexpr const char* kXmlDocumentComment = "Records exported by Q9";
inline constexpr const char* kXmlDtdComment = "Document type of records exported by Q9";
