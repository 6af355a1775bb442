/*
 * Gives the answers of a record without fields, so that a derived record overrides just what it
 * can name, convert or make anew.
 */
#include "app/shell/VXmlComplexNode.h"

VXmlComplexNode::VXmlComplexNode(const char* elementName, int16_t fieldCount) : fFieldCount(fieldCount) {
  fElementName.FromCString(elementName, 0);
}

VXmlComplexNode* VXmlComplexNode::NewInstance() const { return nullptr; }

bool VXmlComplexNode::GetFieldName(int16_t, VString&) const { return false; }

bool VXmlComplexNode::GetFieldValue(int16_t, VString& value) const {
  value.Empty();
  return false;
}

void VXmlComplexNode::SetFieldValue(int16_t, const VString&) {}
