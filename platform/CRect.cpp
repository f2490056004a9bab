/*
 * Stores the four edges as given, without ordering or checking them.
 */
#include "platform/CRect.h"

void CRect::SetRect(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
}
