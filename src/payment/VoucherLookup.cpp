/*
 * Turns the number typed or scanned in a voucher dialog into one unused GAVEKORT or TILGODELAPP
 * row. Either setter stores its text and runs the same look-up from scratch: the old result is
 * cleared, the number checked, the rows queried and one of them chosen, and only an unused row
 * sets found_ and okEnabled_. A number of up to 12 digits must be entered twice and is tried as
 * department, till and number in each possible split; a longer one is matched on the ID column
 * alone. When no row matches, a background fetch from the back office can be started, and the
 * operator is asked to enter the number again.
 */
#include "payment/VoucherLookup.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Functions.h"
#include "frame/Prompter.h"

#include <QFileInfo>

namespace {

// Accepts ASCII 0 to 9 only, so a space or another script's digit fails. Empty text passes, which
// is why lookup() tests for an empty number itself.
bool digitsOnly(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Leading spaces stay; only the padding at the end goes.
QString rtrim(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QString VoucherRow::ID() const
{
    return rtrim(AvdNr) + rtrim(Kassenr) + rtrim(Id);
}

VoucherLookup::VoucherLookup(VoucherKind kind, db::Connection& connection, Prompter& prompter,
                             IVoucherChooser& chooser, IVoucherFetch& fetch, VoucherLookupSettings settings,
                             std::function<void(const QString&)> textLog)
    : kind_(kind)
    , connection_(connection)
    , prompter_(prompter)
    , chooser_(chooser)
    , fetch_(fetch)
    , settings_(std::move(settings))
    , textLog_(std::move(textLog))
{}

// The confirmation is kept when the number changes, so the two fields can be filled in either
// order. lookup() may raise; the text is then already stored, while found_ is empty and OK
// disabled.
void VoucherLookup::setNumber(const QString& text)
{
    number_ = text;
    lookup();
}

void VoucherLookup::setConfirmation(const QString& text)
{
    confirmation_ = text;
    lookup();
}

// The till is always one character, and department and number get at least one each. "1234" gives
// 1/2/34 and 12/3/4; n characters give n - 2 splits, and fewer than three give none.
QList<VoucherSplit> VoucherLookup::splits(const QString& text)
{
    QList<VoucherSplit> result;
    for (qsizetype i = 1; i <= text.size() - 2; ++i)
        result.append({text.left(i), text.mid(i, 1), text.mid(i + 1)});
    return result;
}

// A leading 0 shifts each position by one. Without it, characters 6-8, 10-11 and 13-19 (counted
// from 0) are joined behind "9920", 16 characters in all; those at 9 and 12 are left out. The
// caller's minimum of 35 characters keeps each slice inside the text.
QString VoucherLookup::giftCardNumberOfLongCode(const QString& text)
{
    const int d = text.startsWith(QLatin1Char('0')) ? 1 : 0;
    return QStringLiteral("9920") + text.mid(6 + d, 3) + text.mid(10 + d, 2) + text.mid(13 + d, 7);
}

void VoucherLookup::lookup()
{
    const bool giftCard = kind_ == VoucherKind::GiftCard;
    // Cleared before any check, so that each early return or exception below leaves no voucher
    // from the previous text behind an enabled OK.
    okEnabled_ = false;
    found_.reset();
    confirmationVisible_ = number_.size() < 13;
    checkDigitMessageVisible_ = false;
    if (!digitsOnly(number_))
        return;
    // The setting lifts the check-digit test for gift cards only; a 13-digit credit note is still
    // tested. It runs before the test of the voucher type, so a wrong check digit shows the
    // message instead of raising.
    if (number_.size() == 13 && !(giftCard && settings_.DisableGiftcardCheck)) {
        checkDigitMessageVisible_ = !Functions::CheckEAN13(number_, true);
        if (checkDigitMessageVisible_)
            return;
    }
    const QString number = number_.trimmed();
    // In a 13-digit number the seventh digit tells the kind: 1 for a gift card, 9 for a credit
    // note. Longer codes are not tested here.
    if (number.size() == 13 && number.at(6) != QLatin1Char(giftCard ? '1' : '9'))
        throw Exception((giftCard ? QStringLiteral("Oppgitt nummer (%1) er ikke et gavekort")
                                  : QStringLiteral("Oppgitt nummer (%1) er ikke en tilgodelapp"))
                            .arg(number));
    // A short number waits, without a query, until both fields hold the same text; a longer one
    // goes on at once.
    if (number.size() <= 12 && (number.isEmpty() || confirmation_ != number_))
        return;

    const QList<VoucherRow> rows = candidates(number);
    if (rows.isEmpty()) {
        if (settings_.EnableLumoraHostLookup) {
            prompter_.showMessage(QStringLiteral("Vent 8-10 sekunder, og skriv nummeret inn på nytt"),
                                  TMsgDlgType::mtConfirmation);
            startBackOfficeFetch(number);
        }
        return;
    }
    int chosen = 0;
    if (rows.size() > 1) {
        // A cancelled choice, or an index outside the list, ends the look-up with OK disabled.
        const std::optional<int> choice = chooser_.Execute(kind_, rows);
        if (!choice || *choice < 0 || *choice >= rows.size())
            return;
        chosen = *choice;
    }
    // Tested after the choice, since the query also returns used vouchers and the chooser may be
    // shown them.
    if (rows.at(chosen).redeemed)
        throw Exception(giftCard ? QStringLiteral("Dette gavekortet er brukt. Sjekk nummeret.")
                                 : QStringLiteral("Denne tilgodelappen er brukt. Sjekk nummeret."));
    found_ = rows.at(chosen);
    okEnabled_ = true;
}

QList<VoucherRow> VoucherLookup::candidates(const QString& number)
{
    const bool giftCard = kind_ == VoucherKind::GiftCard;
    const QString p = giftCard ? QStringLiteral("GA") : QStringLiteral("TG");
    QString sql =
        QStringLiteral("SELECT %1_ID, %1_AVDNR, %1_KASSENR, %1_AN_ID, %1_BELOP, %1_GYLDIGTIL, %1_BT_ID "
                       "FROM %2 WHERE ")
            .arg(p, giftCard ? QStringLiteral("GAVEKORT") : QStringLiteral("TILGODELAPP"));
    QVariantList params;
    // Beyond 12 digits the ID alone is matched. A gift-card code of 35 to 37 digits is first
    // reduced to the number inside it; any other length is used as it stands.
    if (number.size() > 12) {
        const bool longCode = giftCard && number.size() >= 35 && number.size() <= 37;
        sql += QStringLiteral("%1_ID = ?").arg(p);
        params << (longCode ? giftCardNumberOfLongCode(number) : number);
    } else {
        // Each split becomes one OR term with three parameters, appended in the order of its
        // placeholders: "1234" binds 1, 2, 34, 12, 3, 4.
        const QList<VoucherSplit> all = splits(number);
        // One or two digits have no split, and the WHERE clause would be left without a condition.
        if (all.isEmpty())
            return {};
        QStringList terms;
        for (const VoucherSplit& s : all) {
            terms << QStringLiteral("(%1_AVDNR = ? AND %1_KASSENR = ? AND %1_ID = ?)").arg(p);
            params << s.avdNr << s.kasseNr << s.id;
        }
        sql += terms.join(QStringLiteral(" OR "));
    }
    sql += QStringLiteral(" ORDER BY %1_AVDNR, %1_KASSENR, %1_ID").arg(p);
    const db::Rows rows = connection_.query(sql, params);
    QList<VoucherRow> result;
    for (int r = 0; r < rows.size(); ++r) {
        VoucherRow row;
        row.Id = rows.value(r, p + QStringLiteral("_ID")).toString();
        row.AvdNr = rows.value(r, p + QStringLiteral("_AVDNR")).toString();
        row.Kassenr = rows.value(r, p + QStringLiteral("_KASSENR")).toString();
        row.AnId = rows.value(r, p + QStringLiteral("_AN_ID")).toString();
        row.Belop = Money::fromSqlValue(rows.value(r, p + QStringLiteral("_BELOP")));
        // A voucher without an expiry date keeps a null GyldigTil.
        if (!rows.isNull(r, p + QStringLiteral("_GYLDIGTIL")))
            row.GyldigTil = rows.dateTime(r, p + QStringLiteral("_GYLDIGTIL"));
        row.redeemed = !rows.isNull(r, p + QStringLiteral("_BT_ID"));
        result.append(row);
    }
    return result;
}

void VoucherLookup::startBackOfficeFetch(const QString& number)
{
    const bool giftCard = kind_ == VoucherKind::GiftCard;
    if (textLog_)
        textLog_(QStringLiteral("Starter søk i Lumora-databasen etter %1 %2 som ikke ble funnet")
                     .arg(giftCard ? QStringLiteral("gavekort") : QStringLiteral("tilgodelapp"), number));
    if (!QFileInfo::exists(settings_.lumoraUdlPath)) {
        if (textLog_)
            textLog_(
                QStringLiteral("Søket ble ikke utført fordi filen %1 mangler").arg(settings_.lumoraUdlPath));
        return;
    }
    // Repeating the same number while its fetch is running must not start a second one.
    if (fetch_.IsRunning(kind_, number))
        return;
    fetch_.Start(kind_, number,
                 (giftCard ? QStringLiteral("Spør etter gavekort ID %1 mot %2")
                           : QStringLiteral("Spør etter tilgodelapp ID %1 mot %2"))
                     .arg(number, settings_.lumoraUdlPath));
}

// Only asks the operator; the look-up's result is left as it was.
bool VoucherLookup::OldTypeClick()
{
    return kind_ == VoucherKind::GiftCard
               ? prompter_.confirm(QStringLiteral("Gammelt gavekort"),
                                   QStringLiteral("Betaler kunden med gammel gavekorttype ?"))
               : prompter_.confirm(QStringLiteral("Gammel tilgodelapp"),
                                   QStringLiteral("Betaler kunden med gammel tilgodelapptype ?"));
}
