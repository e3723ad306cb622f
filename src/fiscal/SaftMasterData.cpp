/*
 * Fills everything in the audit file that is not journal: sender, company, VAT codes, staff,
 * articles, code lists, location and cash register. SaftShop is read from the settings first and
 * supplies the identity, addresses and register. Staff, articles, article groups and payment types
 * are limited to what the exported journal and receipts use, so saft_ordre must exist on the
 * connection before FillAll runs. The set of product names on the receipts' lines is collected
 * once, at first need, and shared by the articles and their groups.
 */
#include "fiscal/SaftMasterData.h"

#include "fiscal/ReceiptSignature.h"
#include "fiscal/SaftBasicIds.h"
#include "fiscal/SaftElement.h"
#include "frame/db/Connection.h"
#include "frame/db/SqlDialect.h"

namespace {

const QString MasterDataDate = QStringLiteral("yyyy-MM-dd");
const QString MasterDataTime = QStringLiteral("HH:mm:ss");
// The day a missing registration time counts as.
const QDateTime DayZero(QDate(1899, 12, 30), QTime(0, 0));

// A row without a valid time is written as 1899-12-30 and, where a time is asked for, 00:00:00, so
// the date element always has a value.
QDateTime orDayZero(const QDateTime& time)
{
    return time.isValid() ? time : DayZero;
}

// Adds one entry of the code lists. The id is formed from type and id together by
// SaftBasicIds::basicId. A blank predefined code, which is also what a missed outer join gives,
// leaves predefinedBasicID out instead of writing it empty.
void addBasic(SaftElement& basics, const QString& type, const QString& id, const QString& predefined,
              const QString& description)
{
    SaftElement& basic = basics.add(QStringLiteral("basic"));
    basic.set(QStringLiteral("basicType"), type)
        .set(QStringLiteral("basicID"), SaftBasicIds::basicId(type, id));
    if (!predefined.trimmed().isEmpty())
        basic.set(QStringLiteral("predefinedBasicID"), SaftBasicIds::predefinedCode(predefined));
    basic.set(QStringLiteral("basicDesc"), description.trimmed());
}

} // namespace

// The distinct products the exported receipts' lines name, as a temporary table made once for the articles
// and their groups: the lines are many and the names few, so they are told apart by their stored text, and
// only the few are then compared without regard to case.
const QString& SaftMasterData::lineProductsTable() const
{
    // Static, so the reference returned stays valid after the call.
    static const QString table = QStringLiteral("saft_line_products");
    if (!lineProductsCollected_) {
        // The flag belongs to this object but the table to the connection, so an earlier export
        // may have left one behind.
        connection_.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        connection_.exec(
            QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT DISTINCT %2 AS k FROM ORDRELINJE l "
                           "JOIN saft_ordre s ON s.t_or_id = l.OL_OR_ID")
                .arg(table, connection_.dialect().storedText(QStringLiteral("l.OL_VA_ID"))));
        // Set only after the table is made: if a statement raises, the next call starts again from
        // the drop.
        lineProductsCollected_ = true;
    }
    return table;
}

// Takes a single row of the settings. The texts are kept as stored, apart from the currency, which
// is trimmed so that a value of blanks also falls back to NOK.
SaftShop SaftShop::read(db::Connection& connection)
{
    const db::Rows row = connection.query(
        QStringLiteral("SELECT IN_ORGNR, IN_NAVN, IN_ADR1, IN_ADR2, IN_AVDNR, IN_KASSENR, IN_VU_ID "
                       "FROM INNSTILLINGER") +
        connection.dialect().limit(1));
    SaftShop shop;
    shop.orgNr = row.first(QStringLiteral("IN_ORGNR")).toString();
    shop.name = row.first(QStringLiteral("IN_NAVN")).toString();
    shop.adr1 = row.first(QStringLiteral("IN_ADR1")).toString();
    shop.adr2 = row.first(QStringLiteral("IN_ADR2")).toString();
    shop.avdNr = row.first(QStringLiteral("IN_AVDNR")).toString();
    shop.kasseNr = row.first(QStringLiteral("IN_KASSENR")).toString();
    shop.currency = row.first(QStringLiteral("IN_VU_ID")).toString().trimmed();
    if (shop.currency.isEmpty())
        shop.currency = QStringLiteral("NOK");
    return shop;
}

