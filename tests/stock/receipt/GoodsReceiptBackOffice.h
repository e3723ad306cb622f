#pragma once

#include "customers/SqliteProcedure.h"
#include "frame/db/Connection.h"
#include "support/TestDatabase.h"

#include <functional>
#include <memory>
#include <mutex>
#include <QMap>
#include <sqlite3.h>
#include <stdexcept>

// The back office's database for the goods receipt, standing in on the engine under test: the orders on
// their way to department 12 (ordre, ordrelinje, kunde, internkunde, poststed, vare, innstillinger, the
// candidates' view and GetCustomOrDefaultViewName), and the booking's procedures: LumoraPOSVaremottak keeps
// what its session's temporary tables hold when it runs, and leaves the waiting customer orders of
// KUNDEORDRELINJE whose product was received for LumoraPOSRestordreStatus; LumoraPOSVareBestilling keeps the
// purchase orders and LumoraPOSReklamasjon the complaints its session's tables hold; LumoraPOSInternflytting,
// LumoraPOSInternforbruk and LumoraPOSBeholdningsavvik keep the stock adjustments theirs hold, the transfer's
// answering one row per line with its receiving department, and the departments' view lists the internal
// customers. Like the server it
// stands in for, it takes at most 2100 parameters in one command (on SQLite; PostgreSQL keeps its own larger
// limit).
class GoodsReceiptBackOffice
{
public:
    GoodsReceiptBackOffice()
    {
        db::Connection& c = database_.connection();
        const bool pg = c.engine() == db::Engine::PostgreSQL;
        // The %1 in the script becomes the type of the time columns: timestamp(3) on PostgreSQL
        // and text on SQLite.
        c.execBatch(
            QString::fromLatin1(tables).arg(pg ? QStringLiteral("timestamp(3)") : QStringLiteral("text")));
        // Customer 900000 stands for stock in transit: addOrder() sends its orders there, and the
        // web order list selects by it.
        c.exec("INSERT INTO innstillinger (In_Transitt_Ik_Ku_Id) VALUES (900000)");
        // Internal customers tie customer ids to departments: 900012 is department 12 and 900001
        // is department 1, the central stock the orders come from.
        c.exec("INSERT INTO internkunde (ik_ku_id, ik_avdelingsnummer) VALUES (900012, '12'), (900001, '1')");
        c.exec("INSERT INTO kunde (ku_id, ku_navn, ku_adresse1, ku_po_id, ku_la_id) VALUES "
               "(900012, 'Butikk 12', 'Storgata 12', '0150', 'NO'), (900001, 'Sentrallager', 'Lagerveien 1', "
               "'0150', 'NO')");
        c.exec("INSERT INTO poststed (po_id, po_la_id, po_navn) VALUES ('0150', 'NO', 'Oslo')");
        // Must follow the first script, because it adds columns to the tables ordre and kunde made
        // there.
        c.execBatch(QString::fromLatin1(webOrderTables));
        if (pg) {
            c.execBatch(QString::fromLatin1(postgresRoutines));
            c.execBatch(QString::fromLatin1(webOrderRoutines));
            // The PostgreSQL routines live in the database and every session sees them, so the
            // registration below is needed for SQLite alone.
            return;
        }
        // The connection above is already open at this point. No new one may be opened while the
        // lock is held: entryPoint() takes the same mutex, which cannot be locked twice by one
        // thread.
        std::lock_guard lock(guard());
        // The path is asked of SQLite itself, in the same way as entryPoint() does later, so the
        // two texts match as keys of the registry.
        file_ = QString::fromUtf8(sqlite3_db_filename(static_cast<sqlite3*>(c.nativeHandle()), "main"));
        byFile().insert(file_, this);
        static const bool everyConnection =
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&entryPoint)) == SQLITE_OK;
        Q_UNUSED(everyConnection);
    }
    ~GoodsReceiptBackOffice()
    {
        std::lock_guard lock(guard());
        byFile().remove(file_);
    }
    // The registry keeps the address of this object, and the object owns its database, so it must
    // not be copied.
    GoodsReceiptBackOffice(const GoodsReceiptBackOffice&) = delete;
    GoodsReceiptBackOffice& operator=(const GoodsReceiptBackOffice&) = delete;

    db::Connection& connection() { return database_.connection(); }
    db::Engine engine() const { return database_.engine(); }
    // The data link file Lumora.UDL in the stand-in's folder; returns its full path.
    QString writeDataLinkFile() const { return database_.writeDataLinkFile(QStringLiteral("Lumora.UDL")); }
    // Opens the back office as the data link of Lumora.UDL would.
    std::function<std::unique_ptr<db::Connection>()> connections()
    {
        // Each call opens a session of its own with its own temporary tables, and on SQLite with
        // the routines, as it is opened after the registration. The returned function refers to
        // this object and must not outlive it.
        return [this]() { return database_.connect(); };
    }

    // An order on its way to department 12 from the central stock, with its lines (product, name, ordered,
    // delivered).
    void addOrder(int orderId, int status, int orderType,
                  const QList<std::tuple<QString, QString, int, int>>& lines)
    {
        db::Connection& c = connection();
        // The order's customer is department 12 itself, while its destination is the transit
        // customer. The invoice number is derived from the order: order 31 gets 50031.
        c.exec("INSERT INTO ordre (or_id, or_status, or_deresref, or_ku_id, or_til_ik_ku_id, "
               "or_fra_ik_ku_id, or_dato, "
               "or_fakturanummer, or_ordretype) VALUES (?, ?, 'Bestilling', 900012, 900000, 900001, "
               "'2026-03-01 00:00:00.000', ?, ?)",
               {orderId, status, orderId + 50000, orderType});
        int lineId = orderId * 100;
        for (const auto& [product, name, ordered, delivered] : lines) {
            // A product is added once and keeps the name it got first, so several orders can share
            // it; the order line stores its own name. The casts give the placeholders in the
            // select list a definite type.
            c.exec("INSERT INTO vare (va_id, va_navn) SELECT CAST(? AS varchar(20)), CAST(? AS varchar(50)) "
                   "WHERE NOT EXISTS (SELECT 1 FROM vare WHERE va_id = ?)",
                   {product, name, product});
            c.exec("INSERT INTO ordrelinje (ol_id, ol_or_id, ol_va_id, ol_navn, ol_bestilt, ol_levert) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {++lineId, orderId, product, name, ordered, delivered});
        }
    }
    // A web order of customer 7001 waiting in transit for its pick-up department, with its parcel, the
    // customer's mobile and e-mail (empty: none) and its lines (product, name, ordered).
    void addWebOrder(int orderId, int pickupInternalCustomer, const QString& parcel, const QString& mobile,
                     const QString& email, const QList<std::tuple<QString, QString, int>>& lines)
    {
        db::Connection& c = connection();
        // The customer is created by the first web order alone. Later calls leave the row as it
        // is, so another mobile number or e-mail given there has no effect. Empty texts are stored
        // as null.
        c.exec("INSERT INTO kunde (ku_id, ku_navn, ku_adresse1, ku_po_id, ku_la_id, ku_mobil, ku_epost) "
               "SELECT 7001, "
               "'Åse Nilsen', 'Fjordveien 2', '0150', 'NO', CAST(? AS varchar(30)), CAST(? AS varchar(255)) "
               "WHERE NOT "
               "EXISTS (SELECT 1 FROM kunde WHERE ku_id = 7001)",
               {mobile.isEmpty() ? QVariant() : QVariant(mobile),
                email.isEmpty() ? QVariant() : QVariant(email)});
        c.exec("INSERT INTO ordre (or_id, or_status, or_deresref, or_ku_id, or_til_ik_ku_id, "
               "or_fra_ik_ku_id, or_dato, "
               "or_fakturanummer, or_ordretype, or_utlevering_ik_ku_id, or_antkolli) VALUES (?, 2, "
               "'Nettbutikk', 7001, "
               "NULL, 900001, '2026-03-01 00:00:00.000', NULL, 2, ?, 1)",
               {orderId, pickupInternalCustomer});
        c.exec("INSERT INTO kolli (kol_id, kol_or_id) VALUES (?, ?)", {parcel, orderId});
        // The address belongs to the order, not to the customer, and shares its street and
        // postcode with the customer's row.
        c.exec("INSERT INTO adresse (adr_or_id, adr_type, adr_adresse1, adr_po_id) VALUES (?, 2, 'Fjordveien "
               "2', "
               "'0150')",
               {orderId});
        int lineId = orderId * 100;
        for (const auto& [product, name, ordered] : lines) {
            c.exec("INSERT INTO vare (va_id, va_navn) SELECT CAST(? AS varchar(20)), CAST(? AS varchar(50)) "
                   "WHERE NOT EXISTS (SELECT 1 FROM vare WHERE va_id = ?)",
                   {product, name, product});
            // Nothing is delivered yet and each line has the price 100 without discount.
            c.exec(
                "INSERT INTO ordrelinje (ol_id, ol_or_id, ol_va_id, ol_navn, ol_bestilt, ol_levert, ol_pris, "
                "ol_rabatt) VALUES (?, ?, ?, ?, ?, 0, 100, 0)",
                {++lineId, orderId, product, name, ordered});
        }
    }
    // "order id|employee" of each acf_ShopOrderDelivered, in call order.
    QStringList deliveredWebOrders()
    {
        const db::Rows rows =
            connection().query("SELECT OR_ID, AN_ID FROM BOOKED_UTLEVERING ORDER BY CALL_NO");
        QStringList calls;
        // Order 31 handed out by employee 7 reads "31|7"; trimming keeps padding in the stored
        // employee id out of the comparison.
        for (int r = 0; r < rows.size(); ++r)
            calls << rows.value(r, 0).toString() + QLatin1Char('|') + rows.value(r, 1).toString().trimmed();
        return calls;
    }
    // A customer order that waits for a product.
    void addWaitingCustomerOrder(int orderId, const QString& customer, const QString& product,
                                 const QString& name, int ordered, int delivered)
    {
        // The values go in by position, so they must follow the column order of KUNDEORDRELINJE.
        // The customer's id is 4711 for all such orders; just the name differs.
        connection().exec("INSERT INTO KUNDEORDRELINJE VALUES (?, 4711, ?, ?, ?, ?, ?)",
                          {orderId, customer, product, name, ordered, delivered});
    }
    // LumoraPOSRestordreStatus fails from now on.
    void breakBackOrders()
    {
        if (engine() == db::Engine::PostgreSQL) {
            // The replacement repeats the original's result columns, because PostgreSQL does not
            // let a function be replaced by one with another result type.
            connection().execBatch(
                "CREATE OR REPLACE FUNCTION LumoraPOSRestordreStatus() RETURNS TABLE (OR_ID int, "
                "KU_NAVN text, OL_VA_ID text, VA_NAVN text, OL_BESTILT float, OL_LEVERT float) AS $$ "
                "BEGIN RAISE EXCEPTION 'Restordrer er ikke tilgjengelige'; END $$ LANGUAGE plpgsql;");
            return;
        }
        std::lock_guard lock(guard());
        // Read when a connection is opened: SQLite connections opened from now on lack the
        // procedure, while those already open keep it.
        backOrdersBroken_ = true;
    }
    // The view GetCustomOrDefaultViewName names; empty: none.
    void setCandidateView(const QString& name)
    {
        // The table holds exactly one row, inserted with the schema, so an update is enough. An
        // empty name is turned into null by the function that reads it.
        connection().exec("UPDATE VISNINGSNAVN SET NAVN = ?", {name});
    }

    // The times LumoraPOSVaremottak ran.
    int bookings()
    {
        // Counts header rows, so a booking that was refused is not counted.
        return int(connection().query("SELECT COUNT(*) AS N FROM BOOKED_VAREMOTTAK").first("N").toInt());
    }
    db::Rows bookedHeader() { return connection().query("SELECT * FROM BOOKED_VAREMOTTAK ORDER BY CALL_NO"); }
    // What LumoraPOSVareBestilling took from its session's temporary tables, call by call; it answers the
    // order it made as 70000 + the call's number.
    db::Rows bookedPurchaseOrders()
    {
        return connection().query("SELECT * FROM BOOKED_VAREBESTILLING ORDER BY CALL_NO");
    }
    db::Rows bookedPurchaseOrderLines()
    {
        // Sorted by call and then by line id, which gives rows that can be compared by position
        // with the shop's own lines.
        return connection().query("SELECT * FROM BOOKED_VAREBESTILLINGLINJE ORDER BY CALL_NO, VBL_ID");
    }
    // What LumoraPOSReklamasjon took from its session's temporary tables, call by call.
    db::Rows bookedComplaints()
    {
        return connection().query("SELECT * FROM BOOKED_REKLAMASJON ORDER BY CALL_NO");
    }
    db::Rows bookedComplaintLines()
    {
        return connection().query("SELECT * FROM BOOKED_REKLAMASJONLINJE ORDER BY CALL_NO, REKL_ID");
    }
    // LumoraPOSReklamasjon fails with the reason until it is told again with an empty one.
    void refuseComplaints(const QString& reason)
    {
        // The old reason is removed first, so the table holds at most one row and an empty reason
        // simply leaves it empty.
        connection().exec("DELETE FROM REFUSED_REKLAMASJON");
        if (!reason.isEmpty())
            connection().exec("INSERT INTO REFUSED_REKLAMASJON VALUES (?)", {reason});
    }
    // What the stock adjustments' procedures took from their sessions' temporary tables, call by call.
    db::Rows bookedTransfers()
    {
        // Header and line share one row in this table, so a transfer of three lines gives three
        // rows with the same call number.
        return connection().query("SELECT * FROM BOOKED_INTERNFLYTTING ORDER BY CALL_NO, IFL_ID");
    }
    db::Rows bookedConsumptions()
    {
        return connection().query("SELECT * FROM BOOKED_INTERNFORBRUK ORDER BY CALL_NO, IFOL_ID");
    }
    db::Rows bookedDiscrepancies()
    {
        return connection().query("SELECT * FROM BOOKED_BEHOLDNINGSAVVIK ORDER BY CALL_NO");
    }
    db::Rows bookedDiscrepancyLines()
    {
        return connection().query("SELECT * FROM BOOKED_BEHOLDNINGSAVVIKLINJE ORDER BY CALL_NO, BHAL_ID");
    }
    // LumoraPOSVaremottak, LumoraPOSInternflytting, LumoraPOSInternforbruk and LumoraPOSBeholdningsavvik
    // fail with the reason, booking nothing, until told again with an empty one.
    void refuseBookings(const QString& reason)
    {
        // One table serves four procedures, so they are refused and released together. Purchase
        // orders do not look at it, and complaints have a table of their own.
        connection().exec("DELETE FROM REFUSED_LAGERJUSTERING");
        if (!reason.isEmpty())
            connection().exec("INSERT INTO REFUSED_LAGERJUSTERING VALUES (?)", {reason});
    }
    db::Rows bookedLines()
    {
        return connection().query("SELECT * FROM BOOKED_VAREMOTTAKLINJE ORDER BY CALL_NO, VML_ID");
    }

private:
    // The BOOKED_ tables start with CALL_NO and then take the session table's columns by position
    // through "h.*", "l.*" or "t.*", so a change of columns in a temporary table must be made here
    // in the same order. The view of candidates joins the order's customer to internkunde, which
    // keeps out orders of ordinary customers such as 7001.
    static constexpr const char* tables = R"(
CREATE TABLE innstillinger (In_Transitt_Ik_Ku_Id int);
CREATE TABLE internkunde (ik_ku_id int NOT NULL, ik_avdelingsnummer varchar(20) NOT NULL);
CREATE TABLE kunde (ku_id int PRIMARY KEY, ku_navn varchar(50), ku_adresse1 varchar(50), ku_po_id varchar(10),
  ku_la_id varchar(5));
CREATE TABLE poststed (po_id varchar(10), po_la_id varchar(5), po_navn varchar(50));
CREATE TABLE vare (va_id varchar(20) PRIMARY KEY, va_navn varchar(50));
CREATE TABLE ordre (or_id int PRIMARY KEY, or_status int, or_deresref varchar(50), or_ku_id int, or_til_ik_ku_id int,
  or_fra_ik_ku_id int, or_dato %1, or_fakturanummer int, or_ordretype int);
CREATE TABLE ordrelinje (ol_id int PRIMARY KEY, ol_or_id int, ol_va_id varchar(20), ol_navn varchar(50),
  ol_bestilt float, ol_levert float, ol_pris float, ol_kostpris float, ol_rabatt float, ol_mvasats float);
CREATE VIEW vLumoraPOSVaremottakKandidater AS SELECT o.or_id, o.or_status, o.or_dato, o.or_fakturanummer,
  o.or_ordretype AS Or_Ordretype, fra.ik_avdelingsnummer || ' Sentrallager' AS AvdNrOgNavn,
  til.ik_avdelingsnummer FROM ordre o JOIN internkunde til ON til.ik_ku_id = o.or_ku_id
  JOIN internkunde fra ON fra.ik_ku_id = o.or_fra_ik_ku_id;
CREATE TABLE VISNINGSNAVN (NAVN varchar(255));
INSERT INTO VISNINGSNAVN VALUES ('');
CREATE TABLE KUNDEORDRELINJE (OR_ID int, KU_ID int, KU_NAVN varchar(50), OL_VA_ID varchar(20), VA_NAVN varchar(50),
  OL_BESTILT float, OL_LEVERT float);
CREATE TABLE BOOKED_VAREMOTTAK (CALL_NO int, VM_ID int, VM_AVDELINGSNUMMER varchar(10), VM_KASSENR varchar(10),
  VM_IKA_ID varchar(10), VM_AN_ID varchar(10), VM_TIDSPUNKT %1, VM_OR_ID int, VM_REFERANSE varchar(30),
  VM_STATUS int, VM_UPDATE_LUMORAORDER int, VM_SETT_EFFEKTUERT int);
CREATE TABLE BOOKED_VAREMOTTAKLINJE (CALL_NO int, VML_ID int, VML_VM_ID int, VML_VA_ID varchar(20), VML_ANTALL float,
  VML_PRIS float, VML_PAKKSEDDEL_ANTALL float, VML_TERMINAL_VA_ID varchar(20));
CREATE TABLE BOOKED_VAREBESTILLING (CALL_NO int, VB_ID int, VB_AVDNR varchar(20), KASSENR varchar(10),
  VB_AN_ID varchar(10), VB_OP_ID int, VB_TIDSPUNKT %1, VB_REFERANSE varchar(30), VB_KU_ID int);
CREATE TABLE BOOKED_VAREBESTILLINGLINJE (CALL_NO int, VBL_ID int, VBL_VB_ID int, VBL_VA_ID varchar(20),
  VBL_ANTALL float);
CREATE TABLE BOOKED_REKLAMASJON (CALL_NO int, REK_ID int, REK_OP_ID int, REK_AVDNR varchar(10), REK_KASSENR varchar(10),
  REK_AN_ID varchar(10), REK_TIDSPUNKT %1, REK_STATUS int);
CREATE TABLE BOOKED_REKLAMASJONLINJE (CALL_NO int, REKL_ID int, REKL_REK_ID int, REKL_GR_ID int,
  REKL_VA_ID varchar(20), REKL_OL_ID int, REKL_ANTALL float, REKL_BESTNR varchar(50), REKL_KOMMENTAR varchar(255),
  REKL_TYPE int);
CREATE TABLE REFUSED_REKLAMASJON (REASON varchar(100));
CREATE VIEW vLumoraPOSInternflyttingAvdelinger AS SELECT k.ku_id, i.ik_avdelingsnummer, k.ku_adresse1
  FROM kunde k JOIN internkunde i ON i.ik_ku_id = k.ku_id;
CREATE TABLE BOOKED_INTERNFLYTTING (CALL_NO int, IF_ID int, IF_AVDNR varchar(10), IF_KASSENR varchar(10),
  IF_AN_ID varchar(10), IF_TIDSPUNKT %1, IF_STATUS int, IF_IK_KU_ID int, IF_INFO varchar(255), IFL_ID int,
  IFL_VA_ID varchar(20), IFL_ANTALL float);
CREATE TABLE BOOKED_INTERNFORBRUK (CALL_NO int, IFO_ID int, IFO_AVDNR varchar(10), IFO_KASSENR varchar(10),
  IFO_AN_ID varchar(10), IFO_TIDSPUNKT %1, IFO_STATUS int, IFO_KOMMENTAR varchar(255), IFOL_ID int,
  IFOL_VA_ID varchar(20), IFOL_ANTALL float);
CREATE TABLE BOOKED_BEHOLDNINGSAVVIK (CALL_NO int, BHA_ID int, BHA_AVDNR varchar(20), BHA_KASSENR varchar(20),
  BHA_AN_ID varchar(10), BHA_TIDSPUNKT %1, BHA_STATUS int);
CREATE TABLE BOOKED_BEHOLDNINGSAVVIKLINJE (CALL_NO int, BHAL_ID int, BHAL_BHA_ID int, BHAL_VA_ID varchar(20),
  BHAL_TEORETISK_BEHOLDNING float, BHAL_FAKTISK_BEHOLDNING float, BHAL_TERMINAL_VA_ID varchar(20));
CREATE TABLE REFUSED_LAGERJUSTERING (REASON varchar(100));
)";

    // The refusal is checked before anything is written, so a refused call books nothing. A call
    // number is the highest so far plus one, starting at 1. The temporary tables' names are in
    // double quotes because of the "#". They need not exist when the functions are created, since
    // PostgreSQL looks up the tables in a plpgsql body when it runs. The SQLite functions further
    // down do the same work, so changes belong in both places.
    static constexpr const char* postgresRoutines = R"(
