#pragma once

#include <QString>
#include <QVariantList>

namespace db {
class Connection;
}
class SaftElement;

// The shop's identity from its settings row.
struct SaftShop
{
    QString orgNr;    // IN_ORGNR as stored
    QString name;     // IN_NAVN
    QString adr1;     // IN_ADR1
    QString adr2;     // IN_ADR2
    QString avdNr;    // IN_AVDNR
    QString kasseNr;  // IN_KASSENR
    QString currency; // IN_VU_ID, "NOK" when empty

    static SaftShop read(db::Connection& connection);
};

// "987654321MVA" from "987 654 321": the digits of the number, then "MVA".
QString MakeTaxRegIdent(const QString& OrgNr);

// The header's sender and the company with their master data: the code tables, the employees, products and
// product groups that the exported journal refers to (the receipt set and the journal of the period), the
// location and its one cash register.
class SaftMasterData
{
public:
    // journalCondition ("AND ...") and its values select the period's journal rows; the receipt set is the
    // temporary table saft_ordre.
    SaftMasterData(db::Connection& connection, const SaftShop& shop, QString journalCondition,
                   QVariantList journalValues);

    void FillAuditfileSender(SaftElement& auditfile) const;
    void FillCompany(SaftElement& auditfile) const;
    void AddVatCodeDetails(SaftElement& company) const;
    void AddEmployees(SaftElement& company) const;
    void AddArticles(SaftElement& company) const;
    void AddArticleGroupBasics(SaftElement& basics) const;
    void AddLineTypeBasics(SaftElement& basics) const;
    void AddTransactionTypeBasics(SaftElement& basics) const;
    void AddPaymentTypeBasics(SaftElement& basics) const;
    void AddEventTypeBasics(SaftElement& basics) const;
    void AddLocation(SaftElement& company) const;
    // The location's register, left empty for the journal.
    SaftElement& AddCashRegister(SaftElement& company) const;

    // Every step above, in the schema's order.
    void FillAll(SaftElement& auditfile) const;

private:
    void fillIdentity(SaftElement& element) const;
    void fillAddress(SaftElement& address) const;
    const QString& lineProductsTable() const;

    db::Connection& connection_;
    SaftShop shop_;
    QString journalCondition_;
    QVariantList journalValues_;
    mutable bool lineProductsCollected_ = false;
};