// Keeps the digits 0 to 9 and appends MVA: "NO 123 456 789" becomes "123456789MVA". Comparing with
// the characters themselves, rather than using isDigit, keeps digits of other scripts out. A
// number without digits gives just "MVA".
QString MakeTaxRegIdent(const QString& OrgNr)
{
    QString ident;
    for (const QChar c : OrgNr)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ident += c;
    return ident + QStringLiteral("MVA");
}

// The condition is used in the employee query only. It is appended after (1=1), so it must be
// empty or begin with AND, with its values in the order of its placeholders.
SaftMasterData::SaftMasterData(db::Connection& connection, const SaftShop& shop, QString journalCondition,
                               QVariantList journalValues)
    : connection_(connection)
    , shop_(shop)
    , journalCondition_(std::move(journalCondition))
    , journalValues_(std::move(journalValues))
{}

// The settings hold two free address lines that are not taken apart: the first goes whole into
// streetname and the second whole into city. Number, postal code and region are set to empty
// texts.
void SaftMasterData::fillAddress(SaftElement& address) const
{
    address.set(QStringLiteral("streetname"), shop_.adr1).set(QStringLiteral("number"), QString());
    address.set(QStringLiteral("city"), shop_.adr2)
        .set(QStringLiteral("postalCode"), QString())
        .set(QStringLiteral("region"), QString())
        .set(QStringLiteral("country"), QStringLiteral("NO"));
}

// Shared by the sender and the company, which are the same shop here. The street and postal
// addresses are likewise filled from the same two lines.
void SaftMasterData::fillIdentity(SaftElement& element) const
{
    element.set(QStringLiteral("companyIdent"), shop_.orgNr)
        .set(QStringLiteral("companyName"), shop_.name)
        .set(QStringLiteral("taxRegistrationCountry"), QStringLiteral("NO"))
        .set(QStringLiteral("taxRegIdent"), MakeTaxRegIdent(shop_.orgNr));
    fillAddress(element.add(QStringLiteral("streetAddress")));
    fillAddress(element.add(QStringLiteral("postalAddress")));
}

void SaftMasterData::FillAuditfileSender(SaftElement& auditfile) const
{
    fillIdentity(auditfile.child(QStringLiteral("header")).child(QStringLiteral("auditfileSender")));
}

void SaftMasterData::FillCompany(SaftElement& auditfile) const
{
    fillIdentity(auditfile.child(QStringLiteral("company")));
}

// Writes the shop's whole VAT table, whether or not a code was used in the period. An empty table
// returns before child() is called, so no empty vatCodeDetails is left in the document.
void SaftMasterData::AddVatCodeDetails(SaftElement& company) const
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT Mva_Id, Mva_Navn, Mva_StandardId FROM MVAKODE ORDER BY Mva_Id"));
    if (rows.isEmpty())
        return;
    SaftElement& details = company.child(QStringLiteral("vatCodeDetails"));
    // MVAKODE is read without any date, so every code gets the same fixed date of entry.
    for (int i = 0; i < rows.size(); ++i)
        details.add(QStringLiteral("vatCodeDetail"))
            .set(QStringLiteral("vatCode"), rows.value(i, QStringLiteral("Mva_Id")).toString())
            .set(QStringLiteral("dateOfEntry"), QStringLiteral("2014-01-01"))
            .set(QStringLiteral("vatDesc"), rows.value(i, QStringLiteral("Mva_Navn")).toString())
            .set(QStringLiteral("standardVatCode"),
                 rows.value(i, QStringLiteral("Mva_StandardId")).toString());
}