CREATE FUNCTION GetCustomOrDefaultViewName(name text) RETURNS text AS $$
  SELECT NULLIF(NAVN, '') FROM VISNINGSNAVN;
$$ LANGUAGE sql;
CREATE FUNCTION LumoraPOSVaremottak() RETURNS void AS $$
DECLARE n int;
BEGIN
  IF EXISTS (SELECT 1 FROM REFUSED_LAGERJUSTERING) THEN
    RAISE EXCEPTION '%', (SELECT REASON FROM REFUSED_LAGERJUSTERING LIMIT 1);
  END IF;
  SELECT COALESCE(MAX(CALL_NO), 0) + 1 INTO n FROM BOOKED_VAREMOTTAK;
  INSERT INTO BOOKED_VAREMOTTAK SELECT n, h.* FROM "#VAREMOTTAK" h;
  INSERT INTO BOOKED_VAREMOTTAKLINJE SELECT n, l.* FROM "#VAREMOTTAKLINJE" l;
  INSERT INTO "#RESTORDRESTATUS" SELECT k.OR_ID, k.KU_ID, k.KU_NAVN, k.OL_VA_ID, k.VA_NAVN, k.OL_BESTILT, k.OL_LEVERT
    FROM KUNDEORDRELINJE k WHERE k.OL_VA_ID IN (SELECT l.VML_VA_ID FROM "#VAREMOTTAKLINJE" l);
