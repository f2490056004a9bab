// The binary interface of a language resource library (libKalvennEnglish.so,
// libKalvennChinese.so): one exported function that returns a table of texts keyed
// by resource kind and ids. The program's own fallback table has the same form.
// Texts are UTF-8 and zero-terminated; the table and its texts are constant and live
// as long as the library stays loaded. Plain C so that any compiler can build a library.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// "KVRS" in the first word of every table.
#define KALVENN_RESOURCE_MAGIC 0x4B565253u
// Raised whenever the layout of the table or of an entry changes.
#define KALVENN_RESOURCE_VERSION 1u
// Name of the exported function, for dlsym.
#define KALVENN_RESOURCE_SYMBOL "KalvennGetResources"

enum KalvennResourceKind {
    // id = string id. Command prompts keep the form "status text\ntooltip".
    KalvennResourceString = 0,
    // id = menu resource id, item = command id. Menu id 0 holds the caption shared by
    // every menu; an entry under a menu's own id overrides it for that menu.
    KalvennResourceMenuItem = 1,
    // id = menu resource id, item = position of the popup in the menu bar (0-based).
    KalvennResourceMenuPopup = 2,
    // id = dialog resource id, item 0.
    KalvennResourceDialogCaption = 3,
    // id = dialog resource id, item = control id.
    KalvennResourceDialogControl = 4
};

struct KalvennResourceEntry {
    int kind; // a KalvennResourceKind
    int id;
    int item;
    const char* text; // UTF-8, never null
};

struct KalvennResourceTable {
    unsigned int magic;     // KALVENN_RESOURCE_MAGIC
    unsigned int version;   // KALVENN_RESOURCE_VERSION
    unsigned int entrySize; // sizeof(struct KalvennResourceEntry) of the library
    unsigned int language;  // 0 English, 1 Chinese
    unsigned int count;     // number of entries
    const struct KalvennResourceEntry* entries;
};

typedef const struct KalvennResourceTable* (*KalvennGetResourcesFunction)(void);

// Exported by every language library.
const struct KalvennResourceTable* KalvennGetResources(void);

#ifdef __cplusplus
}
#endif
