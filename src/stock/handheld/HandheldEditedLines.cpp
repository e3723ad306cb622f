#include "stock/handheld/HandheldEditedLines.h"

#include "frame/Exception.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace {

const QString editedLinesHeader = QStringLiteral("Terminal_Va_Id\tVa_Id\tVa_Navn\tAntall");

// A tab or line break inside a field would split it, so they are kept as blanks.
QString field(const QString& text)
{
    QString kept = text;
    kept.replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
    return kept;
}

Exception brokenFile(const QString& fileName)
{
    return Exception(
        QStringLiteral("Filen %1 med de lagrede linjene fra håndterminalen er ødelagt").arg(fileName));
}

} // namespace

void HandheldEditedLines::Save(const QString& fileName, const QList<Line>& lines)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(fileName));
    QStringList text{editedLinesHeader};
    for (const Line& line : lines)
        text.append(QStringList{field(line.Terminal_Va_Id), field(line.Va_Id), field(line.Va_Navn),
                                line.Antall.toString(QLocale::c())}
                        .join(QLatin1Char('\t')));
    file.write((text.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit())
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(fileName));
}

QList<HandheldEditedLines::Line> HandheldEditedLines::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å lese filen %1").arg(fileName));
    QStringList rows = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (rows.isEmpty() || rows.takeFirst() != editedLinesHeader)
        throw brokenFile(fileName);
    if (!rows.isEmpty() && rows.constLast().isEmpty())
        rows.removeLast();
    QList<Line> lines;
    for (const QString& row : rows) {
        const QStringList fields = row.split(QLatin1Char('\t'));
        const std::optional<Quantity> quantity =
            fields.size() == 4 ? Quantity::tryParse(fields.at(3), QLocale::c()) : std::nullopt;
        if (!quantity)
            throw brokenFile(fileName);
        lines.append({fields.at(0), fields.at(1), fields.at(2), *quantity});
    }
    return lines;
}