END $$ LANGUAGE plpgsql;
CREATE FUNCTION LumoraPOSVareBestilling() RETURNS int AS $$
DECLARE n int;
BEGIN
  SELECT COALESCE(MAX(CALL_NO), 0) + 1 INTO n FROM BOOKED_VAREBESTILLING;
  INSERT INTO BOOKED_VAREBESTILLING SELECT n, h.* FROM "#VAREBESTILLING" h;
  INSERT INTO BOOKED_VAREBESTILLINGLINJE SELECT n, l.* FROM "#VAREBESTILLINGLINJE" l;
  RETURN 70000 + n;
END $$ LANGUAGE plpgsql;
CREATE FUNCTION LumoraPOSReklamasjon() RETURNS void AS $$
DECLARE n int;
BEGIN
  IF EXISTS (SELECT 1 FROM REFUSED_REKLAMASJON) THEN
    RAISE EXCEPTION '%', (SELECT REASON FROM REFUSED_REKLAMASJON LIMIT 1);
  END IF;
  SELECT COALESCE(MAX(CALL_NO), 0) + 1 INTO n FROM BOOKED_REKLAMASJON;
  INSERT INTO BOOKED_REKLAMASJON SELECT n, h.* FROM "#REKLAMASJON" h;
  INSERT INTO BOOKED_REKLAMASJONLINJE SELECT n, l.* FROM "#REKLAMASJONLINJE" l;
