// The page number typed into the tabular window's page box. Plain text work; any thread.
#pragma once

#include "platform/CString.h"

#include <optional>

// The page to show for text in a record of pageCount pages (at least 1 is assumed).
// Blanks around the number are ignored; what is left must be an optional sign and digits.
// A number below 1 gives page 1, one above pageCount (however long) gives pageCount.
// Empty for any other text: letters, a blank inside the number, or nothing at all.
std::optional<int> ParsePageEntry(const CString& text, int pageCount);
