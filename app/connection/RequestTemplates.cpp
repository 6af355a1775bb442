/*
 * Answers which byte-order templates convert a request's data and its reply, from a constant table
 * searched by request code. It holds no state and converts nothing itself.
 */
#include "app/connection/RequestTemplates.h"

namespace {

// Template numbers, not request codes: the two ranges overlap, as 67 is both the template
// kTableNumber and a request code in the table below.
constexpr int16_t kWord = 39, kLong = 66, kRecordBlock = 63, kSessionUser = 64, kTableNumber = 67,
                  kTableRecord = 84, kResourceAddress = 95, kProcessInfo = 73, kServerDate = 70,
                  kDesignNotice = 132, kSemaphore = 142, kNameRecord = 138, kRegisteredClients = 141,
                  kTableFromFields = 223, kFieldValueChange = 74, kThreeWords = 143,
                  kSelectionState = 144, kFieldPath = 76, kTableRectangle = 96, kFieldIndexRequest = 97,
                  kDatabaseParameter = 224;

struct Entry {
  int16_t code;
  RequestTemplates templates;
};

// Each row is a code, then the data template, then the reply template. Code 14 gives 142 for the
// data and 39 for the reply; code 126 gives 0 and 70, so only its reply is converted. Rows need no
// order, but for a code entered twice the first row would win.
constexpr Entry kTable[] = {
    {8, {kRecordBlock, 0}},        {10, {kRecordBlock, 0}},       {14, {kSemaphore, kWord}},
    {15, {kSemaphore, 0}},         {17, {kTableNumber, kLong}},   {18, {kTableNumber, kLong}},
    {22, {kTableRecord, 0}},       {24, {kResourceAddress, 0}},   {25, {kResourceAddress, 0}},
    {26, {kResourceAddress, 0}},   {29, {kResourceAddress, 0}},   {30, {kResourceAddress, 0}},
    {33, {kResourceAddress, kWord}}, {34, {kResourceAddress, 0}}, {41, {kWord, 0}},
    {42, {kResourceAddress, 0}},   {43, {kResourceAddress, 0}},   {45, {kResourceAddress, kWord}},
    {46, {kWord, kProcessInfo}},   {67, {kTableFromFields, kWord}}, {88, {kWord, kLong}},          {125, {kRecordBlock, kWord}},
    {126, {0, kServerDate}},       {127, {kWord, kLong}},         {163, {kDesignNotice, 0}},
    {168, {kNameRecord, kNameRecord}}, {169, {kNameRecord, kNameRecord}}, {170, {kNameRecord, 0}},
    {178, {kRecordBlock, 0}},      {196, {kSessionUser, 0}},
    {93, {kThreeWords, kSelectionState}}, {122, {kThreeWords, kSelectionState}},
    {124, {kFieldValueChange, kSelectionState}},
    // The blocks of 146, 148, 149 and 176 are built in the server's order by their senders.
    {47, {kWord, 0}},             {48, {kFieldIndexRequest, kWord}}, {115, {kFieldPath, 0}},
    {66, {kTableRectangle, kWord}}, {172, {kDatabaseParameter, kLong}}, {192, {0, kLong}},     {193, {0, kLong}},
    {150, {kLong, 0}},             {146, {0, kLong}},             {147, {0, kWord}},             {175, {0, kRegisteredClients}},
};

}  // namespace

RequestTemplates TemplatesOfRequest(int16_t code) {
  for (const Entry& e : kTable)
    if (e.code == code) return e.templates;
  // A code without a row gets 0 and 0, so its blocks travel unconverted.
  return {};
}
