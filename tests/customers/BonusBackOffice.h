/*
 * Builds a small back office database for tests and answers the procedures that the code under
 * test calls on it. The constructor creates the tables, fills in fixed rows and then provides the
 * routines. On PostgreSQL these are SQL functions, which keep the call log and the prepared
 * answers in tables. On SQLite an automatic extension looks up the object by database file as a
 * connection opens and registers callbacks that use the object's members. One process-wide mutex
 * guards that lookup and the SQLite call log, and the setters and calls() hide the difference
 * between the engines.
 */
#pragma once

#include "frame/db/Connection.h"
#include "frame/Money.h"
#include "SqliteProcedure.h"
#include "support/TestDatabase.h"

#include <functional>
#include <memory>
#include <mutex>
#include <QMap>
#include <QStringList>
#include <sqlite3.h>

// The back office's database, standing in on the engine under test. For the discount card's bonus: the
// balances HentRabattkortBonus gives, and the calls of BrukRabattkortBonus and LagreRabattkortTransaksjon.
// For the customers: the tables kunde, internkunde (the shop's owner customer 900012 of department 12),
// firmakunde, poststed, Rekvisisjon and the owner relation vKundeEier; the procedures KasseKunde (the
// customer search), LumoraPOSKundeOpprett (answers as told) and GetspId (the number series). For the
// discount cards: the table PosRabattkort with Land, and OpprettPosRabattkort (the card, its own discount
// 10 and the one-time discount as told). For the Mifare accounts: the table MifareTransaksjon and its
// number series LEDIGID. For the quotes and labels: ordre and ordrelinje (a quote's numbers from GetspId
// 'OR_ID', 5001 on), vare with va_fritekst1, varegruppe, mvakode, innstillinger, ansatt, profil, valuta
// and the price offers PRISTILBUD, PRISTILBUDLINJE, PRISTILBUDINTERNKUNDE (see goods). Every call is
// recorded with its arguments. On PostgreSQL the routines are functions of the database; on SQLite every
// connection to the file gets them as functions and table-valued modules of its own, also one a worker
// thread opens from the data link.
class BonusBackOffice
{
public:
    // Without routines: a back office that has none of them.
    explicit BonusBackOffice(bool routines = true)
        : routines_(routines)
    {
        db::Connection& c = database_.connection();
        c.execBatch(
            QString::fromLatin1(c.engine() == db::Engine::PostgreSQL ? postgresTables : sqliteTables));
        // The second shop, of department 13, owns price offer 8, so a test can tell whether offers
        // are filtered by shop. It gets no row in kunde.
        c.exec(
            "INSERT INTO internkunde (ik_ku_id, ik_avdelingsnummer, ik_kassepris_pi_id, ik_mvasats) VALUES "
            "(900012, '12', 3, 25), (900013, '13', 3, 25)");
        // The insert fires the trigger kunde_opprettet, so customer 900012 also gets a firmakunde
        // row with a limit of 5000 and an owner relation without an owner.
        c.exec("INSERT INTO kunde (ku_id, ku_navn, ku_bb_id, ku_lb_id, ku_pro_id, ku_la_id, ku_inp_id) "
               "VALUES (900012, 'Butikk 12', '30', 'L1', 4, 'NO', 5)");
        // Read as UTF-8 because of names such as "Vårkampanje"; the other scripts are plain ASCII,
        // for which Latin-1 is enough.
        c.execBatch(QString::fromUtf8(goods));
        // Comes after the tables, since PostgreSQL checks the body of an SQL function when it is
        // created, and KasseKunde reads kunde.
        if (routines_ && c.engine() == db::Engine::PostgreSQL)
            c.execBatch(QString::fromLatin1(postgresRoutines));
        if (routines_ && c.engine() == db::Engine::SQLite) {
            // Held over both steps, so a connection opening in another thread sees the registry
            // either before or after this entry, not halfway through the change.
            std::lock_guard lock(sqliteStandIns());
            // The key is the path as SQLite itself reports it, because sqliteEntryPoint looks it
            // up with the same call. A path spelled another way would not be found.
            sqliteFile_ =
                QString::fromUtf8(sqlite3_db_filename(static_cast<sqlite3*>(c.nativeHandle()), "main"));
            sqliteBackOffices().insert(sqliteFile_, this);
            // A static local, so the entry point is registered once per process however many
            // objects are made. SQLite runs it as a connection opens, so the connection used
            // above, open already, does not get the routines; those opened later do. SQLite asks
            // for a plain void function pointer here and calls it with the real signature, hence
            // the cast.
            static const bool everyConnection =
                sqlite3_auto_extension(reinterpret_cast<void (*)()>(&sqliteEntryPoint)) == SQLITE_OK;
            Q_UNUSED(everyConnection);
        }
    }
    ~BonusBackOffice()
    {
        // Runs before the members are destroyed, so a connection opened from here on finds no
        // object. Connections that are still open hold plain pointers to this object and must not
        // call its routines after this.
        std::lock_guard lock(sqliteStandIns());
        sqliteBackOffices().remove(sqliteFile_);
    }
    // The registry, the call records and the procedures' lambdas hold this object's address, so a
    // copy would point back to the original.
    BonusBackOffice(const BonusBackOffice&) = delete;
    BonusBackOffice& operator=(const BonusBackOffice&) = delete;

