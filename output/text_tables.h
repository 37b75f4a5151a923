// The text material table (".clb"), the text bolt table (".lsb") and the XML material table (".xml"),
// and the three commands that write them. Checked by the tests against bytes they build themselves.
#pragma once

#include "platform/text.h"

#include <filesystem>

class CMatSummary;
class CTower;

// The contents with '\n' line ends, as the writers convert them: the text tables to code page 936
// with CR LF, the XML table to UTF-8 with CR LF.
CString FormatTextMatTable(const CMatSummary& summary);
CString FormatTextLsTable(const CMatSummary& summary);
CString FormatXmlMatTable(const CMatSummary& summary, const CTower& tower);

// A text for an XML element: '&', '<', '>', '"' and '\'' as entities.
CString XmlEscape(const CString& text);

// The commands 33023, 33024 and 33028: build and sort the summary, ask for the file in a save
// dialog (cancel: no file), write it whole or not at all. A model error or a file that cannot be
// written is shown; nothing is written then.
void OnTextMatTable(CTower& tower);
void OnTextLsTable(CTower& tower);
void OnXmlMatTable(CTower& tower);
