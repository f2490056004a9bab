// Look-ups in the choice lists of the connected model (g_UISysTable) for the settings
// groups: the UI index of a global index the instrument sent, and the choice name at a
// UI index, both checked against the list so that nothing indexes outside it.
//
// ChoiceList keeps the list it found for each key text (by the text's address, checked
// against the list's key), so that the setters of every parameter block do not search
// the table by key.
//
// Threads: the user-interface thread only (g_UISysTable is configured and read there,
// under g_csLock, and so is the kept list of each key text).
#pragma once

#include "libs/halvenor/CUI_Sys_table.h"

// The connected model's list of key (an empty list for a key the model lacks).
const SegmentData& ChoiceList(const char* key);

// True when ui (0-based) is a position of list: below its count and its number of names.
bool IsChoicePosition(const SegmentData& list, int ui);

// The UI index (0-based) of globalIndex in the list of key, or -1 when the list does not
// hold it or the library answers a position outside the list.
int ChoiceUiIndex(const char* key, int globalIndex);

// Stores the UI index of globalIndex in the list of key into position and returns true;
// leaves position as it was and returns false when ChoiceUiIndex gives -1.
bool StoreChoiceUiIndex(const char* key, int globalIndex, int& position);