    db::Connection& connection() { return database_.connection(); }
    // The data link file Lumora.UDL in the test's folder; returns its full path.
    QString writeDataLinkFile() const { return database_.writeDataLinkFile(QStringLiteral("Lumora.UDL")); }
    QString folder() const { return database_.folder(); }

    // What LumoraPOSKundeOpprett answers from now on.
    void setCreationAnswer(int returnCode, const QString& errorMessage, int customerId)
    {
        if (engine() == db::Engine::PostgreSQL) {
            // Emptied first because the function returns the rows of this table as they stand, and
            // the answer must be a single row.
            database_.connection().exec("DELETE FROM KUNDEOPPRETTSVAR");
            database_.connection().exec("INSERT INTO KUNDEOPPRETTSVAR VALUES (?, ?, ?)",
                                        {returnCode, errorMessage, customerId});
            return;
        }
        std::lock_guard lock(sqliteStandIns());
        // The order is that of the columns in createCustomer_: return code, message, customer
        // number. sqliteCreateCustomer hands the list out unchanged as its row.
        creationAnswer_ = {returnCode, errorMessage, customerId};
    }
    // The one-time discount OpprettPosRabattkort grants from now on.
    void setSignOnDiscount(int percent)
    {
        if (engine() == db::Engine::PostgreSQL) {
            // The function reads this table when it is called, so the change reaches connections
            // already open. On SQLite the callback reads the member in the same way.
            database_.connection().exec("UPDATE RABATTKORTSVAR SET ENGANGSRABATT = ?", {percent});
            return;
        }
        std::lock_guard lock(sqliteStandIns());
        signOnDiscount_ = percent;
    }
    // A back office without LumoraPOSKundeOpprett, for connections opened from now on.
    void dropCreationProcedure()
    {
        if (engine() == db::Engine::PostgreSQL) {
            // PostgreSQL accepts the bare name as long as one function has it.
            database_.connection().exec("DROP FUNCTION LumoraPOSKundeOpprett");
            return;
        }
        std::lock_guard lock(sqliteStandIns());
        // Read when the routines are added to a new connection; one that is already open keeps the
        // procedure.
        creationProcedure_ = false;
    }
    // The next number GetspId gives for "KU_ID_TYPE_1".
    void setNextCustomerNumber(int number)
    {
        if (engine() == db::Engine::PostgreSQL) {
            // The number set here is the very one handed out next, since GetspId returns the value
            // from before its increment.
            database_.connection().exec("UPDATE NUMMERSERIE SET NESTE = ? WHERE ATTRIBUTT = 'KU_ID_TYPE_1'",
                                        {number});
            return;
        }
        std::lock_guard lock(sqliteStandIns());
        nextCustomerNumber_ = number;
    }