void SaftMasterData::AddEmployees(SaftElement& company) const
{
    // The staff the exported journal names: its events' and its receipts' employees.
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT AN_ID, AN_NAVN, AN_REG_TIDSPUNKT FROM ANSATT WHERE AN_ID IN "
                       "(SELECT LO_AN_ID FROM LOGG WHERE (1=1)") +
            journalCondition_ +
            QStringLiteral(") OR AN_ID IN (SELECT o.OR_AN_ID FROM ORDRE o JOIN saft_ordre s ON "
                           "s.t_or_id = o.OR_ID) ORDER BY AN_ID"),
        journalValues_);
    // Leaves before the employees element is asked for, so a journal that names nobody has no
    // empty list.
    if (rows.isEmpty())
        return;
    SaftElement& employees = company.child(QStringLiteral("employees"));
    for (int i = 0; i < rows.size(); ++i) {
        const QDateTime registered = orDayZero(rows.dateTime(i, QStringLiteral("AN_REG_TIDSPUNKT")));
        const QString name = rows.value(i, QStringLiteral("AN_NAVN")).toString();
        // ANSATT is read for one name column, so the same text fills both firstName and surName.
        employees.add(QStringLiteral("employee"))
            .set(QStringLiteral("empID"), rows.value(i, QStringLiteral("AN_ID")).toString())
            .set(QStringLiteral("dateOfEntry"), registered.date().toString(MasterDataDate))
            .set(QStringLiteral("timeOfEntry"), registered.time().toString(MasterDataTime))
            .set(QStringLiteral("firstName"), name)
            .set(QStringLiteral("surName"), name);
    }
}

// The lines keep the product name as it was entered, so both sides of the IN are compared without
// regard to case: a line with "abc1" finds the article "ABC1". The artID written is VARE's own id,
// trimmed, just as the journal writes it on its lines, so the two agree.
void SaftMasterData::AddArticles(SaftElement& company) const
{
    const db::Rows rows = connection_.query(
        QStringLiteral(
            "SELECT VA_ID, VA_NAVN, VA_REG_TIDSPUNKT FROM VARE WHERE VA_ID %1 IN (SELECT k %1 FROM "
            "%2) ORDER BY VA_ID")
            .arg(connection_.dialect().caseInsensitive(), lineProductsTable()));
    if (rows.isEmpty())
        return;
    SaftElement& articles = company.child(QStringLiteral("articles"));
    for (int i = 0; i < rows.size(); ++i)
        articles.add(QStringLiteral("article"))
            .set(QStringLiteral("artID"), rows.value(i, QStringLiteral("VA_ID")).toString().trimmed())
            .set(QStringLiteral("dateOfEntry"),
                 orDayZero(rows.dateTime(i, QStringLiteral("VA_REG_TIDSPUNKT")))
                     .date()
                     .toString(MasterDataDate))
            .set(QStringLiteral("artDesc"), rows.value(i, QStringLiteral("VA_NAVN")).toString().trimmed());
}

// The entry for products without a group is written first and unconditionally. Such products add
// nothing through the query, since a null group matches no VGR_ID.
void SaftMasterData::AddArticleGroupBasics(SaftElement& basics) const
{
    addBasic(basics, SaftBasicIds::ArticleGroupType, SaftBasicIds::NoArticleGroup, QStringLiteral("04014"),
             QStringLiteral("UTEN GRUPPE"));
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT VGR_ID, VGR_SAFT_CO_ID, VGR_NAVN FROM VAREGRP WHERE VGR_ID IN "
                       "(SELECT v.VA_VGR_ID FROM VARE v WHERE v.VA_ID %1 IN (SELECT k %1 FROM "
                       "%2)) ORDER BY VGR_ID")
            .arg(connection_.dialect().caseInsensitive(), lineProductsTable()));
    // The group's code is taken directly from VAREGRP; one without a code is still listed, without
    // predefinedBasicID.
    for (int i = 0; i < rows.size(); ++i)
        addBasic(basics, SaftBasicIds::ArticleGroupType, rows.value(i, QStringLiteral("VGR_ID")).toString(),
                 rows.value(i, QStringLiteral("VGR_SAFT_CO_ID")).toString(),
                 rows.value(i, QStringLiteral("VGR_NAVN")).toString());
}

// The one line type the journal writes. It has no predefined code, so the empty text passed here
// leaves that element out.
void SaftMasterData::AddLineTypeBasics(SaftElement& basics) const
{
    addBasic(basics, SaftBasicIds::LineType, SaftBasicIds::SaleLine, QString(), QStringLiteral("Sale line"));
}

// Both types are listed even if the period has only one of them. They must stay the same two that
// the journal chooses between for transType.
void SaftMasterData::AddTransactionTypeBasics(SaftElement& basics) const
{
    addBasic(basics, SaftBasicIds::TransactionType, SaftBasicIds::CashSale, QStringLiteral("11001"),
             QStringLiteral("Cash sale"));
    addBasic(basics, SaftBasicIds::TransactionType, SaftBasicIds::CreditSale, QStringLiteral("11002"),
             QStringLiteral("Credit sale"));
}

