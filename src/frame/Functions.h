#pragma once

#include "frame/Money.h"

#include <chrono>
#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

// Alignment of a padded field; the ordinals are those the callers store.
enum class TAlign
{
    alNone = 0,
    alTop = 1,
    alBottom = 2,
    alLeft = 3,
    alRight = 4,
    alClient = 5,
    alCustom = 6
};

// The kinds of reasons; the ordinals are stored with each reason.
enum TGrunnType
{
    gtUndefined = 0,
    gtCancelOrder = 1,
    gtOpenDrawer = 2,
    gtNewPrice = 3,
    gtAmountDiscount = 4,
    gtPercentDiscount = 5,
    gtKopiAvBong = 6,
    gtDeleteLine = 7,
    gtReturnOfGoods = 8,
    gtDeposit = 9,
    gtWorkGraterThanPlan = 10,
    gtStampWithCodeIll = 11
};

// The bank-terminal families; the ordinal is the value of "BankTerminal"/"TerminalType".
enum TBankTerminalType
{
    bttNone = 0,
    bttBopos = 1,
    bttPoint = 2,
    bttSteriaPAY = 3,
    bttBabsPaylink = 4,
    bttAutoDetect = 5, // resolved when the device manager starts, never stored
    bttBaxi = 6,
    bttPayPoint = 7,
    bttBaxiDotNet = 8,
    bttVerifone = 9,
    bttBaxiDotNet_1_13 = 10
};

namespace Functions {

// ---- SQL text fragments -------------------------------------------------------------------------

QString DuplicateApostrophes(const QString& text);
QString EscapeQuotes(const QString& text);
// An SQL string literal of the text as the ANSI code page (Windows-1252) holds it.
QString QuoteSQLText(const QString& text);
// "('a','b')"; empty for an empty list.
QString StringsToSQLInList(const QStringList& items);
// a,b gives 'a','b'. Apostrophes inside are NOT doubled: only for texts written to logs, never for SQL
// that runs.
QString QuoteCommaList(const QString& commaText);
// 'yyyy-mm-dd' or 'yyyy-mm-ddThh:nn:ss.zzz'.
QString SQLDateStr(const QDateTime& moment, bool withTime);

// ---- Check digits and barcode text --------------------------------------------------------------

// The check digit of the first 12 characters of a 13-character code; -1 for any other length.
int GetEAN13CheckDigit(const QString& code);
// A 13-digit code must end with its check digit; a numeric code of another length is accepted.
bool CheckEAN13(const QString& code, bool silent);
// "0" to "9", or "-" when the number can have no modulus-11 check digit.
QString GetMod11CheckDigit(const QString& number);
// The letters an EAN-13 barcode font draws the code from; 12 digits get their check digit appended.
QString EAN13ToBarcodeText(const QString& code);

// ---- Cash rounding: the difference that rounds the amount, halves away from zero ----------------

Money RoundingDiff005(Money amount);
Money RoundingDiff050(Money amount);
Money RoundingDiff100(Money amount);

// ---- Time texts and hours -----------------------------------------------------------------------

// rule 0: nearest multiple of the step (a half to the even one), 1: up, -1: down.
QDateTime RoundTime(int stepSeconds, int rule, const QDateTime& time);

// "hhmm" or "hh:mm", hours 0 to 24, minutes 0 to 59.
bool IsValidTimeText(const QString& text);
QTime TextToTime(const QString& text);
bool IsQuarterHour(const QString& text);

// "1 dager 2 timer 5 minutter"; "Mindre enn 1 minutt" below a minute.
QString DurationText(const QDateTime& from, const QDateTime& to);
// Hours to two decimals: "7,50" when decimal, else "07:30".
QString HoursText(bool emptyForZero, bool decimal, std::chrono::milliseconds duration);

// The common part of two intervals; with timesOnly only the times of day count.
std::chrono::milliseconds IntervalOverlap(bool timesOnly, const QDateTime& start1, const QDateTime& end1,
                                          const QDateTime& start2, const QDateTime& end2);

// The break-correction window of time registration: shows the text with the suggested window
// (0 = no deduction, 1 to 4) and returns the chosen window, or -1 when the user cancels.
class BreakWindowChooser
{
public:
    virtual ~BreakWindowChooser() = default;
    virtual int chooseBreakWindow(const QString& text, int preselectedWindow) = 0;
};

// The break deduction (0 to 4) to store for the work period, -1 when the user cancelled.
int KontrollerPausetrekk(int breakWindow, const QDateTime& clockIn, const QDateTime& clockOut,
                         BreakWindowChooser& chooser);

// ---- Text helpers, validation and URL encoding --------------------------------------------------

bool IsNumeric(const QString& text);
bool IsNumericOrEmpty(const QString& text);
bool IsDigitChar(QChar c);
// Filled before the text with TAlign::alRight, after it otherwise; never cut.
QString PadText(const QString& text, QChar padChar, int length, TAlign alignment);
QString RightText(const QString& text, int count);
QString RemoveControlChars(const QString& text);
QString ReplaceChar(const QString& text, QChar oldChar, QChar newChar);
QString RemoveChar(const QString& text, QChar c);

QChar LocaleDecimalSeparator();
QChar LocaleThousandSeparator();

// PCRE syntax; a pattern that does not compile raises.
bool RegExMatches(const QString& text, const QString& pattern);
bool IsValidPhoneNumber(const QString& text);
bool IsValidEmailAddress(const QString& text);
QString URLEncode(const QString& text);

// ---- Printer character mapping, command strings and till file names -----------------------------

// Windows-1252 Nordic letters to the receipt printers' code page 865; other bytes unchanged.
QByteArray ToPrinterCharset(const QByteArray& ansiText);
// "#027#064" gives the bytes 27 and 64; other characters are copied as Windows-1252.
QByteArray DecodeCharCodes(const QString& commandText);

// Receipt/<id div 255>/<id>.txt beside the program; the folder is created.
QString GetReceiptFileName(qint64 receiptId);
QString GetCreditslipFileName(qint64 creditSlipId);

} // namespace Functions
