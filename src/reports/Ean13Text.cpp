/*
 * Turns a 12 or 13 digit number into barcode font text, and that text back into the bar pattern.
 * evaluate() checks the arguments and passes the trimmed text to fromDigits(), which checks or
 * adds the check digit and encodes. barsOf() reads the same 16 character layout: first digit as Q
 * to Z, a bracket, six left digits, a dash, six right digits, a bracket.
 */
#include "reports/Ean13Text.h"

#include "frame/Exception.h"

#include <algorithm>

namespace Ean13Text {

namespace {

// Left-hand parity of digits 2 to 7 by the first digit; 'B' is the even set.
const char* const Parity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Set A (odd) patterns; set B is C reversed, set C is A inverted.
const char* const SetA[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                              "0110001", "0101111", "0111011", "0110111", "0001011"};

// Weights 1 and 3 alternate from the left. For 123456789012 the sum is 26 + 3 * 22 = 92, so the
// digit is 8; the outer % 10 turns a result of 10 into 0. The caller must have ensured twelve
// digits.
int checkDigit(const QString& twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += twelve.at(i).digitValue() * (i % 2 == 1 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

QString inverted(const QString& pattern)
{
    QString out = pattern;
    for (QChar& c : out)
        c = c == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
    return out;
}

void append(QVector<bool>& modules, const QString& pattern)
{
    for (QChar c : pattern)
        modules.append(c == QLatin1Char('1'));
}

} // namespace

QString fromDigits(const QString& digits)
{
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw Exception(QStringLiteral("Parameteren til EAN13 må være numerisk (%1)").arg(digits));
    QString twelve = digits;
    // -1 means no check digit was given, so the comparison below is skipped for 12 digits.
    int given = -1;
    if (twelve.size() == 13) {
        given = twelve.back().digitValue();
        twelve.chop(1);
    }
    if (twelve.size() != 12)
        throw Exception(QStringLiteral("Du må oppgi 12 eller 13 siffer"));
    const int check = checkDigit(twelve);
    if (given >= 0 && given != check)
        throw Exception(QStringLiteral("Det er oppgitt feil sjekksiffer (%1)").arg(given));
    const QString all = twelve + QString::number(check);
    // The first digit gets no bars of its own: it picks which of the next six are written as
    // letters. 1234567890128 has parity AABABB and becomes R(23e5gh-IJABCI(.
    const int first = all.at(0).digitValue();
    QString text = QChar(u'Q' + first) + QStringLiteral("(");
    for (int i = 1; i <= 6; ++i) {
        const int digit = all.at(i).digitValue();
        text += Parity[first][i - 1] == 'A' ? QChar(u'0' + digit) : QChar(u'a' + digit);
    }
    text += QLatin1Char('-');
    for (int i = 7; i <= 12; ++i)
        text += QChar(u'A' + all.at(i).digitValue());
    return text + QLatin1Char('(');
}

QString evaluate(const QVariantList& arguments)
{
    if (arguments.size() != 1)
        throw Exception(QStringLiteral("Only allows 1 Agrument for %1").arg(Name));
    if (arguments.first().typeId() != QMetaType::QString)
        throw Exception(QStringLiteral("Agrument needs to be a String"));
    return fromDigits(arguments.first().toString().trimmed());
}

Bars barsOf(const QString& text)
{
    if (text.size() != 16 || text.at(0) < QLatin1Char('Q') || text.at(0) > QLatin1Char('Z') ||
        text.at(1) != QLatin1Char('(') || text.at(8) != QLatin1Char('-') || text.at(15) != QLatin1Char('('))
        return {};
    Bars bars;
    bars.firstDigit = QChar(u'0' + (text.at(0).unicode() - u'Q'));
    append(bars.modules, QStringLiteral("101"));
    for (int i = 2; i <= 7; ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            append(bars.modules, QString::fromLatin1(SetA[c.digitValue()]));
            bars.leftDigits += c;
        } else if (c >= QLatin1Char('a') && c <= QLatin1Char('j')) {
            // Digit 4 is 0100011 in set A, 1011100 inverted and 0011101 reversed.
            QString setB = inverted(QString::fromLatin1(SetA[c.unicode() - u'a']));
            std::reverse(setB.begin(), setB.end());
            append(bars.modules, setB);
            bars.leftDigits += QChar(u'0' + (c.unicode() - u'a'));
        } else {
            // Gives up the modules collected so far, so the caller gets either a full symbol or an
            // empty one.
            return {};
        }
    }
    append(bars.modules, QStringLiteral("01010"));
    for (int i = 9; i <= 14; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('A') || c > QLatin1Char('J'))
            return {};
        append(bars.modules, inverted(QString::fromLatin1(SetA[c.unicode() - u'A'])));
        bars.rightDigits += QChar(u'0' + (c.unicode() - u'A'));
    }
    // 3 + 42 + 5 + 42 + 3 modules make 95.
    append(bars.modules, QStringLiteral("101"));
    return bars;
}

} // namespace Ean13Text