    db::Engine engine() const { return database_.engine(); }
    // The balance of a card; without one the procedure gives no row.
    void setBalance(const QString& card, Money balance)
    {
        if (engine() == db::Engine::PostgreSQL)
            database_.connection().exec("INSERT INTO RABATTKORTBONUS (KORT, SALDO) VALUES (?, ?)",
                                        {card, balance.toSqlValue()});
        else
            balances_.insert(card, balance.toPlainString());
    }
    // "BrukRabattkortBonus: card|receipt|internal customer|till|bonus", in the order called.
    QStringList calls()
    {
        // The list is copied under the lock, so the caller can read it while a worker thread adds
        // further calls.
        if (engine() != db::Engine::PostgreSQL) {
            std::lock_guard lock(sqliteStandIns());
            return sqliteCalls_;
        }
        QStringList result;
        // Without the routines the table CALLS was not created either, and the query below would
        // fail.
        if (!routines_)
            return result;
        // ID is a serial, so sorting by it gives the order in which the calls were logged. Name
        // and arguments are joined as in sqliteRecord, so a test can expect the same layout on
        // both engines.
        const db::Rows rows = database_.connection().query("SELECT NAME, ARGS FROM CALLS ORDER BY ID");
        for (int row = 0; row < rows.size(); ++row)
            result.append(rows.value(row, "NAME").toString() + ": " + rows.value(row, "ARGS").toString());
        return result;
    }
    // Opens the back office as the data link of Lumora.UDL would.
    std::function<std::unique_ptr<db::Connection>()> connections()
    {
        // Opens a new connection at each call. The function holds this object's address, so the
        // object must outlive it and the connections it gives.
        return [this]() { return database_.connect(); };
    }

private:
    // The logging functions insert into CALLS first; where they answer, the last statement gives
    // the result, as SQL functions return that one. concat_ws leaves out null arguments, which
    // would shift the fields, so those wrapped in coalesce are logged as 'null'.
    // HentRabattkortBonus and GetspId compare with $1 because their argument is named like the
    // column, and PostgreSQL would then take the column. GetspId updates and returns in one
    // statement: a stored 10001 becomes 10002 and 10001 is given out. The tables stand before the
    // functions that read them.
    static constexpr const char* postgresRoutines = R"(
CREATE TABLE CALLS (ID serial PRIMARY KEY, NAME text, ARGS text);
CREATE TABLE RABATTKORTBONUS (KORT text, SALDO numeric(18,4));
CREATE FUNCTION HentRabattkortBonus(kort text) RETURNS TABLE (BonusSaldo numeric) AS $$
  SELECT SALDO FROM RABATTKORTBONUS WHERE KORT = $1;
$$ LANGUAGE sql;
CREATE FUNCTION BrukRabattkortBonus(kort text, orid int, ikkuid int, kasse text, bonus numeric) RETURNS void AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('BrukRabattkortBonus',
    concat_ws('|', kort, orid, coalesce(ikkuid::text, 'null'), kasse, bonus::text));
$$ LANGUAGE sql;
CREATE FUNCTION LagreRabattkortTransaksjon(kort text, belop numeric) RETURNS void AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('LagreRabattkortTransaksjon', concat_ws('|', kort, belop::text));
$$ LANGUAGE sql;
CREATE FUNCTION KasseKunde(nr int, pattern text) RETURNS TABLE (KU_ID int, KU_NAVN text, ku_status text,
    ku_saldo numeric, ku_preview text, Ku_Telefon text, Ku_Mobil text, Ku_Epost text, Ku_Adresse1 text,
    Ku_Adresse2 text, Ku_Po_Id text, Ku_Po_Navn text, KU_LA_ID text) AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('KasseKunde', concat_ws('|', nr, pattern));
  SELECT k.ku_id, k.ku_navn, CASE WHEN k.ku_sperret = 1 THEN 'SPERRET' ELSE 'OK' END, k.ku_saldo,
    concat_ws(' ', k.ku_adresse1, k.ku_po_id, k.ku_po_navn), k.ku_telefon, k.ku_mobil, k.ku_epost,
    k.ku_adresse1, k.ku_adresse2, k.ku_po_id, k.ku_po_navn, k.ku_la_id
  FROM kunde k WHERE k.ku_navn LIKE pattern OR k.ku_id = nr ORDER BY k.ku_navn;
$$ LANGUAGE sql;
CREATE TABLE KUNDEOPPRETTSVAR (KODE int, MELDING text, KUNDENR int);
INSERT INTO KUNDEOPPRETTSVAR VALUES (0, '', 0);
CREATE FUNCTION LumoraPOSKundeOpprett(DepartmentNo text, Name text, Address1 text, Address2 text,
    PostCode text, City text, Telephone text, Handy text, Email text, Notes text)
RETURNS TABLE (LumoraReturnCode int, ErrorMessage text, CustomerID int) AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('LumoraPOSKundeOpprett', concat_ws('|', coalesce(DepartmentNo, 'null'),
    coalesce(Name, 'null'), coalesce(Address1, 'null'), coalesce(Address2, 'null'), coalesce(PostCode, 'null'),
    coalesce(City, 'null'), coalesce(Telephone, 'null'), coalesce(Handy, 'null'), coalesce(Email, 'null'),
    coalesce(Notes, 'null')));
  SELECT KODE, MELDING, KUNDENR FROM KUNDEOPPRETTSVAR;
$$ LANGUAGE sql;
CREATE TABLE RABATTKORTSVAR (ENGANGSRABATT numeric(18,4));
INSERT INTO RABATTKORTSVAR VALUES (0);
CREATE FUNCTION OpprettPosRabattkort(text, text, int, int, text) RETURNS TABLE (Pos_Ra_Id text,
    Pos_Ra_Navn text, Pos_Ra_GyldigTil timestamp(3), Pos_Ra_Rabatt float, Pos_Ra_Aktiv int,
    Pos_Ra_KunPaaOrdPris int, Engangsrabatt numeric) AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('OpprettPosRabattkort', concat_ws('|', $1, coalesce($2, 'null'), $3,
    coalesce($4::text, 'null'), $5));
  SELECT $1, NULL::text, NULL::timestamp(3), 10::float, 1, 0, ENGANGSRABATT FROM RABATTKORTSVAR;
$$ LANGUAGE sql;
CREATE TABLE NUMMERSERIE (ATTRIBUTT text PRIMARY KEY, NESTE int);
INSERT INTO NUMMERSERIE VALUES ('KU_ID_TYPE_1', 10001), ('OR_ID', 5001);
CREATE FUNCTION GetspId(attributt text) RETURNS int AS $$
  INSERT INTO CALLS (NAME, ARGS) VALUES ('GetspId', attributt);
  UPDATE NUMMERSERIE SET NESTE = NESTE + 1 WHERE ATTRIBUTT = $1 RETURNING NESTE - 1;
$$ LANGUAGE sql;
)";

    // What the quotes and the labels read: the profile 4 in kroner, two employees with no credit-sale
    // employee set, two VAT codes and groups, three products (Kaffe and Paraply with free texts), and the
    // price offers 7 of department 12 and 8 of department 13.
    static constexpr const char* goods = R"(
INSERT INTO valuta VALUES ('NOK', 1);
INSERT INTO profil VALUES (4, 'NOK');
INSERT INTO innstillinger VALUES (NULL);
INSERT INTO ansatt VALUES ('3', 'Per', 1), ('7', 'Kari', 1), ('1', 'Sluttet', 0);
INSERT INTO mvakode VALUES (1, 25), (2, 15);
INSERT INTO varegruppe VALUES (10, 'Kolonial', 2), (20, 'Diverse', 1);
INSERT INTO vare VALUES ('1001', 'Kaffe 500 g', 10, 30, 59.9, 'Mørkbrent'), ('2001', 'Paraply', 20, 80, 199, 'Svart'),
  ('123456789', 'Hylleknekt', 20, 4, 10, NULL);
