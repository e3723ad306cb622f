/*
 * Supplies the small stateless helpers a till program leans on: quoting text for SQL, computing
 * and checking check digits, rounding cash and time, judging breaks in a shift, validating typed
 * text, and turning text into URL, printer or file-name form. The public functions rest on a few
 * private ones, where digits are tested and converted, divisions rounded and interval overlaps
 * measured, so a change there reaches several sections at once. Bad input is mostly reported by
 * throwing, EConvertError for failed conversions and Exception with a Norwegian message for broken
 * rules, while the validators mainly answer with a bool. Two paths reach outside the process's own
 * data: the file-name helpers create folders, and the break check puts a question to the chooser
 * it is handed.
 */
#include "frame/Functions.h"

#include "frame/Exception.h"
#include "frame/ProgramFolder.h"
#include "frame/Windows1252.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <utility>

namespace Functions {

namespace {

using std::chrono::milliseconds;

constexpr qint64 MSecsPerMinute = 60 * 1000;
constexpr qint64 MSecsPerHour = 60 * MSecsPerMinute;
constexpr qint64 MSecsPerDay = 24 * MSecsPerHour;

[[noreturn]] void raiseNotAnInteger(const QString& text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

// Accepts ASCII 0 to 9 and nothing else. QChar::isDigit would also let through the digits of other
// scripts, and digitValue's subtraction of '0' would then give nonsense.
bool isPlainDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitValue(QChar c)
{
    if (!isPlainDigit(c))
        raiseNotAnInteger(QString(c));
    return c.unicode() - '0';
}

// A decimal text of digits only, as the conversion routines read numbers typed at the till.
int digitsToInt(const QString& text)
{
    // Nine digits at most keeps the value at 999999999 or below, which fits an int, so toInt
    // cannot overflow. An empty text raises as well instead of counting as zero.
    if (text.isEmpty() || text.size() > 9 || !std::all_of(text.cbegin(), text.cend(), isPlainDigit))
        raiseNotAnInteger(text);
    return text.toInt();
}

// The non-throwing counterpart of digitsToInt: a wrong length or a non-digit gives nullopt, so
// validators can answer false without catching anything.
std::optional<int> twoDigitNumber(const QString& text)
{
    if (text.size() != 2 || !isPlainDigit(text[0]) || !isPlainDigit(text[1]))
        return std::nullopt;
    return text.toInt();
}

// C++ division truncates towards zero, so the quotient is lowered by one when there is a remainder
// and the signs differ: -7 / 2 truncates to -3, and this returns -4. RoundTime depends on it for
// moments before ZeroDate.
qint64 floorDiv(qint64 numerator, qint64 denominator)
{
    const qint64 quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

// Expects a positive denominator. The floor leaves a remainder from 0 up to the denominator, for
// negative numerators too, so one comparison of its double with the denominator settles the
// direction. A tie goes to the even neighbour: 5 / 2 gives 2, 7 / 2 gives 4 and -5 / 2 gives -2.
qint64 roundHalfToEven(qint64 numerator, qint64 denominator)
{
    const qint64 quotient = floorDiv(numerator, denominator);
    const qint64 twiceRemainder = 2 * (numerator - quotient * denominator);
    if (twiceRemainder > denominator || (twiceRemainder == denominator && quotient % 2 != 0))
        return quotient + 1;
    return quotient;
}

// The text limited to what the ANSI code page holds.
QString restrictedToCp1252(const QString& text)
{
    return Windows1252::decode(Windows1252::encode(text));
}

// ---- EAN-13 ----

const QString EanNotNumericMessage = QStringLiteral("Parameteren til EAN13 må være numerisk (%1)");
const QString EanWrongCheckDigitMessage = QStringLiteral("Det er oppgitt feil sjekksiffer (%1)");

// Weights run 1, 3, 1, 3 from the left, so the caller must pass the 12 data digits without the
// check digit. For 123456789012 the sum is 26 + 3 * 22 = 92 and the check digit 8. The outer % 10
// turns the 10 that a sum ending in 0 produces into 0.
int eanCheckDigitOf(QStringView data)
{
    int sum = 0;
    for (qsizetype i = 0; i < data.size(); ++i)
        sum += digitValue(data[i]) * (i % 2 == 0 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

// ---- Cash rounding ----

// Rounding is symmetric: a negative amount rounds as its magnitude does.
Money roundingDifference(Money amount, Money step)
{
    // The result is what must be added to the amount to reach the rounded one: with a step of
    // 0.05, 10.02 gives -0.02 and 10.03 gives 0.02.
    return amount.roundedToStep(step, RoundingMode::HalfAwayFromZero) - amount;
}

// ---- Time ----

// Day 0 of the date-times the till stores; time steps are counted from it.
const QDate ZeroDate(1899, 12, 30);

// The later start is subtracted from the earlier end. Intervals that are apart give a negative
// number, which is clamped to 0, and intervals that only touch give 0 as well.
qint64 overlapLength(qint64 start1, qint64 end1, qint64 start2, qint64 end2)
{
    return std::max<qint64>(0, std::min(end1, end2) - std::max(start1, start2));
}

// A span of the day in which a break may be deducted. Its index in BreakWindows is the number that
// callers pass in and get back, so reordering the table changes the meaning of those numbers.
struct BreakWindow
{
    QTime start;
    QTime end;
};

constexpr int BreakWindowCount = 5;

const std::array<BreakWindow, BreakWindowCount> BreakWindows = {{
    {QTime(0, 0), QTime(0, 0)}, // no deduction
    {QTime(9, 0), QTime(13, 0)},
    {QTime(13, 0), QTime(16, 0)},
    {QTime(16, 0), QTime(19, 0)},
    {QTime(19, 0), QTime(21, 0)},
}};

constexpr milliseconds ShortestBreakOverlap = std::chrono::minutes(30);

// Must run before a number from outside is used as an index, since breakOverlap reads BreakWindows
// without a range check.
void checkBreakWindow(int window)
{
    if (window < 0 || window >= BreakWindowCount)
        throw Exception(QStringLiteral("Ugyldig pausetrekk (%1)").arg(window));
}

milliseconds breakOverlap(int window, QTime clockIn, QTime clockOut)
{
    // Window 0 means no deduction and therefore overlaps nothing, whatever the working hours are.
    if (window == 0)
        return milliseconds(0);
    const BreakWindow& w = BreakWindows[window];
    return milliseconds(overlapLength(clockIn.msecsSinceStartOfDay(), clockOut.msecsSinceStartOfDay(),
                                      w.start.msecsSinceStartOfDay(), w.end.msecsSinceStartOfDay()));
}

QString clockText(QTime time)
{
    return time.toString(QStringLiteral("hh:mm"));
}

// ---- Files ----

QString tillFileName(const QString& folderName, qint64 id)
{
    // The integer division puts 255 consecutive ids in each subfolder: id 1000 lands in folder 3
    // as 1000.txt. The folder name is joined straight onto the program path, so that path has to
    // bring its own trailing slash.
    const QString folder =
        ProgramFolder::path() + folderName + QLatin1Char('/') + QString::number(id / 255) + QLatin1Char('/');
    // Asking for a name also creates its folder, including missing parents, so that a caller can
    // open the file for writing at once. An existing folder is no error to mkpath.
    QDir().mkpath(folder);
    return folder + QString::number(id) + QStringLiteral(".txt");
}

} // namespace

// ---- SQL text fragments -------------------------------------------------------------------------

QString DuplicateApostrophes(const QString& text)
{
    QString result = text;
    return result.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString EscapeQuotes(const QString& text)
{
    return DuplicateApostrophes(text);
}

// The text is restricted to the code page before apostrophes are doubled. In the opposite order,
// an apostrophe that came out of the conversion would stay single and end the SQL literal early.
QString QuoteSQLText(const QString& text)
{
    return QLatin1Char('\'') + DuplicateApostrophes(restrictedToCp1252(text)) + QLatin1Char('\'');
}

// An empty list gives an empty text rather than "()", so the caller has to deal with that case
// before placing the result after IN.
QString StringsToSQLInList(const QStringList& items)
{
    if (items.isEmpty())
        return {};
    QStringList quoted;
    quoted.reserve(items.size());
    for (const QString& item : items)
        quoted.append(QuoteSQLText(item));
    return QLatin1Char('(') + quoted.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Puts a quote pair around each comma by splitting and rejoining: a,b becomes 'a','b'. Blanks
// around the items are kept, and an empty text gives a single empty literal.
QString QuoteCommaList(const QString& commaText)
{
    const QStringList items = commaText.split(QLatin1Char(','));
    return QLatin1Char('\'') + items.join(QLatin1String("','")) + QLatin1Char('\'');
}

// The surrounding apostrophes are part of the result. An invalid moment formats as nothing, which
// leaves an empty SQL literal.
QString SQLDateStr(const QDateTime& moment, bool withTime)
{
    const QString format =
        withTime ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd");
    return QLatin1Char('\'') + moment.toString(format) + QLatin1Char('\'');
}

// ---- Check digits and barcode text --------------------------------------------------------------

int GetEAN13CheckDigit(const QString& code)
{
    if (code.size() != 13)
        return -1;
    return eanCheckDigitOf(QStringView(code).left(12));
}

// A numeric text that is not 13 long, the empty one included, passes without a check. The silent
// flag covers a wrong check digit only; a non-numeric text raises either way.
bool CheckEAN13(const QString& code, bool silent)
{
    if (!IsNumericOrEmpty(code))
        throw Exception(EanNotNumericMessage.arg(code));
    if (code.size() != 13)
        return true;
    const int given = digitValue(code[12]);
    if (eanCheckDigitOf(QStringView(code).left(12)) == given)
        return true;
    if (silent)
        return false;
    throw Exception(EanWrongCheckDigitMessage.arg(given));
}

// Weights 2 to 7 are applied from the rightmost digit and then start over. For 123 the sum is 3*2
// + 2*3 + 1*4 = 16, the remainder 5 and the digit 6. Remainder 1 would call for 10, which is no
// single digit, so "-" stands in; that is why the result is text.
QString GetMod11CheckDigit(const QString& number)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = number.size() - 1; i >= 0; --i) {
        sum += digitValue(number[i]) * weight;
        weight = weight == 7 ? 2 : weight + 1;
    }
    const int remainder = sum % 11;
    if (remainder == 0)
        return QStringLiteral("0");
    if (remainder == 1)
        return QStringLiteral("-");
    return QString::number(11 - remainder);
}

// Builds the characters that a barcode font draws as an EAN-13 symbol, from 12 digits or from 13
// whose last is verified. 1234567890128 becomes R(23e5gh-IJABCI(, with "(" as the outer guards and
// "-" as the middle one.
QString EAN13ToBarcodeText(const QString& code)
{
    if (!std::all_of(code.cbegin(), code.cend(), IsDigitChar))
        throw Exception(EanNotNumericMessage.arg(code));
    QString digits = code;
    std::optional<int> given;
    // A given check digit is cut off so that both input lengths follow the same path; the computed
    // one is appended again further down.
    if (digits.size() == 13) {
        given = digitValue(digits[12]);
        digits.chop(1);
    }
    if (digits.size() != 12)
        throw Exception(QStringLiteral("Du må oppgi 12 eller 13 siffer"));
    const int checkDigit = eanCheckDigitOf(digits);
    if (given && *given != checkDigit)
        throw Exception(EanWrongCheckDigitMessage.arg(*given));
    digits.append(QChar(u'0' + checkDigit));

    // The first digit has no bars of its own in the left half. It is carried by the pattern of A
    // and B sets used for the six digits after it, so it picks the row here.
    static const std::array<const char*, 10> LeftHalfParity = {
        "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
    const auto letter = [](const char* alphabet, QChar digit) {
        return QLatin1Char(alphabet[digitValue(digit)]);
    };

    QString text;
    text.append(letter("QRSTUVWXYZ", digits[0]));
    text.append(QLatin1Char('('));
    const char* parity = LeftHalfParity[digitValue(digits[0])];
    // Set A digits are written as themselves and set B digits as a to j. With first digit 1 the
    // row is AABABB, so 234567 is written 23e5gh.
    for (int i = 1; i <= 6; ++i)
        text.append(letter(parity[i - 1] == 'A' ? "0123456789" : "abcdefghij", digits[i]));
    text.append(QLatin1Char('-'));
    for (int i = 7; i <= 12; ++i)
        text.append(letter("ABCDEFGHIJ", digits[i]));
    text.append(QLatin1Char('('));
    return text;
}

// ---- Cash rounding ------------------------------------------------------------------------------

Money RoundingDiff005(Money amount)
{
    return roundingDifference(amount, Money::fromDecimal(5, 2));
}

Money RoundingDiff050(Money amount)
{
    return roundingDifference(amount, Money::fromDecimal(50, 2));
}

Money RoundingDiff100(Money amount)
{
    return roundingDifference(amount, Money::fromUnits(1));
}

// ---- Time texts and hours -----------------------------------------------------------------------

QDateTime RoundTime(int stepSeconds, int rule, const QDateTime& time)
{
    if (rule < -1 || rule > 1)
        throw Exception(QStringLiteral("RoundRule i funksjonen RoundTime må være mellom -1 og 1"));
    if (stepSeconds <= 0)
        throw Exception(QStringLiteral("Step i funksjonen RoundTime må være større enn 0"));
    if (!time.isValid())
        return time;

    // The cast comes before the multiplication so that a large step cannot overflow int.
    const qint64 step = qint64(stepSeconds) * 1000;
    const qint64 moment = ZeroDate.daysTo(time.date()) * MSecsPerDay + time.time().msecsSinceStartOfDay();
    qint64 multiple = floorDiv(moment, step);
    const qint64 remainder = moment - multiple * step;
    if (rule == 1 && remainder != 0)
        ++multiple;
    else if (rule == 0)
        multiple = roundHalfToEven(moment, step);

    const qint64 rounded = multiple * step;
    // Rounding can cross midnight, so the date is derived anew: 23:55 rounded up to a quarter
    // becomes 00:00 the next day. Flooring keeps the time part between 0 and one day even before
    // ZeroDate, as fromMSecsSinceStartOfDay needs.
    const qint64 days = floorDiv(rounded, MSecsPerDay);
    QDateTime result = time;
    result.setDate(ZeroDate.addDays(days));
    result.setTime(QTime::fromMSecsSinceStartOfDay(int(rounded - days * MSecsPerDay)));
    return result;
}

// Takes hhmm or hh:mm. The length tests come first because text[2] is read without a bounds check
// afterwards. Hour 24 is accepted here, though TextToTime refuses it.
bool IsValidTimeText(const QString& text)
{
    if (text.size() == 5 && text[2] != QLatin1Char(':'))
        return false;
    if (text.size() < 4)
        return false;
    const std::optional<int> hours = twoDigitNumber(text.left(2));
    if (!hours || *hours > 24)
        return false;
    const qsizetype minutesAt = text[2] == QLatin1Char(':') ? 3 : 2;
    const std::optional<int> minutes = twoDigitNumber(text.mid(minutesAt, 2));
    return minutes && *minutes <= 59;
}

QTime TextToTime(const QString& text)
{
    if (!IsValidTimeText(text))
        throw Exception(QStringLiteral("%1 er ikke en gyldig streng for konvertering til tid").arg(text));
    const int hours = text.left(2).toInt();
    const int minutes = text.mid(text[2] == QLatin1Char(':') ? 3 : 2, 2).toInt();
    // Hours of 24 get past IsValidTimeText, but QTime ends at 23:59:59.999 and would turn out
    // invalid, so they raise a conversion error instead.
    if (hours > 23)
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return QTime(hours, minutes);
}

bool IsQuarterHour(const QString& text)
{
    return digitsToInt(RightText(text, 2)) % 15 == 0;
}

// The order of the two moments does not matter, since the absolute span is used. Seconds are
// dropped and parts that are zero are left out.
QString DurationText(const QDateTime& from, const QDateTime& to)
{
    const qint64 span = std::abs(from.msecsTo(to));
    const qint64 days = span / MSecsPerDay;
    const qint64 hours = span / MSecsPerHour % 24;
    const qint64 minutes = span / MSecsPerMinute % 60;
    if (days == 0 && hours == 0 && minutes == 0)
        return QStringLiteral("Mindre enn 1 minutt");
    QString text;
    if (days > 0)
        text += QStringLiteral("%1 dager").arg(days);
    if (hours > 0)
        text += QStringLiteral(" %1 timer").arg(hours);
    if (minutes > 0)
        text += QStringLiteral(" %1 minutter").arg(minutes);
    return text;
}

QString HoursText(bool emptyForZero, bool decimal, milliseconds duration)
{
    // The exact duration is tested, not the rounded one: ten seconds is not empty but shows as
    // zero hours.
    if (duration.count() == 0 && emptyForZero)
        return {};
    // Both output forms start from whole hundredths of an hour, 36000 ms each. 7 h 20 min gives
    // 733, written as 7 and 33 in the decimal form; in the clock form (33 * 60 + 50) / 100 = 20
    // restores 07:20. The largest fraction, 99, gives 59 minutes, so no carry into the hours is
    // needed.
    const qint64 hundredths = roundHalfToEven(duration.count(), MSecsPerHour / 100);
    // The sign is taken out first because half an hour below zero has 0 whole hours, and the minus
    // would be lost in the division.
    const QString sign = hundredths < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = std::abs(hundredths);
    const qint64 wholeHours = magnitude / 100;
    const qint64 fraction = magnitude % 100;
    if (decimal)
        return sign + QString::number(wholeHours) + LocaleDecimalSeparator() +
               QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    // A hundredth of an hour is 0.6 minutes, so the minutes never fall on a half.
    const qint64 minutes = (fraction * 60 + 50) / 100;
    return sign + QStringLiteral("%1:%2")
                      .arg(wholeHours, 2, 10, QLatin1Char('0'))
                      .arg(minutes, 2, 10, QLatin1Char('0'));
}

// With timesOnly the dates are ignored and just the times of day compared, so an interval that
// runs past midnight ends before it starts and overlaps nothing.
milliseconds IntervalOverlap(bool timesOnly, const QDateTime& start1, const QDateTime& end1,
                             const QDateTime& start2, const QDateTime& end2)
{
    const auto position = [timesOnly](const QDateTime& moment) {
        return timesOnly ? qint64(moment.time().msecsSinceStartOfDay()) : moment.toMSecsSinceEpoch();
    };
    return milliseconds(overlapLength(position(start1), position(end1), position(start2), position(end2)));
}

// Returns the break window to deduct: the given one if it fits the shift, otherwise the one picked
// through the chooser, or -1 if the chooser answers -1. A number outside the table raises, whether
// it comes from the caller or from the chooser.
int KontrollerPausetrekk(int breakWindow, const QDateTime& clockIn, const QDateTime& clockOut,
                         BreakWindowChooser& chooser)
{
    checkBreakWindow(breakWindow);
    const QTime in = clockIn.time();
    QTime out = clockOut.time();
    // A shift that ends after midnight is cut at 23:59, because the overlaps are computed within a
    // single day.
    if (out < in)
        out = QTime(23, 59);

    if (breakWindow == 0 || breakOverlap(breakWindow, in, out) >= ShortestBreakOverlap)
        return breakWindow;

    // Suggests the window that overlaps the shift most; the strict comparison lets the earlier one
    // win a tie. For 09:00 to 13:15 with window 2, the overlap is 15 minutes, so the question is
    // asked with window 1 suggested. If nothing overlaps, 0 is suggested.
    int suggested = 0;
    milliseconds largest(0);
    for (int window = 1; window < BreakWindowCount; ++window) {
        const milliseconds overlap = breakOverlap(window, in, out);
        if (overlap > largest) {
            largest = overlap;
            suggested = window;
        }
    }
    const BreakWindow& current = BreakWindows[breakWindow];
    const QString text =
        QStringLiteral("Arb.tid: %1-%2, pause:%3-%4")
            .arg(clockText(in), clockText(out), clockText(current.start), clockText(current.end));

    const int choice = chooser.chooseBreakWindow(text, suggested);
    if (choice == -1)
        return -1;
    checkBreakWindow(choice);
    // The chooser is free to ignore the suggestion, so its answer has to meet the same 30 minute
    // minimum. Choosing no deduction is exempt.
    if (choice != 0 && breakOverlap(choice, in, out) < ShortestBreakOverlap)
        throw Exception(QStringLiteral("Ugyldig pausetrekk, fordi pausen utgjør mindre enn 30 minutter"));
    return choice;
}

// ---- Text helpers, validation and URL encoding --------------------------------------------------

bool IsNumeric(const QString& text)
{
    return !text.isEmpty() && IsNumericOrEmpty(text);
}

// all_of is true for an empty range, which is what lets the empty text through; IsNumeric adds the
// test against it.
bool IsNumericOrEmpty(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), IsDigitChar);
}

bool IsDigitChar(QChar c)
{
    return isPlainDigit(c);
}

// Right alignment puts the fill in front. A text that is already long enough is returned whole,
// never cut.
QString PadText(const QString& text, QChar padChar, int length, TAlign alignment)
{
    if (text.size() >= length)
        return text;
    const QString fill(length - text.size(), padChar);
    return alignment == TAlign::alRight ? fill + text : text + fill;
}

QString RightText(const QString& text, int count)
{
    // QString::right returns the entire text for a negative count, so that case is caught here and
    // gives an empty text.
    return count <= 0 ? QString() : text.right(count);
}

QString RemoveControlChars(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code >= 32 || code == 10 || code == 13 || code == 20)
            result.append(c);
    }
    return result;
}

QString ReplaceChar(const QString& text, QChar oldChar, QChar newChar)
{
    QString result = text;
    return result.replace(oldChar, newChar);
}

QString RemoveChar(const QString& text, QChar c)
{
    QString result = text;
    return result.remove(c);
}

// Follows the application's default QLocale. The separator arrives as a string, of which the first
// character is used, with a point as the fallback for an empty one.
QChar LocaleDecimalSeparator()
{
    const QString separator = QLocale().decimalPoint();
    return separator.isEmpty() ? QLatin1Char('.') : separator.front();
}

QChar LocaleThousandSeparator()
{
    const QString separator = QLocale().groupSeparator();
    return separator.isEmpty() ? QLatin1Char(' ') : separator.front();
}

// Looks for a match anywhere in the text, so a pattern that must cover all of it needs its own ^
// and $. A malformed pattern raises rather than counting as no match.
bool RegExMatches(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(pattern);
    if (!expression.isValid())
        throw Exception(
            QStringLiteral("Ugyldig regulært uttrykk %1: %2").arg(pattern, expression.errorString()));
    return expression.match(text).hasMatch();
}

// Requires at least one digit after the optional plus signs and parenthesis, as in +(12)34-56.
// Blanks are not allowed anywhere.
bool IsValidPhoneNumber(const QString& text)
{
    return RegExMatches(text, QStringLiteral(R"(^[+]*[(]{0,1}[0-9]{1,4}[)]{0,1}[-\./0-9]*$)"));
}

// Walks the text once through a state machine; a character with no transition from the current
// state rejects the address. The local part is dot-separated words or quoted texts, and the domain
// is labels that each begin with an ASCII letter.
bool IsValidEmailAddress(const QString& text)
{
    enum class State
    {
        Start,
        LocalWord,
        QuotedText,
        QuotedPair,
        QuoteClosed,
        LocalDot,
        ExpectingLabel,
        DomainLabel,
        Hyphen
    };
    // Characters up to 255 count, so letters such as å are allowed before the @, while the domain
    // tests accept ASCII alone.
    const auto isAtom = [](char16_t c) {
        return c >= 33 && c <= 255 && c != 127 && !QStringView(u"\"(),./:;<>@[]\\").contains(QChar(c));
    };
    const auto isLetter = [](char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto isLetterOrDigit = [&isLetter](char16_t c) { return isLetter(c) || (c >= '0' && c <= '9'); };

    State state = State::Start;
    // The state does not remember whether the domain has had a dot, so the dots are counted
    // separately for the final test.
    int domainDots = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        std::optional<State> next;
        switch (state) {
        case State::Start:
            if (isAtom(c))
                next = State::LocalWord;
            else if (c == '"')
                next = State::QuotedText;
            break;
        case State::LocalWord:
            if (c == '@')
                next = State::ExpectingLabel;
            else if (c == '.')
                next = State::LocalDot;
            else if (isAtom(c))
                next = State::LocalWord;
            break;
        case State::QuotedText:
            if (c == '\\')
                next = State::QuotedPair;
            else if (c == '"')
                next = State::QuoteClosed;
            else if (c <= 255 && c != 13)
                next = State::QuotedText;
            break;
        case State::QuotedPair:
            // The character after a backslash is taken as it is, so an escaped quote does not
            // close the quoted text.
            next = State::QuotedText;
            break;
        case State::QuoteClosed:
            if (c == '@')
                next = State::ExpectingLabel;
            else if (c == '.')
                next = State::LocalDot;
            break;
        case State::LocalDot:
            if (isAtom(c))
                next = State::LocalWord;
            else if (c == '"')
                next = State::QuotedText;
            break;
        case State::ExpectingLabel:
            if (isLetter(c))
                next = State::DomainLabel;
            break;
        case State::DomainLabel:
            if (c == '.') {
                ++domainDots;
                next = State::ExpectingLabel;
            } else if (c == '-') {
                next = State::Hyphen;
            } else if (isLetterOrDigit(c)) {
                next = State::DomainLabel;
            }
            break;
        case State::Hyphen:
            if (isLetterOrDigit(c))
                next = State::DomainLabel;
            else if (c == '-')
                next = State::Hyphen;
            break;
        }
        if (!next)
            return false;
        state = *next;
    }
    // Ending in DomainLabel rules out a missing domain and a trailing dot or hyphen; the count
    // rules out a domain of one label.
    return state == State::DomainLabel && domainDots > 0;
}

// Replaces the characters in the table by their percent-encoded UTF-8 bytes and copies others
// unchanged. Since % is itself in the table, text that is already encoded gets encoded again: %20
// becomes %2520.
QString URLEncode(const QString& text)
{
    struct Escape
    {
        char16_t character;
        const char* written;
    };
    static constexpr std::array<Escape, 35> Escapes = {{
        {u'|', "%7C"},    {u'§', "%C2%A7"}, {u'"', "%22"},    {u'#', "%23"},    {u'¤', "%C2%A4"},
        {u'%', "%25"},    {u'&', "%26"},    {u'/', "%2F"},    {u'=', "%3D"},    {u'?', "%3F"},
        {u'`', "%60"},    {u'\\', "%5C"},   {u'´', "%C2%B4"}, {u'^', "%5E"},    {u'¨', "%C2%A8"},
        {u'\'', "%27"},   {u':', "%3A"},    {u';', "%3B"},    {u',', "%2C"},    {u'<', "%3C"},
        {u'>', "%3E"},    {u'£', "%C2%A3"}, {u'$', "%24"},    {u'{', "%7B"},    {u'[', "%5B"},
        {u']', "%5D"},    {u'}', "%7D"},    {u'+', "%2B"},    {u'ø', "%C3%B8"}, {u'Ø', "%C3%98"},
        {u'æ', "%C3%A6"}, {u'Æ', "%C3%86"}, {u'å', "%C3%A5"}, {u'Å', "%C3%85"}, {u' ', "%20"},
    }};

    QString result;
    result.reserve(text.size() * 3);
    for (const QChar c : text) {
        // Tabs, line breaks and other control characters each become an encoded blank.
        if (c.unicode() < 32) {
            result += QLatin1String("%20");
            continue;
        }
        const auto escape = std::find_if(Escapes.cbegin(), Escapes.cend(),
                                         [c](const Escape& e) { return e.character == c.unicode(); });
        if (escape != Escapes.cend())
            result += QLatin1String(escape->written);
        else
            result += c;
    }
    return result;
}

// ---- Printer character mapping, command strings and till file names -----------------------------

QByteArray ToPrinterCharset(const QByteArray& ansiText)
{
    // Windows-1252 byte, code page 865 byte: æ ø å Æ Ø Å ä ö Ä Ö.
    static constexpr std::array<std::pair<uchar, uchar>, 10> Nordic = {{
        {230, 145},
        {248, 155},
        {229, 134},
        {198, 146},
        {216, 157},
        {197, 143},
        {228, 132},
        {246, 148},
        {196, 142},
        {214, 153},
    }};
    QByteArray result = ansiText;
    for (char& byte : result) {
        const auto mapped = std::find_if(Nordic.cbegin(), Nordic.cend(), [byte](const auto& pair) {
            // The cast is needed where char is signed: byte 230 would read as -26 and match no
            // entry.
            return pair.first == static_cast<uchar>(byte);
        });
        if (mapped != Nordic.cend())
            byte = char(mapped->second);
    }
    return result;
}

// Turns #nnn, a # with exactly three decimal digits, into the byte of that value and encodes the
// text between as Windows-1252. A#065B gives AAB, and a literal # has to be written #035.
QByteArray DecodeCharCodes(const QString& commandText)
{
    QByteArray result;
    result.reserve(commandText.size());
    // Marks where plain text not yet written begins. It is flushed before each code and after the
    // loop, which keeps the code bytes out of the text encoding.
    qsizetype copiedFrom = 0;
    qsizetype i = 0;
    while (i < commandText.size()) {
        if (commandText[i] != QLatin1Char('#')) {
            ++i;
            continue;
        }
        result.append(Windows1252::encode(commandText.mid(copiedFrom, i - copiedFrom)));
        const QString digits = commandText.mid(i + 1, 3);
        // digitsToInt would accept a shorter number, so a code cut off by the end of the text has
        // to be refused here.
        if (digits.size() != 3)
            raiseNotAnInteger(digits);
        const int code = digitsToInt(digits);
        if (code > 255)
            throw EConvertError(QStringLiteral("'%1' is not a valid character code").arg(digits));
        result.append(char(code));
        i += 4;
        copiedFrom = i;
    }
    result.append(Windows1252::encode(commandText.mid(copiedFrom)));
    return result;
}

QString GetReceiptFileName(qint64 receiptId)
{
    return tillFileName(QStringLiteral("Receipt"), receiptId);
}

QString GetCreditslipFileName(qint64 creditSlipId)
{
    return tillFileName(QStringLiteral("Creditslip"), creditSlipId);
}

} // namespace Functions
