#pragma once

#include "frame/data/BackOfficeDatabase.h"
#include "frame/db/Connection.h"

#include <memory>
#include <optional>
#include <QString>
#include <QVariant>

// The order that owns a parcel, as the parcel finder shows it.
struct ParcelOrder
{
    int Or_Id = 0;
    int Ku_Id = 0;
    QString Ku_Navn;
    QString Adr_Adresse1;
    QString PostNrOgSted;
    QVariant Or_Utlevering_Ik_Ku_Id;
    QVariant Ik_Ku_Id;

    // The order is to be collected in another department than this one.
    bool BelongsElsewhere() const;
};

// The web orders in the back office's own database, for the tills that work without its API: the list to
// hand out from this shop, an order's lines, the hand-out itself, and the parcel look-up that moves an order
// to the transit department. Every value from the till is passed as a parameter; the database's errors raise.
class WebOrderDatabase
{
public:
    // Raises "Filen Lumora.UDL mangler. Denne funksjonen kan ikke benyttes" when the factory gives no
    // connection.
    explicit WebOrderDatabase(const BackOfficeDatabase::ConnectionFactory& connect);

    // LumoraPOSOrderList: the web orders to be handed out from the department's till.
    db::Rows OrderList(const QString& Avdnr, const QString& Kassenr);
    // The order's lines with their products, in line order.
    db::Rows LinesOf(int or_id);
    // acf_ShopOrderDelivered: the hand-out of the order by the employee.
    void ShopOrderDelivered(int or_id, const QString& An_Id);
    // The web order that owns the parcel and is not yet in transit, with this department's internal customer.
    std::optional<ParcelOrder> OrderByParcel(const QString& Kol_ID, const QString& Ik_Avdelingsnummer);
    // The order is moved to the back office's transit department.
    void SetInTransit(int Or_Id);

private:
    std::unique_ptr<db::Connection> connection_;
};