INSERT INTO pristilbud VALUES (7, 'Vårkampanje'), (8, 'Annen butikk');
INSERT INTO pristilbudlinje VALUES (7, '2001', 149), (7, '1001', 49.5), (8, '1001', 39);
INSERT INTO pristilbudinternkunde VALUES (7, 900012), (8, 900013);
)";

    // The customers' tables; a new customer gets its company row and its owner relation from the back
    // office itself.
    static constexpr const char* postgresTables = R"(
CREATE EXTENSION IF NOT EXISTS citext;
CREATE TABLE internkunde (ik_ku_id int NOT NULL, ik_avdelingsnummer varchar(20) NOT NULL, ik_kassepris_pi_id int,
  ik_mvasats numeric(18,4));
CREATE TABLE kunde (ku_id int PRIMARY KEY, ku_navn citext, ku_sperret int DEFAULT 0, ku_saldo numeric(18,4),
  ku_adresse1 text, ku_adresse2 text, ku_po_id text, ku_po_navn text, ku_telefon text, ku_epost text,
  ku_mobil text, ku_bb_id text, ku_lb_id text, ku_pro_id int, ku_la_id text, ku_inp_id int, ku_pi_id int,
  ku_an_id text, ku_type int, ku_divinfo text, ku_overtilregnskap int, ku_mvaberegnes int,
  ku_renteberegnes int, ku_purres int);
CREATE TABLE firmakunde (fk_ku_id int PRIMARY KEY, fk_kredittgrense numeric(18,4));
CREATE TABLE kunderelasjon (krl_fra_ku_id int PRIMARY KEY, krl_til_ku_id int);
CREATE VIEW vKundeEier AS SELECT krl_fra_ku_id AS Krl_Fra_Ku_Id, krl_til_ku_id AS Krl_Til_Ku_Id FROM kunderelasjon;
CREATE FUNCTION kunde_opprettet() RETURNS trigger AS $$
BEGIN
  INSERT INTO firmakunde VALUES (NEW.ku_id, 5000);
  INSERT INTO kunderelasjon VALUES (NEW.ku_id, NULL);
  RETURN NEW;
END $$ LANGUAGE plpgsql;
CREATE TRIGGER kunde_opprettet AFTER INSERT ON kunde FOR EACH ROW EXECUTE FUNCTION kunde_opprettet();
CREATE TABLE poststed (po_id text, po_la_id text, po_navn text);
CREATE TABLE Land (la_id text PRIMARY KEY);
CREATE TABLE PosRabattkort (Pos_Ra_ID text PRIMARY KEY, Pos_Ra_Navn text, Pos_Ra_Adresse1 text,
  Pos_Ra_Adresse2 text, Pos_Ra_Po_ID text, Pos_Ra_Aktiv int, Pos_Ra_Po_La_Id text, Pos_Ra_Mobil text,
  Pos_Ra_Tlf text, Pos_Ra_GyldigTil timestamp(3), Pos_Ra_Rabatt float, Pos_Ra_KunPaaOrdPris int);
CREATE TABLE Rekvisisjon (Rekv_Id int PRIMARY KEY, Rekv_Ku_Id int, Rekv_Fornavn varchar(50),
  Rekv_Navn varchar(50), Rekv_Legitimasjon varchar(50), Rekv_Mobil varchar(20), Rekv_Epost varchar(50),
  Rekv_GyldigTil timestamp(3), Rekv_MaksAntKjop int, Rekv_AntKjopBrukt int, Rekv_MaksBelop numeric(18,4),
  Rekv_BelopBrukt numeric(18,4), Rekv_Brukernivaa int, Rekv_InsDato timestamp(3), Rekv_InsBruker varchar(20));
CREATE TABLE MifareTransaksjon (Mift_Id int NOT NULL PRIMARY KEY, Mift_Ku_Id int, Mift_Kortnummer varchar(50),
  Mift_Tidspunkt timestamp(3), Mift_Ik_Ku_Id int, Mift_Kassenr varchar(20), Mift_Or_Id int,
  Mift_Belop numeric(18,2), Mift_Status int);
CREATE TABLE LEDIGID (LI_ATTRIBUTT varchar(50) PRIMARY KEY, LI_NESTELEDIGEID int);
CREATE TABLE ordre (or_id int PRIMARY KEY, or_fra_ik_ku_id int, or_pi_id int, or_ku_id int, or_an_id varchar(20),
  or_lb_id varchar(20), or_bb_id varchar(20), or_eier_ik_ku_id int, or_til_ik_ku_id int, or_ordretype int, or_ka_id int,
  or_vu_id varchar(3), or_dato timestamp(3), or_status int, or_fakturanummer int, or_fakturadato timestamp(3),
  or_mvaberegnes int, or_mvasats numeric(18,4), or_porto numeric(18,4), or_vaarref varchar(50), or_deresref varchar(50),
  or_forfallsdato timestamp(3), or_prislapp int, or_rabatt numeric(18,4), or_info varchar(250), or_vu_kurs numeric(18,6),
  or_levdato timestamp(3), or_antkolli int, or_avrunding numeric(18,4), or_antpaller int, or_antplastpaller int,
  or_antplastkasser int, or_overstyrporto int);