END $$ LANGUAGE plpgsql;
CREATE FUNCTION LumoraPOSInternflytting() RETURNS TABLE (OL_ID int, TIL_AVDELING text, VA_ID text, ANTALL float)
AS $$
DECLARE n int;
BEGIN
  IF EXISTS (SELECT 1 FROM REFUSED_LAGERJUSTERING) THEN
    RAISE EXCEPTION '%', (SELECT REASON FROM REFUSED_LAGERJUSTERING LIMIT 1);
  END IF;
  SELECT COALESCE(MAX(CALL_NO), 0) + 1 INTO n FROM BOOKED_INTERNFLYTTING;
  INSERT INTO BOOKED_INTERNFLYTTING SELECT n, t.* FROM "#INTERNFLYTTING" t;
  RETURN QUERY SELECT t.IFL_ID, (SELECT i.ik_avdelingsnummer FROM internkunde i WHERE i.ik_ku_id = t.IF_IK_KU_ID)::text,
    t.IFL_VA_ID::text, t.IFL_ANTALL FROM "#INTERNFLYTTING" t ORDER BY t.IFL_ID;
END $$ LANGUAGE plpgsql;
CREATE FUNCTION LumoraPOSInternforbruk() RETURNS void AS $$
DECLARE n int;
BEGIN
  IF EXISTS (SELECT 1 FROM REFUSED_LAGERJUSTERING) THEN
    RAISE EXCEPTION '%', (SELECT REASON FROM REFUSED_LAGERJUSTERING LIMIT 1);
  END IF;
  SELECT COALESCE(MAX(CALL_NO), 0) + 1 INTO n FROM BOOKED_INTERNFORBRUK;
  INSERT INTO BOOKED_INTERNFORBRUK SELECT n, t.* FROM "#INTERNFORBRUK" t;
