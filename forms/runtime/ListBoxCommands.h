// ListBoxCommands: the list-box commands on the list boxes (record type 22) of a form. Each command's
// routine takes the form context (null: nothing is done and a question answers 0), the objects meant
// and the operation's arguments; setters act on every matching list box in the form's object order,
// questions on the first one. The list-box operations below act on one list box and do nothing for
// one whose grid is not made.
#pragma once

#include <cstdint>
#include <vector>

#include "language/commands/FormCommandServices.h"

class VFormContext;
class VFormObjectRef;
class VFormGrid;

void ListBoxInsertColumn(VFormGrid& box, int32_t position, const unsigned char* columnName,
                         const unsigned char* columnArray, const unsigned char* headerName,
                         const unsigned char* headerVariable);
void ListBoxRemoveColumns(VFormGrid& box, int32_t first, int32_t count);
int32_t ListBoxColumnCount(const VFormGrid& box);
void ListBoxColumnArrays(const VFormGrid& box, std::vector<ListBoxColumnEntry>& columns);
void ListBoxSetColumnWidth(VFormGrid& box, int32_t width);
int16_t ListBoxColumnWidth(const VFormGrid& box);
void ListBoxSetRowHeight(VFormGrid& box, int32_t height);
int16_t ListBoxRowHeight(const VFormGrid& box);
// Pair 1: the column and row of the cell last clicked; pair 2: the old and new place of the row last
// dragged.
void ListBoxRecordedPair(const VFormGrid& box, int16_t pair, int32_t* first, int32_t* second);
void ListBoxShowGridLines(VFormGrid& box, bool horizontal, bool vertical);
void ListBoxSetGridLineColor(VFormGrid& box, int32_t color, bool horizontal, bool vertical);
void ListBoxSelectRow(VFormGrid& box, int32_t row, int32_t mode);
void ListBoxInsertRow(VFormGrid& box, int32_t position);
void ListBoxDeleteRow(VFormGrid& box, int32_t row);
int32_t ListBoxRowCount(const VFormGrid& box);
int32_t ListBoxProperty(const VFormGrid& box, int32_t number);

// The first matching object that is a list box, into listBox (null when none); the reference made for
// the search is returned, for the caller to release.
VFormObjectRef* FindListBox(VFormContext* context, const FormObjectDesignation& target, VFormGrid** listBox);

// A column (name, column array, header name, header variable) into every list box the target names in
// the context's form (null: the form the process runs), at the position kept within 1 and one beyond
// each list box's last column.
void InsertListBoxColumn(VFormContext* context, const FormObjectDesignation& target, int32_t position,
                         const unsigned char names[4][32]);
void ListBoxCommand830(VFormContext* context, const FormObjectDesignation& target, int32_t first, int32_t count);
int32_t ListBoxCommand831(VFormContext* context, const FormObjectDesignation& target);
// False when no list box matched.
bool ListBoxCommand832(VFormContext* context, const FormObjectDesignation& target, std::vector<ListBoxColumnEntry>& columns);
// The width also goes to the columns the target names inside a list box.
void ListBoxCommand833(VFormContext* context, const FormObjectDesignation& target, int32_t width);
int16_t ListBoxCommand834(VFormContext* context, const FormObjectDesignation& target);
void ListBoxCommand835(VFormContext* context, const FormObjectDesignation& target, int32_t height);
int16_t ListBoxCommand836(VFormContext* context, const FormObjectDesignation& target);
// Selector 1 the cell last clicked, 2 the row last moved; both outputs 0 first.
void ListBoxCommand837(VFormContext* context, const FormObjectDesignation& target, int16_t selector, int32_t* first,
                       int32_t* second);
void ListBoxCommand841(VFormContext* context, const FormObjectDesignation& target, bool horizontal, bool vertical);
void ListBoxCommand842(VFormContext* context, const FormObjectDesignation& target, int32_t color, bool horizontal,
                       bool vertical);
// Rows are counted in 32 bits: a list box's arrays may hold more rows than 16 bits count.
void ListBoxCommand912(VFormContext* context, const FormObjectDesignation& target, int32_t row, int32_t mode);
void ListBoxCommand913(VFormContext* context, const FormObjectDesignation& target, int32_t position);
void ListBoxCommand914(VFormContext* context, const FormObjectDesignation& target, int32_t row);
int32_t ListBoxCommand915(VFormContext* context, const FormObjectDesignation& target);
// The columns each with its order (1 ascending, 2 descending); the number of list boxes sorted.
int32_t ListBoxCommand916(VFormContext* context, const FormObjectDesignation& target, const std::vector<int32_t>& columns,
                          const std::vector<int32_t>& orders);
int32_t ListBoxCommand917(VFormContext* context, const FormObjectDesignation& target, int32_t property);

// The command library's list-box request, carried out by the routine of its operation.
int32_t RunListBoxRequest(VFormContext* context, const FormObjectDesignation& target, ListBoxRequest& request);
