/*
 * Holds a working copy of the receipt's lines, with a check mark on each and one validity date for
 * them all, and writes the outcome back to the sale's lines. Start or StartCopy must fill
 * memByttekort first; toggle and setValidUntil then change only the working state. printNow,
 * printAfterPayment and cancel pass it on through writeChoice, which pairs rows by Ol_Id. The
 * slips are printed from the sale's lines, so nothing chosen here takes effect before that write.
 */
#include "documents/ChangeProductDaysChoice.h"

#include "frame/config/IniAccess.h"
#include "frame/db/Connection.h"
#include "frame/Prompter.h"

#include <QScopeGuard>

using db::FieldDef;
using db::FieldType;

// The name is read from vare, so the list shows the product's name as it is there now. Both joins
// are inner joins: a line whose product has no row in vare is left out, and an unknown receipt
// gives an empty list.
QList<SavedSlipLine> SavedReceiptSlipLines(db::Connection& connection, qint64 Or_Id)
{
    QList<SavedSlipLine> lines;
    const db::Rows rows = connection.query(
        QStringLiteral(
            "SELECT or_id, ol_id, ol_va_id, va_navn as ol_navn, ol_antall FROM ordre join ordrelinje "
            "on ol_or_id=or_id join vare on ol_va_id=va_id WHERE or_id = ? and ol_antall>0 "
            "ORDER BY ol_id"),
        {Or_Id});
    for (int row = 0; row < rows.size(); ++row) {
        lines.append({rows.value(row, QStringLiteral("ol_id")).toLongLong(),
                      rows.value(row, QStringLiteral("ol_va_id")).toString().trimmed(),
                      rows.value(row, QStringLiteral("ol_navn")).toString().trimmed(),
                      Quantity::fromSqlValue(rows.value(row, QStringLiteral("ol_antall")))});
    }
    return lines;
}

// A fixed date wins over a number of days as soon as its key exists. With only
// ChangeProductDays=30 and today 10 March the result is 9 April; with neither key it is today.
QDate SavedReceiptValidUntil(const IniAccess& ini, const QDate& today)
{
    const QString general = QStringLiteral("General");
    if (ini.ValueExists(general, QStringLiteral("ChangeProductDaysDate")))
        return ini.ReadDate(general, QStringLiteral("ChangeProductDaysDate"), today);
    return today.addDays(ini.ReadInteger(general, QStringLiteral("ChangeProductDays"), 0));
}

ChangeProductDaysChoice::ChangeProductDaysChoice(db::MemTable& memOrdrelinje, const Clock& clock,
                                                 Prompter& prompter, std::function<void()> printSlips)
    : memByttekort(
          QStringLiteral("memByttekort"),
          {FieldDef(QStringLiteral("Ol_Id"), FieldType::Integer),
           FieldDef(QStringLiteral("Ol_Va_Id"), FieldType::String, 15),
           FieldDef(QStringLiteral("Ol_Antall"), FieldType::Quantity, 0, false, QStringLiteral("Antall")),
           FieldDef(QStringLiteral("Ol_Navn"), FieldType::String, 50, false, QStringLiteral("Vare")),
           FieldDef(QStringLiteral("Ol_SkrivByttekort"), FieldType::Boolean, 0, false,
                    QStringLiteral("Byttelapp")),
           FieldDef(QStringLiteral("Ol_ChangeProductDays"), FieldType::Integer)})
    , lines_(memOrdrelinje)
    , clock_(clock)
    , prompter_(prompter)
    , printSlips_(std::move(printSlips))
{
    memByttekort.open();
}

void ChangeProductDaysChoice::fill(qint64 Ol_Id, const QString& Va_Id, const QString& navn, Quantity antall,
                                   bool checked)
{
    memByttekort.append();
    memByttekort.setValue(QStringLiteral("Ol_Id"), Ol_Id);
    memByttekort.setValue(QStringLiteral("Ol_Va_Id"), Va_Id);
    memByttekort.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(antall));
    memByttekort.setValue(QStringLiteral("Ol_Navn"), navn);
    memByttekort.setValue(QStringLiteral("Ol_SkrivByttekort"), checked);
    memByttekort.post();
}

