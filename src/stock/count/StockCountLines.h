#pragma once

#include "frame/Money.h"
#include "frame/Quantity.h"

#include <QList>
#include <QString>

namespace db {
class Connection;
}

// The count lines of table varetellinglinje, written one statement at a time: one line per product (numbers
// compared without regard to case), with the zones it was counted in.
class StockCountLines
{
public:
    struct Line
    {
        qint64 VL_ID = 0;
        QString VL_VA_ID;
        QString VL_TERMINAL_VA_ID;
        QString VL_NAVN;
        Quantity VL_ANTALL;
        QString VL_SONER;
    };

    // The name column and the scanned-number column hold this many characters.
    static constexpr int NameLength = 30;
    static constexpr int ScannedNumberLength = 20;

    StockCountLines(db::Connection& connection, QString An_Id)
        : connection_(connection)
        , An_Id_(std::move(An_Id))
    {}

    // The number a scan or keyed text stands for: trimmed, and "A10" followed by nine characters is those
    // nine.
    static QString ScannedNumber(const QString& text);

    // In VL_ID order; limited to lines whose number or name contains the search text when it is not blank.
    QList<Line> Lines(const QString& search = QString()) const;
    int Count() const;
    // The counted goods at the products' prices.
    Money Sum() const;
    int CountWithoutProduct() const;

    // Adds the quantity to the product's line, joining the zone to its zones, or makes a new line for it. A
    // zone list past its column is refused before anything is written.
    void Register(const QString& Va_Id, const QString& Va_Navn, Quantity quantity, const QString& zone);
    // A scan of the handheld import VL_BUNT: added as Register adds it, and a number without product, which
    // meets no line, a line of its own with the number as scanned.
    void RegisterScan(const QString& Va_Id, const QString& Terminal_Va_Id, const QString& Va_Navn,
                      Quantity quantity, const QString& zone, qint64 VL_BUNT);
    // Gives a line without product number the product, or adds its quantity to the product's own line and
    // deletes it; true when it was merged so.
    bool SetProduct(qint64 VL_ID, const QString& Va_Id, const QString& Va_Navn);
    // The sum of the counted quantities.
    Quantity TotalQuantity() const;
    void SetQuantity(qint64 VL_ID, Quantity quantity);
    void SetZones(qint64 VL_ID, const QString& zones);
    void Delete(qint64 VL_ID);
    void DeleteAll();

    // "Forhåndstelling.txt": one line per count line, the product number, "," and the quantity with two
    // decimals and a point. False when the file could not be written.
    bool WriteBackup(const QString& fileName) const;

private:
    db::Connection& connection_;
    QString An_Id_;
};
