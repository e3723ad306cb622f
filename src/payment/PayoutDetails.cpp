/*
 * Holds the payout fields between storage, dialog and tender. load fills them from a stored row,
 * check reports the first rule they break, and info packs them for the payment. The account number
 * lives in three parts, and both check and info go through Konto, so the number checked is the
 * number handed on.
 */
#include "payment/PayoutDetails.h"

#include "frame/db/Connection.h"
#include "frame/Functions.h"

QString PayoutDetails::Konto() const
{
    return Account1.trimmed() + Account2.trimmed() + Account3.trimmed();
}

std::optional<PayoutDetails::Problem> PayoutDetails::check() const
{
    const QString account = Konto();
    if (Name.trimmed().isEmpty())
        return Problem{Field::Name, QStringLiteral("Du må fylle ut navn")};
    if (account.isEmpty())
        return Problem{Field::Account, QStringLiteral("Du må fylle ut kontonummer")};
    if (account.size() != 11)
        return Problem{Field::Account, QStringLiteral("Kontonummer må være 11 siffer")};
    // The numeric test comes first, so the check digit is computed from digits alone. The first
    // ten digits give the expected eleventh, which mid(10) picks out.
    if (!Functions::IsNumeric(account) || Functions::GetMod11CheckDigit(account.left(10)) != account.mid(10))
        return Problem{Field::Account, QStringLiteral("Kontonummeret er feil")};
    if (Phone.trimmed().isEmpty())
        return Problem{Field::Phone, QStringLiteral("Du må fylle ut telefonnummer")};
    if (Address1.trimmed().isEmpty() && !Address2.trimmed().isEmpty())
        return Problem{Field::Address2,
                       QStringLiteral("Adresselinje 1 må fylles ut før du kan bruke adresselinje 2")};
    return std::nullopt;
}

TReimbursementInfo PayoutDetails::info() const
{
    // Nothing is checked here; call check first. Apart from the account, the fields go out as they
    // stand, spaces included.
    return {Name, Konto(), Phone, Email, Address1, Address2};
}

bool PayoutDetails::load(db::Connection& connection, qint64 Ub_Bt_Id)
{
    const db::Rows rows = connection.query(
        QStringLiteral("SELECT UB_NAVN, UB_KONTO, UB_TELEFON, UB_EPOST, UB_ADRESSE FROM UTBETALING "
                       "WHERE UB_BT_ID = ?"),
        {Ub_Bt_Id});
    // With no stored row the fields keep what they held.
    if (rows.isEmpty())
        return false;
    Name = rows.value(0, "UB_NAVN").toString().trimmed();
    Phone = rows.value(0, "UB_TELEFON").toString().trimmed();
    Email = rows.value(0, "UB_EPOST").toString().trimmed();
    const QString address = rows.value(0, "UB_ADRESSE").toString();
    // The address is one text with a carriage return between its lines. "Gata 1\r\nOslo" splits at
    // 6: the first line is "Gata 1", and trimming drops the line feed before "Oslo".
    const qsizetype split = address.indexOf(QLatin1Char('\r'));
    Address1 = split < 0 ? address : address.left(split);
    Address2 = split < 0 ? QString() : address.mid(split + 1).trimmed();
    const QString account = rows.value(0, "UB_KONTO").toString();
    // An 11-digit number splits 4, 2 and 5; a shorter one leaves the later parts short or empty.
    Account1 = account.mid(0, 4);
    Account2 = account.mid(4, 2);
    Account3 = account.mid(6, 5);
    return true;
}

QString PayoutCaption(const QString& formattedAmount)
{
    return QStringLiteral("Utbetaling (beløp ") + formattedAmount + QLatin1Char(')');
}
