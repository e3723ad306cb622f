#pragma once

#include "frame/Money.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace db {
class Connection;
}

// One of the customer's requisitions in the back-office database.
struct RequisitionRow
{
    qint64 Rekv_Id = 0;
    QString Navn; // first and last name
    QString Rekv_Navn, Legitimasjon, Mobil, Epost;
    QDateTime GyldigTil; // invalid: no end
    std::optional<qint64> AntKjopIgjen;
    std::optional<Money> BelopIgjen; // compared as money, to the øre
};

// The rules of the requisition dialog TfrmOppgiRekvisisjonsnummer: the customer's reference and buyer for the
// invoice and, in back-office mode, the requisition that allows the purchase.
class RequisitionEntry
{
public:
    // The customer's requisitions that qualify, on the back-office connection.
    static QList<RequisitionRow> Requisitions(db::Connection& backOffice, qint64 Ku_Id);

    // OK is offered once both fields hold text.
    static bool OkEnabled(const QString& number, const QString& buyer);
    // Raises the refusal of OK; current is the list's row in back-office mode.
    static void Confirm(const QString& number, const QString& buyer, bool backOfficeMode, bool manual,
                        const std::optional<RequisitionRow>& current, Money orderAmount,
                        const QDateTime& now);
};