void ChangeProductDaysChoice::Start()
{
    fIsPrinted = fIsCopy = bWarningDisplayed = false;
    memByttekort.emptyTable();
    const int current = lines_.recNo();
    // The current line's days become the date offered for all lines. A negative recNo means there
    // is no current line, and the date then starts as today.
    validUntil_ = clock_.now().date().addDays(
        current >= 0 ? lines_.asInteger(QStringLiteral("Ol_ChangeProductDays")) : 0);
    // With a single line there is nothing to choose between, so it starts checked; with several
    // the user has to pick.
    const bool onlyLine = lines_.recordCount() == 1;
    for (int row = 0; row < lines_.recordCount(); ++row) {
        auto value = [&](const char* field) {
            return lines_.valueAt(row, lines_.fieldIndex(QLatin1String(field)));
        };
        fill(value("Ol_Id").toLongLong(), value("Ol_Va_Id").toString(), value("Ol_Navn").toString(),
             value("Ol_Antall").value<Quantity>(), onlyLine);
    }
    memByttekort.first();
}

// Fills both tables from the same list, because writeChoice can only store a choice on a sale line
// with the same Ol_Id. The sale's lines are appended to and not emptied here, whereas memByttekort
// starts afresh.
void ChangeProductDaysChoice::StartCopy(const QList<SavedSlipLine>& lines, const QDate& validUntil)
{
    fIsPrinted = bWarningDisplayed = false;
    fIsCopy = true;
    validUntil_ = validUntil;
    memByttekort.emptyTable();
    for (const SavedSlipLine& line : lines) {
        fill(line.Ol_Id, line.Ol_Va_Id, line.Ol_Navn, line.Ol_Antall, false);
        lines_.append();
        lines_.setValue(QStringLiteral("Ol_Va_Id"), line.Ol_Va_Id);
        lines_.setValue(QStringLiteral("Ol_Navn"), line.Ol_Navn);
        lines_.setValue(QStringLiteral("Ol_Antall"), QVariant::fromValue(line.Ol_Antall));
        lines_.post();
        // The id goes in through a second edit after the row is posted, so the saved line's own id
        // is the value that stands. Without it writeChoice would find no match for the row.
        lines_.edit();
        lines_.setValue(QStringLiteral("Ol_Id"), line.Ol_Id);
        lines_.post();
    }
    memByttekort.first();
}

// After a print, the first change of date makes that print outdated: the user is reminded once and
// fIsPrinted falls back to false. Further changes stay quiet until printNow has printed again and
// cleared bWarningDisplayed.
void ChangeProductDaysChoice::setValidUntil(const QDate& date)
{
    if (date == validUntil_)
        return;
    validUntil_ = date;
    if (fIsPrinted && !bWarningDisplayed) {
        bWarningDisplayed = true;
        prompter_.showMessage(QStringLiteral("Husk å ta ny utskrift siden antall dager er endret"));
        fIsPrinted = false;
    }
}

void ChangeProductDaysChoice::toggle(int row)
{
    // Editing needs the cursor on the row, so the old position is kept and put back, leaving the
    // user's selection where it was.
    const int current = memByttekort.recNo();
    memByttekort.setRecNo(row);
    memByttekort.edit();
    memByttekort.setValue(QStringLiteral("Ol_SkrivByttekort"),
                          !memByttekort.asBoolean(QStringLiteral("Ol_SkrivByttekort")));
    memByttekort.post();
    memByttekort.setRecNo(current);
}

