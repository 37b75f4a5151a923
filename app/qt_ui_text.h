// Conversions between the program's UTF-8 text and the toolkit's strings.
#pragma once

#include "platform/text.h"

#include <QString>

inline QString ToQString(const CString& text) { return QString::fromUtf8(text.GetString(), text.GetLength()); }
inline CString FromQString(const QString& text) { return CString(text.toUtf8().toStdString()); }
