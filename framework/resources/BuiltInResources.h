// The program's own resource table, used when no language library can be loaded.
// Its texts are Chinese. Constant data; any thread.
#pragma once

#include "framework/resources/KalvennResources.h"

// Never null; lives for the whole run.
const KalvennResourceTable* BuiltInResources();
