#pragma once

#include <optional>
#include <QByteArray>
#include <QStringConverter>
#include <QStringList>

// The reading rules shared by both receipt-printer template classes.
namespace TemplateFile {

// The whole file; raises "Kan ikke lese malen %s (%s)" when it exists but cannot be read.
QByteArray read(const QString& fileName);
// Strict decoding with a leading byte-order mark skipped; none when a byte sequence is not valid.
std::optional<QString> decodeStrict(const QByteArray& bytes, QStringConverter::Encoding encoding);
// By byte-order mark (UTF-8, UTF-16 LE or BE), the Windows ANSI code page without one.
QString decodeByMark(const QByteArray& bytes);
QString decodeAnsi(const QByteArray& bytes);
// Lines ending in CR LF, LF or CR.
QStringList splitLines(const QString& text);
// The lines after the first line equal to the marker (ignoring case), up to the next line that begins
// with "["; lines holding a "[" anywhere are left out.
QStringList ReadSection(const QStringList& lines, const QString& marker);

inline const QString headerMarker = QStringLiteral("[REPORTHEADER]");
inline const QString footerMarker = QStringLiteral("[REPORTFOOTER]");

} // namespace TemplateFile
