#include "services/xml/XmlState.h"

#include "services/xml/PublishedMethods.h"

XmlState& CurrentXmlState() {
  static XmlState state;
  return state;
}

void ResetXmlState() { CurrentXmlState() = XmlState(); }
