// The C library's atoi and atof, read in the C locale whatever locale the process
// runs in (the window toolkit changes it). Values out of range saturate instead of
// being undefined.
#pragma once

#include <locale.h>

// The C locale, made once, for the *_l functions and uselocale.
locale_t CLocale();

// Leading integer: blanks and a sign accepted, stops at the first non-digit; 0 when
// there are no digits. Saturates at the int range.
int AtoiC(const char* text);
// Leading floating-point number as strtod reads it; 0 when there is none.
double AtofC(const char* text);
