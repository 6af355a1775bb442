// StringListReferences: a text of a form that reads ":list,item" stands for an item of one of the
// structure's string lists, and is replaced by it when the form loads. Each part is a number or the
// name of an interprocess variable (after a lozenge or "<>") whose value gives the number.
#pragma once

#include <cstdint>
#include <string>

// The part's number, or the value (as a long) of the interprocess variable it names; 0 otherwise.
int32_t NumberOrVariable(const std::string& part);
// Replaces a reference by the item of the structure's 'STR#' it names (empty when the structure lacks
// it) when both numbers are other than 0; true when the text was replaced. Only the first 40
// characters are looked at.
bool ResolveStringListReference(std::string& text);
