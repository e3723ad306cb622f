/*
 * Reads one month's purchases per member card and the till's total turnover, and turns them into
 * fixed-width text records. The caller sets the two numbers, Year, Month and FileName, then calls
 * PrepareData and after that CreateFile, which formats through Lines. PrepareData stores its
 * results in the object, and both the file and the printed report use them. Problems are raised as
 * Exception.
 */
#include "reports/TuvoReport.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/WholeFile.h"

#include <QDate>

namespace {

// Whole øre, a fraction of an øre cut toward zero.
qint64 ore(Money amount)
{
    // For example, 12.349 becomes 1234 and -12.349 becomes -1234.
    return amount.toScaledInteger(2, RoundingMode::TowardZero);
}

// Gives the digits without a sign, padded with zeros on the left: 1234 in width 8 becomes
// "00001234". A longer value raises, because rightJustified would leave it at full length and
// shift the fields after it.
QString field(qint64 value, int width, const QString& name)
{
    const QString digits = QString::number(value < 0 ? -value : value);
    if (digits.size() > width)
        throw Exception(
            QStringLiteral("Verdien %1 passer ikke i feltet %2. Fil lages ikke").arg(digits, name));
    return digits.rightJustified(width, QLatin1Char('0'));
}

// Zero counts as positive and gives "+".
QString sign(Money amount)
{
    return amount.isNegative() ? QStringLiteral("-") : QStringLiteral("+");
}

} // namespace

void TTuvoReport::SetSenderCustomerNumber(const QString& number)
{
    if (number.size() != 6)
        throw Exception(QStringLiteral("Lengden på Tuvo kundenummer skal være 6 siffer"));
    senderCustomerNumber_ = number;
}

void TTuvoReport::SetDepartmentNumber(const QString& number)
{
    if (number.size() != 3)
        throw Exception(QStringLiteral("Lengden på Tuvo avdelingsnummer skal være 3 siffer"));
    departmentNumber_ = number;
}

void TTuvoReport::PrepareData()
{
    const db::SqlDialect& d = connection_.dialect();
    const QDate first(Year, Month, 1);
    // The end is exclusive, so the last day is covered up to midnight whatever the month's length;
    // for December the limit is 1 January of the next year. The one arg call fills both %1,
    // leaving two parameters for the two limits.
    const QString month =
        QStringLiteral(" AND or_tidspunkt >= %1 AND or_tidspunkt < %1").arg(d.dateTimeParameter());
    const QVariantList limits{db::SqlDialect::dateTimeText(first.startOfDay()),
                              db::SqlDialect::dateTimeText(first.addMonths(1).startOfDay())};
    // Shared by both queries, so the member figures and the turnover rest on the same choice of
    // receipts.
    const QString counted = QStringLiteral("FROM ordre JOIN Oppgjor ON (Op_Id=Or_Op_Id) "
                                           "JOIN vOrdreSUM ON (Or_Id=vOs_Or_Id) "
                                           "WHERE or_status=0 AND op_type='NORMAL'");
    const db::Rows members = connection_.query(
        QStringLiteral("SELECT or_ra_id, SUM(SumInklMva) SumInklMva, COUNT(*) AntallKjop ") + counted +
            QStringLiteral(" AND or_ra_id IS NOT NULL AND or_ra_id LIKE '29%' AND length(or_ra_id)=13") +
            month + QStringLiteral(" GROUP BY or_ra_id ORDER BY or_ra_id"),
        limits);
    data_.clear();
    for (int r = 0; r < members.size(); ++r)
        data_.append({members.value(r, "or_ra_id").toString(),
                      Money::fromSqlValue(members.value(r, "SumInklMva")),
                      members.value(r, "AntallKjop").toLongLong()});
    if (data_.isEmpty())
        throw Exception(QStringLiteral("Det er ingen data i utvalget. Fil lages ikke"));
    const db::Rows totals = connection_.query(
        QStringLiteral("SELECT SUM(SumInklMva) SumInklMva, COUNT(*) Antall ") + counted + month, limits);
    totalRevenue_ = Money::fromSqlValue(totals.first("SumInklMva"));
    totalCount_ = totals.first("Antall").toLongLong();
}

// Takes ten digits from the 13-character card number, dropping the leading 29 and the last digit:
// 2912345678901 gives 1234567890. With 3 purchases for 1234.50 the record is MK1234567890,
// 00123450+, 03 and 00000000+ written together. The count has two digits, so 100 purchases on one
// card raise.
QStringList TTuvoReport::Lines() const
{
    QStringList lines{QStringLiteral("SH") + senderCustomerNumber_ +
                          QString::number(Month).rightJustified(2, QLatin1Char('0')),
                      QStringLiteral("AH") + departmentNumber_};
    Money members;
    for (const Member& m : data_) {
        lines.append(QStringLiteral("MK") + m.or_ra_id.mid(2, 10) +
                     field(ore(m.SumInklMva), 8, QStringLiteral("Beløp")) + sign(m.SumInklMva) +
                     field(m.AntallKjop, 2, QStringLiteral("Antall kjøp")) + QStringLiteral("00000000+"));
        members += m.SumInklMva;
    }
    const QString sums = field(ore(members), 10, QStringLiteral("Medlemssum")) +
                         field(ore(totalRevenue_.value_or(Money())), 10, QStringLiteral("Omsetning"));
    lines.append(QStringLiteral("AS") + sums);
    lines.append(QStringLiteral("SS") + sums);
    return lines;
}

void TTuvoReport::CreateFile() const
{
    // All lines are formatted before the file is touched.
    const QStringList lines = Lines();
    QByteArray text;
    for (const QString& line : lines)
        text += line.toLatin1() + "\r\n";
    if (WholeFile::Failure failure; !WholeFile::write(FileName, text, &failure))
        throw Exception(QStringLiteral("Kan ikke skrive filen %1: %2").arg(FileName, failure.reason));
}
