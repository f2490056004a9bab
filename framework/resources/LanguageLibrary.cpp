// The exported function of a language library. Built once per language with
// KALVENN_RESOURCE_LANGUAGE set to 0 (English) or 1 (Chinese).
#include "framework/resources/KalvennResources.h"
#include "framework/resources/ResourceTexts.h"

#ifndef KALVENN_RESOURCE_LANGUAGE
#error "KALVENN_RESOURCE_LANGUAGE must be 0 (English) or 1 (Chinese)"
#endif

extern "C" __attribute__((visibility("default"))) const KalvennResourceTable*
KalvennGetResources() {
    return &LanguageResources<KALVENN_RESOURCE_LANGUAGE>::table;
}
