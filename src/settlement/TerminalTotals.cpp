/*
 * Reads the collected amount out of the text of card terminals. The readers look for the fixed
 * wording of one kind of print, cut the amount out by column or pattern and bring its decimal
 * separator to one form. In the end parseRegional decides whether the text is a number.
 * ReadPointTotalReport goes through ParseTerminalAmount and so raises on a bad amount, while the
 * other two readers return no value.
 */
#include "settlement/TerminalTotals.h"

#include "frame/Exception.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Refusing the other separator keeps a grouping sign from being read as part of a number: with a
// decimal comma, "1.250,00" gives no value.
std::optional<Money> parseRegional(const QString& text, const QLocale& locale)
{
    // The regional reading knows one decimal separator; the other one makes the text no number.
    const QChar other = locale.decimalPoint() == QStringLiteral(",") ? QChar('.') : QChar(',');
    if (text.isEmpty() || text.contains(other))
        return std::nullopt;
    return Money::tryParse(text, locale);
}

} // namespace

std::optional<Money> ReadCollectedTotal(const QString& Text, const QLocale& locale)
{
    static const QString marker = QStringLiteral("INNSAMLET\nTOTAL :");
    const qsizetype at = Text.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    // Near the end of the text mid gives fewer than 14 characters, possibly none, and an empty
    // amount gives no value.
    QString amount = Text.mid(at + marker.size(), 14).trimmed();
    amount.replace('.', ',');
    return parseRegional(amount, locale);
}

// Blanks go out as thousands separators: with a decimal comma "1 250.50" becomes "1250,50". The
// error quotes the text as it was received.
Money ParseTerminalAmount(const QString& Text, const QLocale& locale)
{
    QString amount = Text;
    const QString decimal = locale.decimalPoint();
    if (decimal == QStringLiteral("."))
        amount.replace(',', '.');
    else if (decimal == QStringLiteral(","))
        amount.replace('.', ',');
    amount.remove(' ');
    const std::optional<Money> value = parseRegional(amount, locale);
    if (!value)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
    return *value;
}

Money ReadPointTotalReport(const QString& Text, const QLocale& locale)
{
    QString normalised = Text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalised.split('\n');
    // Decided once for the whole text, as it selects both the heading that opens a section and the
    // columns of the amount.
    const bool terminalReport = Text.contains(QStringLiteral("TERMINAL RAPPORT"));
    Money sum;
    bool inSection = false;
    // Stays set once an AVSTEMMING line is met, so later TOTAL lines are read from its columns,
    // unless the text is a terminal report.
    bool reconciliation = false;
    bool reserve = false;
    for (QString line : lines) {
        line.remove('\r');
        if (terminalReport && line.startsWith(QStringLiteral("TERMINAL RAPPORT")))
            inSection = true;
        else if (!terminalReport && line.startsWith(QStringLiteral("TOTAL RAPPORT")))
            inSection = true;
        else if (line.startsWith(QStringLiteral("NETTO-TOTALER")))
            inSection = false;
        else if (line.startsWith(QStringLiteral("AVSTEMMING"))) {
            reconciliation = true;
            inSection = true;
        }
        // The heading "TOTAL RAPPORT" also begins with TOTAL but carries no amount, and parsing it
        // would raise.
        if (inSection && line.startsWith(QStringLiteral("TOTAL")) &&
            !line.startsWith(QStringLiteral("TOTAL RAPPORT"))) {
            const QString amount = terminalReport   ? line.mid(10, 11)
                                   : reconciliation ? line.mid(9, 10)
                                                    : line.mid(13, 11);
            sum += ParseTerminalAmount(amount.trimmed(), locale);
        }
        // From here to the end of the text KJØP lines are added too, whether or not a section is
        // open.
        if (line.startsWith(QStringLiteral("RESERVE-LØSNING")))
            reserve = true;
        if (reserve && line.startsWith(QStringLiteral("KJØP")))
            sum += ParseTerminalAmount(line.mid(10, 11).trimmed(), locale);
    }
    return sum;
}

std::optional<Money> ReadVerifoneTotal(const QString& Text, const QLocale& locale)
{
    // The dot in "Totalbel.p" accepts any single character in place of the ø.
    static const QRegularExpression total(
        QStringLiteral("Totalbel.p for[ \\t]*NOK[ \\t]*([-+]?[0-9]*\\.?[0-9]+)"));
    const QRegularExpressionMatch match = total.match(Text);
    if (!match.hasMatch() || match.captured(1).isEmpty())
        return Money();
    QString amount = match.captured(1);
    amount.replace(QStringLiteral("."), locale.decimalPoint());
    return parseRegional(amount, locale);
}
