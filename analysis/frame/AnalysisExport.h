// The export command's common steps for the windows that export text and CSV (measurement
// and tabular data): the save dialog and the writing of the file.
//
// User-interface thread only.
#pragma once

#include "platform/CString.h"

enum class ExportForm { None, Text, Csv };

// The export save dialog (not an open dialog, default extension "*.txt", no initial name,
// filter "Text Files(*.txt)|*.txt|CSV Files(*.csv)|*.csv|All Files(*.*)|*.*|"; g_bFileProcess
// is 1 while it is open). path gets the chosen name; the form follows its last four
// characters compared with case: ".txt" text, ".csv" CSV. None on Cancel.
//
// Unlike the save dialog the export was first written with (no flags: an existing file
// was replaced without a word; a name typed without an ending became .txt whatever filter
// was chosen; any other ending wrote nothing and said nothing), a user never loses a file
// unasked nor an export silently: the dialog asks before an existing file is replaced, a
// name without an ending takes the chosen filter's (.csv under "CSV Files"), and a name
// whose ending names neither form is told (kNoExportForm) and writes nothing. The file's
// contents are unchanged.
ExportForm ChooseExportFile(CString& path);

// Writes text in the ANSI code page (GBK; UTF-8 bytes where GBK has no form for it),
// replacing the file safely. On failure shows szExportFileFail and returns false.
bool WriteExportFile(const CString& path, const CString& text);
