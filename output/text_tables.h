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
// written is shown; nothing is written then. The dialog opens in the folder of the model's file
// (docPath) when it has one, so the tables land beside the model and not beside the program.
void OnTextMatTable(CTower& tower, const std::filesystem::path& docPath = {});
void OnTextLsTable(CTower& tower, const std::filesystem::path& docPath = {});
void OnXmlMatTable(CTower& tower, const std::filesystem::path& docPath = {});