// Lists the payment forms found on the exported receipts, which includes the rounding form when
// one of them has such a payment. The outer join keeps a form whose code is not in SAFT_CODE, then
// without a predefined code.
void SaftMasterData::AddPaymentTypeBasics(SaftElement& basics) const
{
    const db::Rows rows = connection_.query(QStringLiteral(
        "SELECT f.BF_ID, c.SAFT_CO_ID, f.BF_NAVN FROM BETALINGFORM f LEFT OUTER JOIN SAFT_CODE c ON "
        "c.SAFT_CO_ID = f.BF_SAFT_CO_ID WHERE f.BF_ID IN (SELECT b.BT_BF_ID FROM BETALING b JOIN saft_ordre "
        "s "
        "ON s.t_or_id = b.BT_OR_ID) ORDER BY f.BF_ID"));
    for (int i = 0; i < rows.size(); ++i)
        addBasic(basics, SaftBasicIds::PaymentType, rows.value(i, QStringLiteral("BF_ID")).toString(),
                 rows.value(i, QStringLiteral("SAFT_CO_ID")).toString(),
                 rows.value(i, QStringLiteral("BF_NAVN")).toString());
}

// Every type in LOGGTYPE is listed, not just those of the period, so any event the journal writes
// has its type here: the event query joins the same table.
void SaftMasterData::AddEventTypeBasics(SaftElement& basics) const
{
    const db::Rows rows = connection_.query(QStringLiteral(
        "SELECT t.LT_ID, c.SAFT_CO_ID, t.LT_NAVN FROM LOGGTYPE t LEFT OUTER JOIN SAFT_CODE c ON "
        "c.SAFT_CO_ID = t.LT_SAFT_CO_ID ORDER BY t.LT_ID"));
    for (int i = 0; i < rows.size(); ++i)
        addBasic(basics, SaftBasicIds::EventType, rows.value(i, QStringLiteral("LT_ID")).toString(),
                 rows.value(i, QStringLiteral("SAFT_CO_ID")).toString(),
                 rows.value(i, QStringLiteral("LT_NAVN")).toString());
}

// Has to run once for each document, as it adds a location at each call, and before
// AddCashRegister, which looks for it.
void SaftMasterData::AddLocation(SaftElement& company) const
{
    SaftElement& location = company.add(QStringLiteral("location"));
    location.set(QStringLiteral("name"), shop_.name);
    fillAddress(location.child(QStringLiteral("streetAddress")));
}

SaftElement& SaftMasterData::AddCashRegister(SaftElement& company) const
{
    // find() gives a pointer to const, though company itself may be changed here, hence the cast.
    // The pointer is not tested: without a location from AddLocation there is nothing to
    // dereference.
    SaftElement& location = const_cast<SaftElement&>(*company.find(QStringLiteral("location")));
    SaftElement& cashRegister = location.add(QStringLiteral("cashregister"));
    // The id is made by ReceiptSignature from the untrimmed department and register numbers; the
    // trimming applies only to the readable description.
    cashRegister
        .set(QStringLiteral("registerID"), ReceiptSignature::GetCashRegisterId(shop_.avdNr, shop_.kasseNr))
        .set(QStringLiteral("regDesc"),
             QStringLiteral("Kasse nr. %1 på avd %2").arg(shop_.kasseNr.trimmed(), shop_.avdNr.trimmed()));
    return cashRegister;
}

// Call it once on a fresh document, since several steps add elements rather than replace them.
void SaftMasterData::FillAll(SaftElement& auditfile) const
{
    FillAuditfileSender(auditfile);
    FillCompany(auditfile);
    SaftElement& company = auditfile.child(QStringLiteral("company"));
    AddVatCodeDetails(company);
    AddEmployees(company);
    AddArticles(company);
    // One basics element collects the entries of all five kinds, told apart by their basicType.
    SaftElement& basics = company.child(QStringLiteral("basics"));
    AddArticleGroupBasics(basics);
    AddLineTypeBasics(basics);
    AddTransactionTypeBasics(basics);
    AddPaymentTypeBasics(basics);
    AddEventTypeBasics(basics);
    AddLocation(company);
    AddCashRegister(company);
}
