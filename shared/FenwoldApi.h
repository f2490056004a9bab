// Marks the names that libFenwold.so exports; everything else in the library is hidden.
#pragma once

#define FENWOLD_API __attribute__((visibility("default")))
