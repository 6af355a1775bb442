/*
 * Supplies the answers given while no editor is installed, and the one entry point that opens a
 * method at a line. OpenMethodAtLine checks the method number, the user's access and the compiled
 * state in that order, and hands the request to the installed editor only after all three pass.
 */
#include "language/core/MethodEditorServices.h"

#include "language/core/ApplicationServices.h"
#include "language/core/CompiledCodeServices.h"

namespace {
bool NoText(TbHandle, int16_t, MethodLineText*) { return false; }
bool NoEditor(int16_t, int32_t, const unsigned char*, bool) { return false; }
bool NotOpen(int16_t) { return false; }

}  // namespace

template <>
const MethodEditorServices ServiceHook<MethodEditorServices>::kStandard = {
    .lineText = NoText, .openMethodAtLine = NoEditor, .isObjectOpenInEditor = NotOpen};

bool OpenMethodAtLine(int16_t methodNumber, int32_t line, const unsigned char* message, bool warning) {
  if (methodNumber <= 0) return false;
  // Without the shell there are no users: nobody is kept from the design environment.
  const ApplicationServices& application = Installed<ApplicationServices>();
  if (application.hasDesignAccess && !application.hasDesignAccess()) return false;
  if (Installed<CompiledCodeServices>().compiledCodeInUse()) return false;
  return Installed<MethodEditorServices>().openMethodAtLine(methodNumber, line, message, warning);
}
