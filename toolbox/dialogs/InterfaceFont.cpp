/*
 * Holds the starting values: font number 0 at size 12.
 */
#include "toolbox/dialogs/InterfaceFont.h"

int16_t InterfaceFontNumber = 0;
int16_t InterfaceFontSize = 12;