END $$ LANGUAGE plpgsql;
CREATE FUNCTION LumoraPOSBeholdningsavvik() RETURNS void AS $$
DECLARE n int;
BEGIN
  IF EXISTS (SELECT 1 FROM REFUSED_LAGERJUSTERING) THEN
    RAISE EXCEPTION '%', (SELECT REASON FROM REFUSED_LAGERJUSTERING LIMIT 1);
  END IF;
  SELECT COALESCE(MAX(CALL_NO), 0) + 1 INTO n FROM BOOKED_BEHOLDNINGSAVVIK;
  INSERT INTO BOOKED_BEHOLDNINGSAVVIK SELECT n, h.* FROM "#BEHOLDNINGSAVVIK" h;
  INSERT INTO BOOKED_BEHOLDNINGSAVVIKLINJE SELECT n, l.* FROM "#BEHOLDNINGSAVVIKLINJE" l;
END $$ LANGUAGE plpgsql;
CREATE FUNCTION LumoraPOSRestordreStatus() RETURNS TABLE (OR_ID int, KU_NAVN text, OL_VA_ID text, VA_NAVN text,
    OL_BESTILT float, OL_LEVERT float) AS $$
BEGIN
  RETURN QUERY SELECT r.OR_ID, r.KU_NAVN::text, r.OL_VA_ID::text, r.VA_NAVN::text, r.OL_BESTILT, r.OL_LEVERT
    FROM "#RESTORDRESTATUS" r ORDER BY r.OR_ID, r.OL_VA_ID;
END $$ LANGUAGE plpgsql;
)";

    // The web orders' side of the back office: the pick-up department and parcels of an order, its delivery
    // addresses, and the hand-outs booked.
    static constexpr const char* webOrderTables = R"(
ALTER TABLE ordre ADD COLUMN or_utlevering_ik_ku_id int;
ALTER TABLE ordre ADD COLUMN or_antkolli int;
ALTER TABLE kunde ADD COLUMN ku_mobil varchar(30);
ALTER TABLE kunde ADD COLUMN ku_epost varchar(255);
CREATE TABLE kolli (kol_id varchar(50), kol_or_id int);
CREATE TABLE adresse (adr_or_id int, adr_type int, adr_adresse1 varchar(50), adr_po_id varchar(10));
CREATE TABLE BOOKED_UTLEVERING (CALL_NO int, OR_ID int, AN_ID varchar(10));
)";
    // The query for SQLite; the PostgreSQL function LumoraPOSOrderList holds its own copy, and the
    // two must be kept alike. Handing an order out sets its status to 4, which the condition
    // "below 4" leaves out. The left joins keep an order whose customer or postal place is not
    // found.
    static constexpr const char* webOrderList =
        "SELECT o.or_id, o.or_ku_id, k.ku_navn, k.ku_adresse1, k.ku_po_id, p.po_navn, k.ku_mobil, "
        "k.ku_epost, "
        "NULL AS SMSSendt, NULL AS MailSendt, o.or_antkolli, o.or_dato, 'Kort' AS Bb_Navn, 'Ringes før "
        "henting' "
        "AS Melding FROM ordre o JOIN internkunde ik ON ik.ik_ku_id = o.or_utlevering_ik_ku_id AND "
        "ik.ik_avdelingsnummer = $1 LEFT JOIN kunde k ON k.ku_id = o.or_ku_id LEFT JOIN poststed p ON "
        "p.po_id = "
        "k.ku_po_id WHERE o.or_ordretype = 2 AND o.or_status < 4 AND o.or_til_ik_ku_id = (SELECT "
        "MAX(In_Transitt_Ik_Ku_Id) FROM innstillinger) ORDER BY o.or_id";
    // Has to run after the tables exist, because PostgreSQL checks the body of an SQL function
    // when it is created. Kassenr is part of the signature but plays no part in the selection.
    static constexpr const char* webOrderRoutines = R"(
CREATE FUNCTION LumoraPOSOrderList(Avdnr varchar, Kassenr varchar) RETURNS TABLE (or_id int, or_ku_id int,
    ku_navn varchar, ku_adresse1 varchar, ku_po_id varchar, po_navn varchar, ku_mobil varchar, ku_epost varchar,
    SMSSendt text, MailSendt text, or_antkolli int, or_dato timestamp(3), Bb_Navn text, Melding text) AS $$
  SELECT o.or_id, o.or_ku_id, k.ku_navn, k.ku_adresse1, k.ku_po_id, p.po_navn, k.ku_mobil, k.ku_epost,
    NULL::text, NULL::text, o.or_antkolli, o.or_dato, 'Kort'::text, 'Ringes før henting'::text
  FROM ordre o JOIN internkunde ik ON ik.ik_ku_id = o.or_utlevering_ik_ku_id AND ik.ik_avdelingsnummer = Avdnr
  LEFT JOIN kunde k ON k.ku_id = o.or_ku_id LEFT JOIN poststed p ON p.po_id = k.ku_po_id
  WHERE o.or_ordretype = 2 AND o.or_status < 4
    AND o.or_til_ik_ku_id = (SELECT MAX(In_Transitt_Ik_Ku_Id) FROM innstillinger) ORDER BY o.or_id;
