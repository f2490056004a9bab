/*
 * Hands out a pointer to one static table; nothing is allocated.
 */
#include "app/resources/BuiltInResources.h"

#include "app/resources/ResourceTexts.h"

const KalvennResourceTable* BuiltInResources() {
    return &LanguageResources<1>::table;
}
