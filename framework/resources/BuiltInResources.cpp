/*
 * Hands out the Chinese text table that is built into the program.
 */
#include "framework/resources/BuiltInResources.h"

#include "framework/resources/ResourceTexts.h"

const KalvennResourceTable* BuiltInResources() {
    return &LanguageResources<1>::table;
}
