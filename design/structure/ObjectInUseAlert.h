// ObjectInUseAlert: the alert that a design object is being edited elsewhere, naming the user and
// the machine that hold it, as the server tells them (the holder of the resource's edit lock, then
// that client's station and user); without a holder or an answer both stay empty.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class CPseudoResFile;

// The user text and the station name of the client that holds the object's edit lock, as the server
// tells them; both empty without a holder or an answer.
void ObjectHolderTexts(TbTypeCode type, int16_t id, CPseudoResFile* file, unsigned char* user, unsigned char* station);
// The "alreadyedit" dialog, modal until accepted; the holder is asked of the file (the current
// pseudo-resource file when none is given).
void AlertObjectAlreadyEdited(const unsigned char* objectName, TbTypeCode type, int16_t id, CPseudoResFile* file);
// The same for a table whose descriptor another user holds.
void AlertResourceAlreadyEdited(TbHandle descriptor);
