// FormEditingContext: the least editing context of a form: opened on a table's form by its number,
// it holds the form's pages with their objects (groups with their members), its dimensions and the
// number of its form method, read from the structure's 'FOQ9' resource as the editor stores it.
// It edits nothing and writes nothing back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/formeditor/StoredFormReader.h"
#include "design/formeditor/TableForms.h"

constexpr int16_t kFormNotListed = -1;  // the table's form list has no form of that number

class FormEditingContext {
 public:
  // Opens the form numbered `formNumber` in the form list of `table`: 0, kFormNotListed, the
  // resource layer's error when the form resource is missing, or an error of the reader.
  int32_t OpenForm(int16_t table, int16_t formNumber);
  // The same for a form of a table's or a subtable's descriptor (a subtable's form reads its fields
  // against the table that holds the subtable).
  int32_t OpenDescriptorForm(TbHandle descriptor, int16_t table, int16_t formNumber);
  // The same, an older flat form read too, with no more of its objects than their kinds, bounds,
  // names and texts (a preview outlines them); its size is that of its objects.
  int32_t OpenFormOutlines(TbHandle descriptor, int16_t table, int16_t formNumber);

  const std::string& Name() const { return fName; }
  int16_t MethodNumber() const { return fMethodNumber; }
  int16_t Width() const { return fForm.header.width; }
  int16_t Height() const { return fForm.header.height; }
  const std::vector<StoredPage>& Pages() const { return fForm.pages; }

 private:
  int32_t OpenListedForm(const std::vector<TableFormEntry>& forms, int16_t table, int16_t formNumber,
                         bool olderOutlines);

  std::string fName;
  int16_t fMethodNumber = 0;
  StoredForm fForm;
};