CREATE TABLE vare (va_id varchar(20) PRIMARY KEY, va_navn varchar(50), va_vg_id int, va_kostpris numeric(18,4),
  va_pris numeric(18,4), va_fritekst1 varchar(50));
CREATE TABLE varegruppe (vg_id int PRIMARY KEY, vg_navn varchar(50), vg_mva_id int);
CREATE TABLE mvakode (mva_id int PRIMARY KEY, mva_sats numeric(18,4));
CREATE TABLE innstillinger (in_kredittsalg_an_id varchar(20));
CREATE TABLE ansatt (an_id varchar(20) PRIMARY KEY, an_navn varchar(50), an_aktiv int);
CREATE TABLE profil (pro_id int PRIMARY KEY, pro_vu_id varchar(3));
CREATE TABLE valuta (vu_id varchar(3) PRIMARY KEY, vu_kurs numeric(18,6));
CREATE TABLE pristilbud (pr_id int PRIMARY KEY, pr_navn varchar(50));
CREATE TABLE pristilbudlinje (pl_pr_id int, pl_va_id varchar(20), pl_pris numeric(18,4));
CREATE TABLE pristilbudinternkunde (pb_pr_id int, pb_ik_ku_id int);
CREATE TABLE ordrelinje (ol_id serial PRIMARY KEY, ol_or_id int, ol_va_id varchar(20), ol_navn varchar(50),
  ol_bestilt numeric(18,4), ol_levert numeric(18,4), ol_pris numeric(18,4), ol_rabatt numeric(18,4),
  ol_kostpris numeric(18,4), ol_status int, ol_mvaberegnes int, ol_utskrift int, ol_mvasats numeric(18,4));
)";
    // The same tables as for PostgreSQL, so a change in one script belongs in the other too.
    // COLLATE NOCASE takes the place of citext for customer names, and INTEGER PRIMARY KEY numbers
    // ol_id as serial does. SQLite cannot update a view directly, so vKundeEier gets an INSTEAD OF
    // trigger that writes to kunderelasjon; PostgreSQL updates such a simple view by itself.
    static constexpr const char* sqliteTables = R"(
CREATE TABLE internkunde (ik_ku_id int NOT NULL, ik_avdelingsnummer varchar(20) NOT NULL, ik_kassepris_pi_id int,
  ik_mvasats numeric(18,4));
CREATE TABLE kunde (ku_id int PRIMARY KEY, ku_navn text COLLATE NOCASE, ku_sperret int DEFAULT 0,
  ku_saldo numeric(18,4), ku_adresse1 text, ku_adresse2 text, ku_po_id text, ku_po_navn text,
  ku_telefon text, ku_epost text, ku_mobil text, ku_bb_id text, ku_lb_id text, ku_pro_id int, ku_la_id text,
  ku_inp_id int, ku_pi_id int, ku_an_id text, ku_type int, ku_divinfo text, ku_overtilregnskap int,
  ku_mvaberegnes int, ku_renteberegnes int, ku_purres int);
CREATE TABLE firmakunde (fk_ku_id int PRIMARY KEY, fk_kredittgrense numeric(18,4));
CREATE TABLE kunderelasjon (krl_fra_ku_id int PRIMARY KEY, krl_til_ku_id int);
CREATE VIEW vKundeEier AS SELECT krl_fra_ku_id AS Krl_Fra_Ku_Id, krl_til_ku_id AS Krl_Til_Ku_Id FROM kunderelasjon;
CREATE TRIGGER vKundeEier_update INSTEAD OF UPDATE ON vKundeEier BEGIN
  UPDATE kunderelasjon SET krl_til_ku_id = NEW.Krl_Til_Ku_Id WHERE krl_fra_ku_id = OLD.Krl_Fra_Ku_Id;
END;
CREATE TRIGGER kunde_opprettet AFTER INSERT ON kunde BEGIN
  INSERT INTO firmakunde VALUES (NEW.ku_id, 5000);
  INSERT INTO kunderelasjon VALUES (NEW.ku_id, NULL);
END;
CREATE TABLE poststed (po_id text, po_la_id text, po_navn text);
CREATE TABLE Land (la_id text PRIMARY KEY);
CREATE TABLE PosRabattkort (Pos_Ra_ID text PRIMARY KEY, Pos_Ra_Navn text, Pos_Ra_Adresse1 text,
  Pos_Ra_Adresse2 text, Pos_Ra_Po_ID text, Pos_Ra_Aktiv int, Pos_Ra_Po_La_Id text, Pos_Ra_Mobil text,
  Pos_Ra_Tlf text, Pos_Ra_GyldigTil timestamp(3), Pos_Ra_Rabatt float, Pos_Ra_KunPaaOrdPris int);
CREATE TABLE Rekvisisjon (Rekv_Id INTEGER PRIMARY KEY, Rekv_Ku_Id int, Rekv_Fornavn varchar(50),
  Rekv_Navn varchar(50), Rekv_Legitimasjon varchar(50), Rekv_Mobil varchar(20), Rekv_Epost varchar(50),
  Rekv_GyldigTil timestamp(3), Rekv_MaksAntKjop int, Rekv_AntKjopBrukt int, Rekv_MaksBelop numeric(18,4),
  Rekv_BelopBrukt numeric(18,4), Rekv_Brukernivaa int, Rekv_InsDato timestamp(3), Rekv_InsBruker varchar(20));
