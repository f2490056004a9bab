// Support of the parameter-editing tests: the connected model's tables and lists, and
// a probe of the shared lock.
#pragma once

#include "tools/instrument-sim/SimParameterLayout.h"

// Loads the buffer-key table, the key table and the choice lists of layout's model in
// English; false when one of them refuses.
bool ConfigureModel(const SimParameterLayout& layout);
// Empties the buffer-key and key tables.
void ClearModel();
// The global index of position ui of the choice list.
int Glob(const char* list, int ui);
// True when another thread could take g_csLock now.
bool LockIsFree();
