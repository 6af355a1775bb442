/*
 * Keeps one XmlState for the program, built on first use.
 */
#include "services/xml/XmlState.h"

#include "platform/state/ProgramState.h"
#include "services/xml/PublishedMethods.h"

XmlState& CurrentXmlState() {
  static XmlState state;
  return state;
}

// References to the state stay valid; those into its maps dangle.
void ResetXmlState() { CurrentXmlState() = XmlState(); }

namespace {
const bool kResetRegistered = RegisterStateReset("services/xml", ResetXmlState);
}  // namespace
