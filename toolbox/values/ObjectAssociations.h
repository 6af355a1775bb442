// ObjectAssociations: which object of the program belongs to a porting-layer object while the
// layer calls back.
#pragma once

// Pairs (porting-layer object, the program's object), used last in first out: a caller saves the
// current object of a key, associates its own around the call that calls back, and restores the
// saved one. Associating null clears the pair.
void AssociateObject(const void* key, void* object);
void* FindAssociatedObject(const void* key);