bool ChangeProductDaysChoice::anyChecked() const
{
    const int field = memByttekort.fieldIndex(QStringLiteral("Ol_SkrivByttekort"));
    for (int row = 0; row < memByttekort.recordCount(); ++row) {
        if (memByttekort.valueAt(row, field).toBool())
            return true;
    }
    return false;
}

// Today itself is accepted, since a slip is valid through its date; only an earlier date brings up
// the message and keeps the dialog open.
bool ChangeProductDaysChoice::dateAccepted()
{
    if (validUntil_ >= clock_.now().date())
        return true;
    prompter_.showMessage(QStringLiteral("Oppgi en dato frem i tid"), TMsgDlgType::mtError);
    return false;
}

// Copies marks and days to the sale's lines. With printed true the mark is cleared even on checked
// lines, so the same slip is not printed again later, while the days are still stored.
void ChangeProductDaysChoice::writeChoice(bool printed)
{
    // An edit still open in the table is posted first, so that the loop below reads the finished
    // value.
    if (memByttekort.editing())
        memByttekort.post();
    const int current = lines_.recNo();
    // The loop moves the cursor of the sale's lines; the guard puts it back on every way out,
    // exceptions included.
    const auto restore = qScopeGuard([&] {
        if (current >= 0)
            lines_.setRecNo(current);
    });
    // Counted from the day of printing: the slip shows that day plus these days.
    const qint64 days = clock_.now().date().daysTo(validUntil_);
    for (int row = 0; row < memByttekort.recordCount(); ++row) {
        const QVariant id = memByttekort.valueAt(row, memByttekort.fieldIndex(QStringLiteral("Ol_Id")));
        const bool checked =
            memByttekort.valueAt(row, memByttekort.fieldIndex(QStringLiteral("Ol_SkrivByttekort"))).toBool();
        for (int line = 0; line < lines_.recordCount(); ++line) {
            if (lines_.valueAt(line, lines_.fieldIndex(QStringLiteral("Ol_Id"))).toLongLong() !=
                id.toLongLong())
                continue;
            lines_.setRecNo(line);
            lines_.edit();
            lines_.setValue(QStringLiteral("Ol_SkrivByttekort"), checked && !printed);
            // With today 1 May and the date 31 May a checked line gets 30. An unchecked line keeps
            // the days it had.
            if (checked)
                lines_.setValue(QStringLiteral("Ol_ChangeProductDays"), days);
            lines_.post();
        }
    }
}

// The order matters: the first writeChoice sets the marks and days that printSlips_ works from,
// and the second removes the marks once the slips are out. If printSlips_ throws, the marks stay
// and fIsPrinted is not set. With nothing checked it returns false without a message.
bool ChangeProductDaysChoice::printNow()
{
    if (!anyChecked())
        return false;
    if (!dateAccepted())
        return false;
    writeChoice(false);
    printSlips_();
    fIsPrinted = true;
    writeChoice(true);
    bWarningDisplayed = false;
    return true;
}

// Prints nothing itself but leaves the marks on the sale's lines for the later print. A saved
// receipt has no payment ahead of it, so it is refused. Having no line checked is allowed and
// simply clears the marks.
bool ChangeProductDaysChoice::printAfterPayment()
{
    if (fIsCopy || !dateAccepted())
        return false;
    writeChoice(false);
    return true;
}

bool ChangeProductDaysChoice::cancel()
{
    if (!prompter_.confirm(QStringLiteral("Ingen byttelapp"),
                           QStringLiteral("Ingen byttelapp vil skrives ut. Fortsett?")))
        return false;
    const int field = memByttekort.fieldIndex(QStringLiteral("Ol_SkrivByttekort"));
    for (int row = 0; row < memByttekort.recordCount(); ++row) {
        if (memByttekort.valueAt(row, field).toBool())
            toggle(row);
    }
    // Every row is unchecked by now, so this clears the marks on the matching sale lines and
    // leaves their days alone.
    writeChoice(true);
    return true;
}
