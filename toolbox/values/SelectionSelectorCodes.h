// SelectionSelectorCodes: the selectors through which the toolbox and plug-ins read a selection into
// arrays, sort selections and arrays, drive quick reports, and ask the structure, subrecord and
// named-set questions of the client's copy of the structure. The selection and array sorts use
// kSelOrderBy and kSelSortLinkedArrays of CallBackCodes.
#pragma once

#include <cstdint>

enum : int16_t {
  kSelCountSubrecords = 36,
  kSelFormulaNormalize = 248,
  kSelVirtualToRealTable = 302,
  kSelVirtualToRealField = 303,
  kSelFieldRelationOf = 353,
  kSelNamedSetRequest = 354,
  kSelRealToVirtualTable = 382,
  kSelRealToVirtualField = 383,
  kSelSelectionToArray = 504,
  kSelReportEdit = 519,
  kSelReportLoad = 520,
  kSelReportDispose = 521,
  kSelReportRunToText = 522,
  kSelReportNew = 526,
  kSelReportAddColumn = 527,
  kSelReportSetting = 530,  // the setting's four-character code at 272
  kSelUserInTableGroup = 533,
  kSelGetSubrecordField = 559,
  kSelDescribeForms = 601,
};
