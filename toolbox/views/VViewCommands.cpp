// VView: the commands of the chain, reached by number through GetCommand.
#include "toolbox/values/VString.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VView.h"

namespace {

// Clears the null state as well, so a caller asking for an unknown command gets an empty text and
// not a null one.
void EmptyText(VString& text) {
  text.Empty();
  text.SetNull(false);
}

}  // namespace

void VView::SetCommandEnabled(int32_t number, bool enabled, int16_t mode) {
  // An unknown number is passed over silently; the other setters here do the same.
  if (VCommand* command = GetCommand(number)) command->SetEnabled(enabled, mode);
}

bool VView::IsCommandEnabled(int32_t number) {
  VCommand* command = GetCommand(number);
  // A missing command counts as disabled.
  return command && command->IsEnabled();
}

void VView::SetCommandName(int32_t number, const VString& name, int16_t mode) {
  if (VCommand* command = GetCommand(number)) command->SetName(name, mode);
}

void VView::GetCommandName(VString& name, int32_t number) {
  if (VCommand* command = GetCommand(number))
    command->GetName(name);
  else
    EmptyText(name);
}

const VString* VView::GetCommandNameString(int32_t number) {
  VCommand* command = GetCommand(number);
  // No copy is made: the pointer leads to the string the command hands out by reference, so it
  // should not be kept beyond the command's life.
  return command ? &command->GetNameString() : nullptr;
}

void VView::SetCommandLong(int32_t number, int32_t value, int16_t mode) {
  if (VCommand* command = GetCommand(number)) command->SetLong(this, value, mode);
}

int32_t VView::GetCommandLong(int32_t number) {
  VCommand* command = GetCommand(number);
  // A result of 0 can also be a command's real value, so it does not prove that the command is
  // missing.
  return command ? command->GetLong() : 0;
}

void VView::SetCommandText(int32_t number, const VString& text, int16_t mode) {
  if (VCommand* command = GetCommand(number)) command->SetText(this, text, mode);
}

void VView::GetCommandValueText(VString& text, int32_t number) {
  if (VCommand* command = GetCommand(number))
    command->GetValueText(text);
  else
    EmptyText(text);
}