$$ LANGUAGE sql;
CREATE FUNCTION acf_ShopOrderDelivered(orid int, anid varchar) RETURNS void AS $$
  INSERT INTO BOOKED_UTLEVERING SELECT COALESCE(MAX(CALL_NO), 0) + 1, orid, anid FROM BOOKED_UTLEVERING;
  UPDATE ordre SET or_status = 4 WHERE or_id = orid;
$$ LANGUAGE sql;
)";
    // Runs the list on the connection that called the procedure. Just the first argument, the
    // department, is used. The values of a row carry no names, so the columns of the query must
    // stay in the order of the names given to webOrderList_.
    static QList<QVariantList> webOrders(sqlite3* handle, const QVariantList& arguments)
    {
        QString statement = QString::fromLatin1(webOrderList);
        // The text is written with "$1" for the department, which is exchanged here for the plain
        // placeholder that is bound as number 1.
        statement.replace(QLatin1String("$1"), QLatin1String("?"));
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(handle, statement.toUtf8().constData(), -1, &query, nullptr);
        const QByteArray department = arguments.value(0).toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not
        // depend on how long the byte array lives.
        sqlite3_bind_text(query, 1, department.constData(), -1, SQLITE_TRANSIENT);
        QList<QVariantList> rows;
        while (sqlite3_step(query) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(query); ++c)
                row.append(SqliteProcedure::valueOf(sqlite3_column_value(query, c)));
            rows.append(row);
        }
        sqlite3_finalize(query);
        return rows;
    }
    // Does in two statements what the PostgreSQL function does: it first records the hand-out
    // under the next call number, then sets the order's status to 4. If a statement fails, the SQL
    // call that invoked the function fails and the rest is skipped.
    static void deliverWebOrder(sqlite3_context* context, int, sqlite3_value** values)
    {
        sqlite3* handle = sqlite3_context_db_handle(context);
        for (const char* sql : {"INSERT INTO BOOKED_UTLEVERING SELECT COALESCE(MAX(CALL_NO), 0) + 1, ?1, ?2 "
                                "FROM BOOKED_UTLEVERING",
                                "UPDATE ordre SET or_status = 4 WHERE or_id = ?1"}) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr);
            sqlite3_bind_value(statement, 1, values[0]);
            // ?1 is the order and ?2 the employee. The update uses ?1 alone, so the number of
            // parameters decides whether the employee is bound.
            if (sqlite3_bind_parameter_count(statement) > 1)
                sqlite3_bind_value(statement, 2, values[1]);
            const int done = sqlite3_step(statement);
            // The result of the step is kept in a variable so that the statement can be finalized
            // before either way out.
            sqlite3_finalize(statement);
            if (done != SQLITE_DONE) {
                sqlite3_result_error(context, "acf_ShopOrderDelivered", -1);
                return;
            }
        }
        sqlite3_result_null(context);
    }

    // Guards the registry and backOrdersBroken_. The mutex is not recursive: a function that holds
    // it must not call addRoutines() or open a connection.
    static std::mutex& guard()
    {
        static std::mutex mutex;
        return mutex;
    }
    static QMap<QString, GoodsReceiptBackOffice*>& byFile()
    {
        static QMap<QString, GoodsReceiptBackOffice*> map;
        return map;
    }
    // SQLite calls this for connections opened anywhere in the process, also those of the shop's
    // database, so it must leave alone any file that is not registered. It answers SQLITE_OK in
    // both cases, because an error here would make the opening itself fail.
    static int entryPoint(sqlite3* handle, char**, const sqlite3_api_routines*)
    {
        const char* file = sqlite3_db_filename(handle, "main");
        GoodsReceiptBackOffice* self = nullptr;
        {
            std::lock_guard lock(guard());
            // SQLite may give no file name, as for a database in memory; the null pointer is
            // replaced before the text is converted.
            self = byFile().value(QString::fromUtf8(file ? file : ""));
        }
        // Called after the lock has been released, because addRoutines() locks the same mutex to
        // read its flag.
        if (self)
            self->addRoutines(handle);
        return SQLITE_OK;
    }
    // Answers the one stored view name whatever argument it is given, and null when that name is
    // empty, like its PostgreSQL counterpart.
    static void viewName(sqlite3_context* context, int, sqlite3_value**)
    {
        sqlite3* handle = sqlite3_context_db_handle(context);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT NULLIF(NAVN, '') FROM VISNINGSNAVN", -1, &statement, nullptr);
        // The text belongs to the statement and is lost when that is finalized, so it is copied
        // into the result first.
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            sqlite3_result_text(context, reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), -1,
                                SQLITE_TRANSIENT);
        else
            sqlite3_result_null(context);
        sqlite3_finalize(statement);
    }
    // The reason the bookings are refused for; empty when they are not.
    static QString refusal(sqlite3* handle)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT REASON FROM REFUSED_LAGERJUSTERING LIMIT 1", -1, &statement,
                           nullptr);
        QString reason;
        if (sqlite3_step(statement) == SQLITE_ROW)
            reason = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return reason;
    }
    // Books the goods receipt of the calling session. The header goes first and gets the next call
    // number; the lines then take the highest number, which is the header's: on the first call
    // both are 1. The last statement collects waiting customer orders for the received products
    // into the session's temporary table, where backOrders() finds them.
    static void book(sqlite3_context* context, int, sqlite3_value**)
    {
        sqlite3* handle = sqlite3_context_db_handle(context);
        // Checked before the first insert, so that a refused receipt leaves no rows and bookings()
        // does not rise.
        if (const QString reason = refusal(handle); !reason.isEmpty()) {
            sqlite3_result_error(context, reason.toUtf8().constData(), -1);
            return;
        }
        char* error = nullptr;
        const int done = sqlite3_exec(
            handle,
            "INSERT INTO BOOKED_VAREMOTTAK SELECT (SELECT COALESCE(MAX(CALL_NO), 0) + 1 FROM "
            "BOOKED_VAREMOTTAK), h.* "
            "FROM temp.\"#VAREMOTTAK\" h;"
            "INSERT INTO BOOKED_VAREMOTTAKLINJE SELECT (SELECT MAX(CALL_NO) FROM BOOKED_VAREMOTTAK), l.* "
            "FROM temp.\"#VAREMOTTAKLINJE\" l;"
            "INSERT INTO temp.\"#RESTORDRESTATUS\" SELECT k.OR_ID, k.KU_ID, k.KU_NAVN, k.OL_VA_ID, "
            "k.VA_NAVN, "
            "k.OL_BESTILT, k.OL_LEVERT FROM KUNDEORDRELINJE k WHERE k.OL_VA_ID IN "
            "(SELECT l.VML_VA_ID FROM temp.\"#VAREMOTTAKLINJE\" l);",
            nullptr, nullptr, &error);
        if (done != SQLITE_OK) {
            // The message is copied into the result before it is freed. SQLite may leave it null,
            // and then the procedure's name serves instead.
            sqlite3_result_error(context, error ? error : "LumoraPOSVaremottak", -1);
            sqlite3_free(error);
            return;
        }
        sqlite3_result_null(context);
    }
    // Books the order in the same way as a receipt, but answers with an order number. It does not
    // consult the refusal table, so refuseBookings() has no effect on it.
    static void bookPurchaseOrder(sqlite3_context* context, int, sqlite3_value**)
    {
        sqlite3* handle = sqlite3_context_db_handle(context);
        char* error = nullptr;
        const int done = sqlite3_exec(
            handle,
            "INSERT INTO BOOKED_VAREBESTILLING SELECT (SELECT COALESCE(MAX(CALL_NO), 0) + 1 FROM "
            "BOOKED_VAREBESTILLING), h.* FROM temp.\"#VAREBESTILLING\" h;"
            "INSERT INTO BOOKED_VAREBESTILLINGLINJE SELECT (SELECT MAX(CALL_NO) FROM BOOKED_VAREBESTILLING), "
            "l.* "
            "FROM temp.\"#VAREBESTILLINGLINJE\" l;",
            nullptr, nullptr, &error);
        if (done != SQLITE_OK) {
            sqlite3_result_error(context, error ? error : "LumoraPOSVareBestilling", -1);
            sqlite3_free(error);
            return;
        }
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(handle, "SELECT MAX(CALL_NO) FROM BOOKED_VAREBESTILLING", -1, &statement, nullptr);
        sqlite3_step(statement);
        // The header just booked has the highest call number, so the first order is answered as
        // 70001 and the second as 70002.
        sqlite3_result_int64(context, 70000 + sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
    }
    // Has its own refusal table, so a complaint can be refused while the stock bookings go
    // through, and the other way round.
    static void bookComplaint(sqlite3_context* context, int, sqlite3_value**)
    {
        sqlite3* handle = sqlite3_context_db_handle(context);
        sqlite3_stmt* refusal = nullptr;
        sqlite3_prepare_v2(handle, "SELECT REASON FROM REFUSED_REKLAMASJON LIMIT 1", -1, &refusal, nullptr);
        if (sqlite3_step(refusal) == SQLITE_ROW) {
            // The reason points into the statement's row, so it is handed over as the error before
            // the statement is finalized.
            sqlite3_result_error(context, reinterpret_cast<const char*>(sqlite3_column_text(refusal, 0)), -1);
            sqlite3_finalize(refusal);
            return;
        }
        sqlite3_finalize(refusal);
        char* error = nullptr;
        const int done = sqlite3_exec(
            handle,
            "INSERT INTO BOOKED_REKLAMASJON SELECT (SELECT COALESCE(MAX(CALL_NO), 0) + 1 FROM "
            "BOOKED_REKLAMASJON), h.* FROM temp.\"#REKLAMASJON\" h;"
            "INSERT INTO BOOKED_REKLAMASJONLINJE SELECT (SELECT MAX(CALL_NO) FROM BOOKED_REKLAMASJON), l.* "
            "FROM temp.\"#REKLAMASJONLINJE\" l;",
            nullptr, nullptr, &error);
        if (done != SQLITE_OK) {
            sqlite3_result_error(context, error ? error : "LumoraPOSReklamasjon", -1);
            sqlite3_free(error);
            return;
        }
        sqlite3_result_null(context);
    }
    // Runs the statements of a stock adjustment's procedure, unless the refusal says otherwise.
    static void bookStockAdjustment(sqlite3_context* context, const char* statements)
    {
        sqlite3* handle = sqlite3_context_db_handle(context);
        if (const QString reason = refusal(handle); !reason.isEmpty()) {
            sqlite3_result_error(context, reason.toUtf8().constData(), -1);
            return;
        }
        char* error = nullptr;
        // sqlite3_exec runs the statements one after another and stops at the first that fails, so
        // a failed header is not followed by its lines.
        if (sqlite3_exec(handle, statements, nullptr, nullptr, &error) != SQLITE_OK) {
            sqlite3_result_error(context, error ? error : "booking", -1);
            sqlite3_free(error);
            return;
        }
        sqlite3_result_null(context);
    }
    static void bookConsumption(sqlite3_context* context, int, sqlite3_value**)
    {
        // Header and line come together in one temporary table, so a single statement books it
        // all, and the rows of a call share one number.
        bookStockAdjustment(context,
                            "INSERT INTO BOOKED_INTERNFORBRUK SELECT (SELECT COALESCE(MAX(CALL_NO), 0) + 1 "
                            "FROM BOOKED_INTERNFORBRUK), t.* FROM temp.\"#INTERNFORBRUK\" t;");
    }
    static void bookDiscrepancy(sqlite3_context* context, int, sqlite3_value**)
    {
        // The header has to come first, because the lines look up the highest call number to find
        // the one they belong to.
        bookStockAdjustment(
            context, "INSERT INTO BOOKED_BEHOLDNINGSAVVIK SELECT (SELECT COALESCE(MAX(CALL_NO), 0) + 1 FROM "
                     "BOOKED_BEHOLDNINGSAVVIK), h.* FROM temp.\"#BEHOLDNINGSAVVIK\" h;"
                     "INSERT INTO BOOKED_BEHOLDNINGSAVVIKLINJE SELECT (SELECT MAX(CALL_NO) FROM "
                     "BOOKED_BEHOLDNINGSAVVIK), l.* FROM temp.\"#BEHOLDNINGSAVVIKLINJE\" l;");
    }
    // Books the transfer and answers one row per line, with the department found from the
    // receiving internal customer: 900001 gives "1", and an unknown id gives null. The column
    // order must follow the names given to internflytting_.
    static QList<QVariantList> bookTransfer(sqlite3* handle)
    {
        // There is no SQLite context to put an error in here, so a refusal leaves as an exception,
        // before anything is booked.
        if (const QString reason = refusal(handle); !reason.isEmpty())
            throw std::runtime_error(reason.toStdString());
        sqlite3_exec(handle,
                     "INSERT INTO BOOKED_INTERNFLYTTING SELECT (SELECT COALESCE(MAX(CALL_NO), 0) + 1 FROM "
                     "BOOKED_INTERNFLYTTING), t.* FROM temp.\"#INTERNFLYTTING\" t;",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(
            handle,
            "SELECT t.IFL_ID, (SELECT i.ik_avdelingsnummer FROM internkunde i WHERE i.ik_ku_id = "
            "t.IF_IK_KU_ID), t.IFL_VA_ID, t.IFL_ANTALL FROM temp.\"#INTERNFLYTTING\" t ORDER BY t.IFL_ID",
            -1, &statement, nullptr);
        QList<QVariantList> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                row.append(SqliteProcedure::valueOf(sqlite3_column_value(statement, c)));
            rows.append(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }
    // Reads what book() put into the session's temporary table, so it has to be called on the same
    // connection and after LumoraPOSVaremottak. Another connection has its own temporary tables
    // and would not see the rows.
    static QList<QVariantList> backOrders(sqlite3* handle)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(
            handle,
            "SELECT OR_ID, KU_NAVN, OL_VA_ID, VA_NAVN, OL_BESTILT, OL_LEVERT FROM temp.\"#RESTORDRESTATUS\" "
            "ORDER BY OR_ID, OL_VA_ID",
            -1, &statement, nullptr);
        QList<QVariantList> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                row.append(SqliteProcedure::valueOf(sqlite3_column_value(statement, c)));
            rows.append(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }
    // Gives one new connection the procedures' names. Functions registered on a SQLite connection
    // belong to that connection alone, so this is repeated for each one that is opened on the
    // file.
    void addRoutines(sqlite3* handle)
    {
        // The limit belongs to the connection too. A command with 2100 parameters is accepted and
        // one with 2101 fails, so a test notices lines that are not sent in portions.
        sqlite3_limit(handle, SQLITE_LIMIT_VARIABLE_NUMBER, 2100);
        sqlite3_create_function_v2(handle, "GetCustomOrDefaultViewName", 1, SQLITE_UTF8, nullptr, &viewName,
                                   nullptr, nullptr, nullptr);
        // The booking functions take no arguments, as their input lies in the temporary tables,
        // and no user data, as they get their connection from the context. They are not marked
        // deterministic, since SQLite could then save itself a call, and these calls write.
        sqlite3_create_function_v2(handle, "LumoraPOSVaremottak", 0, SQLITE_UTF8, nullptr, &book, nullptr,
                                   nullptr, nullptr);
        sqlite3_create_function_v2(handle, "LumoraPOSVareBestilling", 0, SQLITE_UTF8, nullptr,
                                   &bookPurchaseOrder, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(handle, "LumoraPOSReklamasjon", 0, SQLITE_UTF8, nullptr, &bookComplaint,
                                   nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(handle, "LumoraPOSInternforbruk", 0, SQLITE_UTF8, nullptr,
                                   &bookConsumption, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(handle, "LumoraPOSBeholdningsavvik", 0, SQLITE_UTF8, nullptr,
                                   &bookDiscrepancy, nullptr, nullptr, nullptr);
        // Procedures that answer with rows cannot be plain scalar functions, so this one and the
        // other two of its kind are registered through SqliteProcedure.
        internflytting_.registerOn(handle);
        bool broken = false;
        {
            std::lock_guard lock(guard());
            broken = backOrdersBroken_;
        }
        // Leaving the name out is what breaks it: a call then fails because SQLite does not know
        // the procedure.
        if (!broken)
            restordreStatus_.registerOn(handle);
        webOrderList_.registerOn(handle);
        // Two arguments, the order and the employee, which deliverWebOrder() reads by position.
        sqlite3_create_function_v2(handle, "acf_ShopOrderDelivered", 2, SQLITE_UTF8, nullptr,
                                   &deliverWebOrder, nullptr, nullptr, nullptr);
    }

    TestDatabase database_;
    // The key under which this object stands in the registry; set on SQLite alone.
    QString file_;
    // Read and written under guard(), because a connection can be opened on another thread than
    // the test's.
    bool backOrdersBroken_ = false;
    // The names must stand in the order of the SELECT in backOrders(), whose rows are bare lists
    // of values.
    SqliteProcedure restordreStatus_{QStringLiteral("LumoraPOSRestordreStatus"),
                                     0,
                                     {QStringLiteral("OR_ID"), QStringLiteral("KU_NAVN"),
                                      QStringLiteral("OL_VA_ID"), QStringLiteral("VA_NAVN"),
                                      QStringLiteral("OL_BESTILT"), QStringLiteral("OL_LEVERT")},
                                     [](sqlite3* handle, const QVariantList&) { return backOrders(handle); }};
    SqliteProcedure internflytting_{
        QStringLiteral("LumoraPOSInternflytting"),
        0,
        {QStringLiteral("OL_ID"), QStringLiteral("TIL_AVDELING"), QStringLiteral("VA_ID"),
         QStringLiteral("ANTALL")},
        [](sqlite3* handle, const QVariantList&) { return bookTransfer(handle); }};
    // The fourteen names match the columns of webOrderList one by one; a column added to the query
    // needs its name here and its place in the PostgreSQL function.
    SqliteProcedure webOrderList_{
        QStringLiteral("LumoraPOSOrderList"),
        2,
        {QStringLiteral("or_id"), QStringLiteral("or_ku_id"), QStringLiteral("ku_navn"),
         QStringLiteral("ku_adresse1"), QStringLiteral("ku_po_id"), QStringLiteral("po_navn"),
         QStringLiteral("ku_mobil"), QStringLiteral("ku_epost"), QStringLiteral("SMSSendt"),
         QStringLiteral("MailSendt"), QStringLiteral("or_antkolli"), QStringLiteral("or_dato"),
         QStringLiteral("Bb_Navn"), QStringLiteral("Melding")},
        &webOrders};
};