CREATE TABLE MifareTransaksjon (Mift_Id int NOT NULL PRIMARY KEY, Mift_Ku_Id int, Mift_Kortnummer varchar(50),
  Mift_Tidspunkt timestamp(3), Mift_Ik_Ku_Id int, Mift_Kassenr varchar(20), Mift_Or_Id int,
  Mift_Belop numeric(18,2), Mift_Status int);
CREATE TABLE LEDIGID (LI_ATTRIBUTT varchar(50) PRIMARY KEY, LI_NESTELEDIGEID int);
CREATE TABLE ordre (or_id int PRIMARY KEY, or_fra_ik_ku_id int, or_pi_id int, or_ku_id int, or_an_id varchar(20),
  or_lb_id varchar(20), or_bb_id varchar(20), or_eier_ik_ku_id int, or_til_ik_ku_id int, or_ordretype int, or_ka_id int,
  or_vu_id varchar(3), or_dato timestamp(3), or_status int, or_fakturanummer int, or_fakturadato timestamp(3),
  or_mvaberegnes int, or_mvasats numeric(18,4), or_porto numeric(18,4), or_vaarref varchar(50), or_deresref varchar(50),
  or_forfallsdato timestamp(3), or_prislapp int, or_rabatt numeric(18,4), or_info varchar(250), or_vu_kurs numeric(18,6),
  or_levdato timestamp(3), or_antkolli int, or_avrunding numeric(18,4), or_antpaller int, or_antplastpaller int,
  or_antplastkasser int, or_overstyrporto int);
CREATE TABLE vare (va_id varchar(20) PRIMARY KEY, va_navn varchar(50), va_vg_id int, va_kostpris numeric(18,4),
  va_pris numeric(18,4), va_fritekst1 varchar(50));
CREATE TABLE varegruppe (vg_id int PRIMARY KEY, vg_navn varchar(50), vg_mva_id int);
CREATE TABLE mvakode (mva_id int PRIMARY KEY, mva_sats numeric(18,4));
CREATE TABLE innstillinger (in_kredittsalg_an_id varchar(20));
CREATE TABLE ansatt (an_id varchar(20) PRIMARY KEY, an_navn varchar(50), an_aktiv int);
CREATE TABLE profil (pro_id int PRIMARY KEY, pro_vu_id varchar(3));
CREATE TABLE valuta (vu_id varchar(3) PRIMARY KEY, vu_kurs numeric(18,6));
CREATE TABLE pristilbud (pr_id int PRIMARY KEY, pr_navn varchar(50));
CREATE TABLE pristilbudlinje (pl_pr_id int, pl_va_id varchar(20), pl_pris numeric(18,4));
CREATE TABLE pristilbudinternkunde (pb_pr_id int, pb_ik_ku_id int);
CREATE TABLE ordrelinje (ol_id INTEGER PRIMARY KEY, ol_or_id int, ol_va_id varchar(20), ol_navn varchar(50),
  ol_bestilt numeric(18,4), ol_levert numeric(18,4), ol_pris numeric(18,4), ol_rabatt numeric(18,4),
  ol_kostpris numeric(18,4), ol_status int, ol_mvaberegnes int, ol_utskrift int, ol_mvasats numeric(18,4));
)";

    // User data for sqliteRecord. SQLite does not tell a callback which SQL name it was called by,
    // so the name travels with the object, and one callback can serve two procedures.
    struct SqliteCall
    {
        BonusBackOffice* backOffice;
        const char* name;
    };

    // Writes NULL as "null", matching the coalesce in the PostgreSQL functions. The type is
    // checked first because sqlite3_value_text gives a null pointer for NULL; numbers come out as
    // their text, 12 as "12".
    static QString sqliteText(sqlite3_value* value)
    {
        if (sqlite3_value_type(value) == SQLITE_NULL)
            return QStringLiteral("null");
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
    }
    static void sqliteBalance(sqlite3_context* context, int, sqlite3_value** values)
    {
        const auto* self = static_cast<BonusBackOffice*>(sqlite3_user_data(context));
        const auto found = self->balances_.constFind(sqliteText(values[0]));
        if (found == self->balances_.constEnd()) {
            // A scalar function has to give a value, so a card without a balance answers NULL
            // here, where the PostgreSQL function gives no row.
            sqlite3_result_null(context);
            return;
        }
        const QByteArray text = found->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, as the byte array is gone when this
        // function returns.
        sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    // Logs the call and answers NULL, as these procedures return nothing. Arguments K1, 7, NULL, 3
    // and 12.5 through used_ give "BrukRabattkortBonus: K1|7|null|3|12.5".
    static void sqliteRecord(sqlite3_context* context, int count, sqlite3_value** values)
    {
        const auto* call = static_cast<SqliteCall*>(sqlite3_user_data(context));
        QStringList args;
        for (int i = 0; i < count; ++i)
            args.append(sqliteText(values[i]));
        // Taken after the arguments have been turned into text, so the lock covers just the shared
        // list.
        std::lock_guard lock(sqliteStandIns());
        call->backOffice->sqliteCalls_.append(QString::fromLatin1(call->name) + ": " + args.join('|'));
        sqlite3_result_null(context);
    }
    static void sqliteNextNumber(sqlite3_context* context, int, sqlite3_value** values)
    {
        auto* self = static_cast<BonusBackOffice*>(sqlite3_user_data(context));
        std::lock_guard lock(sqliteStandIns());
        const QString series = sqliteText(values[0]);
        self->sqliteCalls_.append(QStringLiteral("GetspId: ") + series);
        // The number is given out and then raised: the first call for OR_ID gives 5001, the next
        // 5002. Names other than OR_ID draw from the customer numbers. The lock above keeps two
        // threads from getting the same number.
        sqlite3_result_int(context, series == QStringLiteral("OR_ID") ? self->nextOrderNumber_++
                                                                      : self->nextCustomerNumber_++);
    }
    QList<QVariantList> sqliteKasseKunde(sqlite3* handle, const QVariantList& args)
    {
        {
            // The block ends the lock before the query runs, so other threads need not wait for
            // the search.
            std::lock_guard lock(sqliteStandIns());
            sqliteCalls_.append(
                QStringLiteral("KasseKunde: %1|%2").arg(args.value(0).toString(), args.value(1).toString()));
        }
        sqlite3_stmt* statement = nullptr;
        // The columns are matched by position with the names listed in kasseKunde_, thirteen in
        // both, so change them together. In SQLite joining text with NULL gives NULL, hence the
        // coalesce in the preview; trim then removes the space left by a missing street or town.
        // No street, 0150 and Oslo gives "0150 Oslo".
        sqlite3_prepare_v2(
            handle,
            "SELECT ku_id, ku_navn, CASE WHEN ku_sperret = 1 THEN 'SPERRET' ELSE 'OK' END, ku_saldo, "
            "trim(coalesce(ku_adresse1, '') || ' ' || coalesce(ku_po_id, '') || ' ' || "
            "coalesce(ku_po_navn, '')), ku_telefon, ku_mobil, ku_epost, ku_adresse1, ku_adresse2, ku_po_id, "
            "ku_po_navn, ku_la_id FROM kunde "
            "WHERE ku_navn LIKE ?1 OR ku_id = ?2 ORDER BY ku_navn",
            -1, &statement, nullptr);
        // The arguments come as number and pattern, but the statement has the pattern as ?1 and
        // the number as ?2, so they are bound crosswise.
        const QByteArray pattern = args.value(1).toString().toUtf8();
        sqlite3_bind_text(statement, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(statement, 2, args.value(0).toLongLong());
        QList<QVariantList> rows;
        // Anything but a row ends the loop, an error as well as the normal end. If the statement
        // could not be prepared it is null, and the result is an empty list.
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                row.append(SqliteProcedure::valueOf(sqlite3_column_value(statement, c)));
            rows.append(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }
    // Logs the five arguments and answers one row in the column order of createCard_: the card
    // number as given, two nulls, the discount 10, then 1, 0 and the one-time discount. It matches
    // the SELECT in the PostgreSQL function and, like it, stores no card in PosRabattkort.
    QList<QVariantList> sqliteCreateCard(const QVariantList& args)
    {
        QStringList texts;
        for (const QVariant& value : args)
            texts.append(value.isNull() ? QStringLiteral("null") : value.toString());
        // Covers the read of the one-time discount as well as the log, since setSignOnDiscount may
        // run in another thread.
        std::lock_guard lock(sqliteStandIns());
        sqliteCalls_.append(QStringLiteral("OpprettPosRabattkort: ") + texts.join('|'));
        return {{args.value(0), QVariant(), QVariant(), 10.0, 1, 0, signOnDiscount_}};
    }
    // Logs the arguments and returns the prepared answer whatever they were. No row is added to
    // kunde, so a test that needs the customer there has to insert it.
    QList<QVariantList> sqliteCreateCustomer(const QVariantList& args)
    {
        QStringList texts;
        for (const QVariant& value : args)
            texts.append(value.isNull() ? QStringLiteral("null") : value.toString());
        std::lock_guard lock(sqliteStandIns());
        sqliteCalls_.append(QStringLiteral("LumoraPOSKundeOpprett: ") + texts.join('|'));
        return {creationAnswer_};
    }
    // A function-local static is created on first use, even if several threads arrive at once, and
    // is shared by the whole process although this is a header. The mutex is not recursive: a
    // thread holding it must not open an SQLite connection, because sqliteEntryPoint would wait
    // for the same lock forever.
    static std::mutex& sqliteStandIns()
    {
        static std::mutex guard;
        return guard;
    }
    // Maps the path of a main database file to the object standing in for it. The pointers are not
    // owned; the constructor adds them and the destructor removes them. Hold the lock of
    // sqliteStandIns() while using the map.
    static QMap<QString, BonusBackOffice*>& sqliteBackOffices()
    {
        static QMap<QString, BonusBackOffice*> byFile;
        return byFile;
    }
    // Every SQLite connection the process opens: the file's stand-in, if any, adds its routines.
    static int sqliteEntryPoint(sqlite3* handle, char**, const sqlite3_api_routines*)
    {
        const char* file = sqlite3_db_filename(handle, "main");
        BonusBackOffice* self = nullptr;
        {
            // The lock covers the lookup alone, since addSqliteRoutines takes it again.
            std::lock_guard lock(sqliteStandIns());
            // SQLite may have no file name for a connection, and the null pointer is then looked
            // up as empty text.
            self = sqliteBackOffices().value(QString::fromUtf8(file ? file : ""));
        }
        if (self)
            self->addSqliteRoutines(handle);
        // Returned for unknown files too, as an error from an automatic extension would make the
        // opening of the connection fail.
        return SQLITE_OK;
    }
    // Gives one connection its routines. SQLite keeps functions per connection, so this has to run
    // for each one opened on the file.
    void addSqliteRoutines(sqlite3* handle)
    {
        kasseKunde_.registerOn(handle);
        createCard_.registerOn(handle);
        // The flag is copied under the lock and used after it, so registering happens without the
        // mutex held.
        bool creation = false;
        {
            std::lock_guard lock(sqliteStandIns());
            creation = creationProcedure_;
        }
        // Left out, the procedure is unknown to the connection and a call to it fails, as it does
        // on PostgreSQL once the function is dropped.
        if (creation)
            createCustomer_.registerOn(handle);
        // The object is passed as user data without a destructor callback, so SQLite does not own
        // it. The numbers 1, 1, 5 and 2 are the argument counts; SQLite rejects a call with
        // another count.
        sqlite3_create_function_v2(handle, "GetspId", 1, SQLITE_UTF8, this, &sqliteNextNumber, nullptr,
                                   nullptr, nullptr);
        sqlite3_create_function_v2(handle, "HentRabattkortBonus", 1, SQLITE_UTF8, this, &sqliteBalance,
                                   nullptr, nullptr, nullptr);
        // used_ and earned_ are members and not locals, because SQLite keeps their addresses for
        // as long as the connection has the function.
        sqlite3_create_function_v2(handle, "BrukRabattkortBonus", 5, SQLITE_UTF8, &used_, &sqliteRecord,
                                   nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(handle, "LagreRabattkortTransaksjon", 2, SQLITE_UTF8, &earned_,
                                   &sqliteRecord, nullptr, nullptr, nullptr);
    }

    bool routines_;
    TestDatabase database_;
    // The key in sqliteBackOffices(), kept so that the destructor removes the same entry; set on
    // SQLite with routines.
    QString sqliteFile_;
    // Code 0, no message and customer 0 until told otherwise, like the row first put into
    // KUNDEOPPRETTSVAR.
    QVariantList creationAnswer_{0, QString(), 0};
    // Both series start where NUMMERSERIE does on PostgreSQL; keep the two places equal, or a test
    // sees different numbers on the two engines.
    int nextCustomerNumber_ = 10001;
    int nextOrderNumber_ = 5001;
    // No one-time discount until setSignOnDiscount, like the 0 in RABATTKORTSVAR.
    int signOnDiscount_ = 0;
    bool creationProcedure_ = true;
    // Takes two arguments, the customer number and the name pattern. The names are the result
    // columns, in the order in which sqliteKasseKunde selects them.
    SqliteProcedure kasseKunde_{
        QStringLiteral("KasseKunde"),
        2,
        {QStringLiteral("KU_ID"), QStringLiteral("KU_NAVN"), QStringLiteral("ku_status"),
         QStringLiteral("ku_saldo"), QStringLiteral("ku_preview"), QStringLiteral("Ku_Telefon"),
         QStringLiteral("Ku_Mobil"), QStringLiteral("Ku_Epost"), QStringLiteral("Ku_Adresse1"),
         QStringLiteral("Ku_Adresse2"), QStringLiteral("Ku_Po_Id"), QStringLiteral("Ku_Po_Navn"),
         QStringLiteral("KU_LA_ID")},
        [this](sqlite3* handle, const QVariantList& args) { return sqliteKasseKunde(handle, args); }};
    // Takes five arguments. sqliteCreateCard must fill the seven columns in this order.
    SqliteProcedure createCard_{
        QStringLiteral("OpprettPosRabattkort"),
        5,
        {QStringLiteral("Pos_Ra_Id"), QStringLiteral("Pos_Ra_Navn"), QStringLiteral("Pos_Ra_GyldigTil"),
         QStringLiteral("Pos_Ra_Rabatt"), QStringLiteral("Pos_Ra_Aktiv"),
         QStringLiteral("Pos_Ra_KunPaaOrdPris"), QStringLiteral("Engangsrabatt")},
        [this](sqlite3*, const QVariantList& args) { return sqliteCreateCard(args); }};
    // Takes ten arguments, as the PostgreSQL function does, and gives the three values of
    // creationAnswer_.
    SqliteProcedure createCustomer_{
        QStringLiteral("LumoraPOSKundeOpprett"),
        10,
        {QStringLiteral("LumoraReturnCode"), QStringLiteral("ErrorMessage"), QStringLiteral("CustomerID")},
        [this](sqlite3*, const QVariantList& args) { return sqliteCreateCustomer(args); }};
    // Card number to balance, as plain decimal text.
    QMap<QString, QString> balances_;
    QStringList sqliteCalls_;
    SqliteCall used_{this, "BrukRabattkortBonus"};
    SqliteCall earned_{this, "LagreRabattkortTransaksjon"};
};
