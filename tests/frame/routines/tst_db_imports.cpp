/*
 * Fills staging tables with small sets of rows, runs an import and compares the live tables, read
 * back as text, with the expected lines. Most tests have a _data method that adds the run paths,
 * so QtTest runs them through MasterDataImport and, on PostgreSQL, again through the database
 * function of the same name; both must leave the same rows. One database serves the whole class,
 * and init empties the staging and live tables before each run, so a test builds up what it needs
 * itself. A test that changes other tables has to put them back.
 */
#include "frame/Exception.h"
#include "frame/routines/MasterDataImport.h"
#include "support/main/TestMain.h"
#include "support/UpgradedDatabase.h"

#include <QDateTime>
#include <QStringList>
#include <QTest>
#include <QVariant>

using namespace routines;

namespace {

// Each row as "value|value|...", NULL as "NULL", in the query's order.
QStringList lines(db::Connection& connection, const QString& sql)
{
    const db::Rows rows = connection.query(sql);
    QStringList result;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList values;
        for (int c = 0; c < rows.columns().size(); ++c) {
            const QVariant value = rows.value(r, c);
            // NULL is tested first because a null QVariant would turn into an empty string and
            // look like stored empty text. Trimming removes the padding of fixed-width columns, so
            // 'A1  ' reads as A1; a comparison through this helper therefore says nothing about
            // spaces at the ends.
            values.append(value.isNull() ? QStringLiteral("NULL") : value.toString().trimmed());
        }
        result.append(values.join(QLatin1Char('|')));
    }
    return result;
}

} // namespace

class TestImports : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that the database is made in initTestCase and not with the test object.
    // The helpers below dereference it unchecked and may be called only between initTestCase and
    // cleanupTestCase.
    std::unique_ptr<UpgradedDatabase> database_;

    db::Connection& connection() { return database_->connection(); }
    void exec(const QString& sql, const QVariantList& params = {}) { connection().exec(sql, params); }
    // The :: is needed: inside the class, the member's name hides the free function.
    QStringList lines(const QString& sql) { return ::lines(connection(), sql); }

    // The import as the program runs it, or as the back office calls the database's function.
    void runImport(const QString& procedure)
    {
        // Reads the column that addPaths adds, so a test that calls this must have a _data method
        // calling addPaths. Tests without one call MasterDataImport directly.
        QFETCH(bool, databaseFunction);
        if (databaseFunction)
            connection().query(QStringLiteral("SELECT %1()").arg(procedure));
        else
            MasterDataImport(connection()).run(procedure);
    }

    void addPaths()
    {
        QTest::addColumn<bool>("databaseFunction");
        QTest::newRow("program") << false;
        // Only PostgreSQL gets the second run; with another engine each test runs once, through
        // the program.
        if (connection().engine() == db::Engine::PostgreSQL)
            QTest::newRow("database function") << true;
    }

    // Adds bare products for the staging rows to refer to: P1 gets the name 'Vare P1', and the
    // columns not named here are left to the table.
    void addProducts(const QStringList& ids)
    {
        for (const QString& id : ids)
            exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES (?, ?)"),
                 {id, QStringLiteral("Vare ") + id});
    }

private Q_SLOTS:
    void initTestCase() { database_ = std::make_unique<UpgradedDatabase>(); }
    // Closes the database while the test run is still going, rather than when the test object is
    // destroyed.
    void cleanupTestCase() { database_.reset(); }

    // Runs before each data row, so the database function starts from the same tables as the
    // program did. The order matters where rows refer to each other: coupons and offer lines go
    // before offers, and card customers before discount cards.
    void init()
    {
        database_->empty({"RABATTKORTIMPORT2",
                          "VAREALIASIMPORT2",
                          "VAREIMPORT2",
                          "PRODUKTIMPORT2",
                          "LEVERANDORIMPORT2",
                          "ANSATTIMPORT2",
                          "TIMEPROFILIMPORT2",
                          "VAREGRPIMPORT2",
                          "DELVAREIMPORT2",
                          "PRISTILBUD_IMPORT2",
                          "PRISTILBUDLINJE_IMPORT2",
                          "PRISTILBUD_PRIS_IMPORT2",
                          "GAVEKORT_IMPORT2",
                          "TILGODELAPP_IMPORT2",
                          "KUPONG",
                          "PRISTILBUDLINJE",
                          "PRISTILBUD",
                          "DELVARE",
                          "VAREALIAS",
                          "RABATTKORTKUNDE",
                          "RABATTKORT",
                          "GAVEKORT",
                          "TILGODELAPP",
                          "ADGANGSKORT"});
        // Products go after the offer lines, components and aliases that name them, and before the
        // groups and suppliers they name themselves.
        exec(QStringLiteral("DELETE FROM VARE"));
        exec(QStringLiteral("DELETE FROM VAREGRP"));
        exec(QStringLiteral("DELETE FROM LEVERANDOR"));
        // Customer 1 and the employee '<POS>' are left in place, as no test here adds them again.
        // Access cards, which name employees, are already gone.
        exec(QStringLiteral("DELETE FROM KUNDE WHERE KU_ID <> 1"));
        exec(QStringLiteral("DELETE FROM ANSATT WHERE AN_ID <> '<POS>'"));
    }

    void everyImportRunsOnEmptyStagingTables_data() { addPaths(); }
    void everyImportRunsOnEmptyStagingTables()
    {
        // Goes through the program's own list, so a newly listed import is covered at once and, on
        // PostgreSQL, must also exist as a database function. With nothing staged, no product may
        // appear.
        for (const QString& procedure : MasterDataImport::procedures())
            runImport(procedure);
        QCOMPARE(lines(QStringLiteral("SELECT COUNT(*) FROM VARE")), QStringList{"0"});
    }

    void unknownImportIsRefused()
    {
        // Calls run directly, since the refusal of unknown names is the program's own and has no
        // counterpart to compare in the database.
        QVERIFY_THROWS_EXCEPTION(Exception, MasterDataImport(connection()).run(QStringLiteral("apos_Drop")));
    }

    void productGroups_data() { addPaths(); }
    void productGroups()
    {
        // The group starts with a VGR_SAFT_CO_ID, which the staging row has no value for. The
        // update must leave it alone, so A1 keeps 04001 while the new B2 gets NULL.
        exec(QStringLiteral(
            "INSERT INTO VAREGRP (VGR_ID, VGR_NAVN, VGR_SAFT_CO_ID) VALUES ('A1', 'Gammel', '04001')"));
        // Without a column list the values go by position: id, name, main group, root group. 'A1
        // ' must find the stored A1 despite its spaces, and A1 keeps main group A although no such
        // group exists.
        exec(QStringLiteral(
            "INSERT INTO VAREGRPIMPORT2 VALUES ('A1  ', 'Klær', 'A', 'R'), ('B2', 'Sko', 'A1', 'R')"));
        runImport(QStringLiteral("apos_VareGrpImport"));
        QCOMPARE(
            lines(QStringLiteral("SELECT VGR_ID, VGR_NAVN, VGR_HOVED_VGR_ID, VGR_ROOT_VGR_ID, VGR_SAFT_CO_ID "
                                 "FROM VAREGRP ORDER BY VGR_ID")),
            QStringList({"A1|Klær|A|R|04001", "B2|Sko|A1|R|NULL"}));
    }

    void suppliers_data() { addPaths(); }
    void suppliers()
    {
        // Supplier 1 is there to be updated and supplier 2 is missing, so one run covers both
        // ways. The missing details of supplier 2 must arrive as NULL and not as empty text.
        exec(QStringLiteral("INSERT INTO LEVERANDOR (LE_ID, LE_NAVN) VALUES (1, 'Gammel')"));
        exec(QStringLiteral(
            "INSERT INTO LEVERANDORIMPORT2 (LEI_ID, LEI_NAVN, LEI_ADRESSE, LEI_PO_ID, LEI_PO_NAVN, "
            "LEI_PO_LAND, LEI_TELEFON, LEI_TELEFAX, LEI_EPOST, LEI_SLETTET) VALUES "
            "(1, 'Ny AS', 'Gate 1', '0150', 'OSLO', 'Norge', '1', '2', 'a@b.no', 0), "
            "(2, 'Annen AS', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0)"));
        runImport(QStringLiteral("apos_LeverandorImport"));
        QCOMPARE(lines(QStringLiteral(
                     "SELECT LE_ID, LE_NAVN, LE_ADRESSE, LE_POSTNR, LE_POSTSTED, LE_LAND, LE_TELEFON, "
                     "LE_TELEFAX, LE_EPOST FROM LEVERANDOR ORDER BY LE_ID")),
                 QStringList({"1|Ny AS|Gate 1|0150|OSLO|Norge|1|2|a@b.no",
                              "2|Annen AS|NULL|NULL|NULL|NULL|NULL|NULL|NULL"}));
    }

    void products_data() { addPaths(); }
    void products()
    {
        exec(QStringLiteral("INSERT INTO VAREGRP (VGR_ID) VALUES ('G1')"));
        exec(QStringLiteral("INSERT INTO LEVERANDOR (LE_ID, LE_NAVN) VALUES (7, 'Lev')"));
        // P1 has a VA_NUMMERTYPE, which isn't staged, so EAN must survive the update.
        exec(QStringLiteral(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_NUMMERTYPE) VALUES ('P1', 'Gammel', 10, 'EAN')"));
        // 'p1' must match P1 whatever its case, and the stored spelling stays. P2 names group ZZ
        // and supplier 99, which don't exist: it's still added, with NULL for both.
        exec(QStringLiteral(
            "INSERT INTO VAREIMPORT2 (VAI_ID, VAI_NAVN, VAI_PRIS, VAI_UTGAATT, VAI_VAREGRUPPE, VAI_MVASATS, "
            "VAI_VEILPRIS, VAI_VGR_ID, VAI_MAAVEIES, VAI_LE_ID, VAI_BEHANDLINGSREGEL, VAI_UTSKRIFTSREGEL, "
            "VAI_P_NAVN) VALUES "
            "('p1', 'Ny genser      ', 199.5, 0, 'Klær', 25, 249, 'G1', 0, 7, 1, 2, 'Genser'), "
            "('P2   ', 'Sko', 500, 1, 'Sko', 15, 0, 'ZZ', 1, 99, 0, 0, NULL)"));
        runImport(QStringLiteral("apos_VareImport"));
        QCOMPARE(lines(QStringLiteral(
                     "SELECT VA_ID, VA_NAVN, VA_PRIS, VA_UTGAATT, VA_MVASATS, VA_VEILPRIS, VA_VGR_ID, "
                     "VA_MAAVEIES, VA_LE_ID, VA_BEHANDLINGSREGEL, VA_UTSKRIFTSREGEL, VA_P_NAVN, "
                     "VA_NUMMERTYPE FROM VARE ORDER BY VA_ID")),
                 QStringList({"P1|Ny genser|199.5|0|25|249|G1|0|7|1|2|Genser|EAN",
                              "P2|Sko|500|1|15|0|NULL|1|NULL|0|0|NULL|NULL"}));
        // The import changes the price of P1 from 10 to 199.5, yet this must leave no row in
        // VARE_HISTORIKK.
        QCOMPARE(lines(QStringLiteral("SELECT COUNT(*) FROM VARE_HISTORIKK")), QStringList{"0"});
    }

    void productTexts_data() { addPaths(); }
    void productTexts()
    {
        addProducts({"P1", "P2", "P3"});
        // These rows serve as the link from a text to its products: PRODUKTIMPORT2 has ART1, and
        // VAI_P_ID says that P1, P2 and P9 belong to it. The text import therefore needs
        // VAREIMPORT2 still filled when it runs.
        exec(QStringLiteral(
            "INSERT INTO VAREIMPORT2 (VAI_ID, VAI_NAVN, VAI_PRIS, VAI_UTGAATT, VAI_VAREGRUPPE, "
            "VAI_MVASATS, VAI_VEILPRIS, VAI_MAAVEIES, VAI_BEHANDLINGSREGEL, VAI_UTSKRIFTSREGEL, VAI_P_ID) "
            "VALUES ('P1', 'a', 1, 0, 'g', 25, 0, 0, 0, 0, 'ART1'), "
            "('P2', 'b', 1, 0, 'g', 25, 0, 0, 0, 0, 'ART1'), "
            "('P3', 'c', 1, 0, 'g', 25, 0, 0, 0, 0, 'ART2'), "
            "('P9', 'd', 1, 0, 'g', 25, 0, 0, 0, 0, 'ART1')"));
        exec(QStringLiteral("INSERT INTO PRODUKTIMPORT2 VALUES ('ART1', 'Til kunden', 'Til butikken', 2)"));
        runImport(QStringLiteral("apos_ProduktImport"));
        // One text reaches both P1 and P2. P3 belongs to ART2, which has no staged text, and stays
        // NULL; P9 isn't a product yet and isn't added by this import.
        QCOMPARE(lines(QStringLiteral(
                     "SELECT VA_ID, VA_INFOEKSTERN, VA_INFOINTERN, VA_INFOREGEL FROM VARE ORDER BY VA_ID")),
                 QStringList(
                     {"P1|Til kunden|Til butikken|2", "P2|Til kunden|Til butikken|2", "P3|NULL|NULL|NULL"}));
    }

    void productAliases_data() { addPaths(); }
    void productAliases()
    {
        addProducts({"P1"});
        exec(QStringLiteral(
            "INSERT INTO VAREALIAS VALUES ('P1', 'A', 'EAN'), ('P1', 'B', 'EAN'), ('P1', 'C', 'X')"));
        // The last value is the delete flag, and NULL counts as 0. A is deleted, B changes from
        // EAN to LEV, D is added under P1 despite the lower case, and the alias of the unknown
        // product is skipped. C stays as X, because a deletion must match the type too and Y
        // doesn't.
        exec(QStringLiteral(
            "INSERT INTO VAREALIASIMPORT2 VALUES ('P1', 'A', 'EAN', 1), ('P1', 'B', 'LEV', 0), "
            "('p1', 'D', 'EAN', NULL), ('UKJENT', 'E', 'EAN', 0), ('P1', 'C', 'Y', 1)"));
        runImport(QStringLiteral("apos_VareAliasImport"));
        QCOMPARE(lines(QStringLiteral("SELECT VR_VA_ID, VR_ID, VR_NAVN FROM VAREALIAS ORDER BY VR_ID")),
                 QStringList({"P1|B|LEV", "P1|C|X", "P1|D|EAN"}));
    }

    void componentsAreUpdatedAddedAndDeleted_data() { addPaths(); }
    void componentsAreUpdatedAddedAndDeleted()
    {
        addProducts({"H1", "D1", "D2", "D3"});
        exec(QStringLiteral("INSERT INTO DELVARE VALUES ('H1', 'D1', 1, 10, 0), ('H1', 'D2', 1, 20, 0)"));
        // The last value is again the delete flag. D1 takes the new quantity 2, price 15 and rule
        // 1, D2 is deleted, D3 is added with its NULL flag taken as 0, and the row with an unknown
        // component is skipped.
        exec(QStringLiteral(
            "INSERT INTO DELVAREIMPORT2 VALUES ('H1', 'D1', 2, 15, 1, 0), ('H1', 'D2', 1, 20, 0, 1), "
            "('H1', 'D3', 3, 5, 0, NULL), ('H1', 'UKJENT', 1, 1, 0, 0)"));
        runImport(QStringLiteral("apos_DelvareImport"));
        QCOMPARE(lines(QStringLiteral(
                     "SELECT DV_HOVED_VA_ID, DV_DELVARE_VA_ID, DV_ANTALL, DV_PRIS, DV_UTSKRIFTSREGEL "
                     "FROM DELVARE ORDER BY DV_DELVARE_VA_ID")),
                 QStringList({"H1|D1|2|15|1", "H1|D3|3|5|0"}));
    }

    void starClearsAllComponentsFirst_data() { addPaths(); }
    void starClearsAllComponentsFirst()
    {
        addProducts({"H1", "H2", "D1", "D2"});
        exec(QStringLiteral("INSERT INTO DELVARE VALUES ('H1', 'D1', 1, 10, 0), ('H2', 'D2', 1, 20, 0)"));
        // The '*' row is an order to clear, not a component. It removes the rows of H1 too, though
        // H1 isn't staged, and must take effect before the other rows are added, or H2 with D1
        // would be lost as well.
        exec(QStringLiteral("INSERT INTO DELVAREIMPORT2 VALUES ('*', '*', NULL, NULL, NULL, 0), "
                            "('H2', 'D1', 4, 40, 0, 0)"));
        runImport(QStringLiteral("apos_DelvareImport"));
        // No ORDER BY is needed, as a single row is expected.
        QCOMPARE(lines(QStringLiteral("SELECT DV_HOVED_VA_ID, DV_DELVARE_VA_ID, DV_ANTALL FROM DELVARE")),
                 QStringList({"H2|D1|4"}));
    }
    void priceOffers_data() { addPaths(); }
    void priceOffers()
    {
        addProducts({"P1", "P2", "P3"});
        // The two values fill one pair of date placeholders. Adding the list to itself repeats the
        // pair, so the four staged offers below get their eight values.
        const QVariantList period = {QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                     QDateTime(QDate(2026, 3, 31), QTime(0, 0))};
        for (int offer = 1; offer <= 3; ++offer) {
            exec(QStringLiteral(
                     "INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE) VALUES (%1, ?, ?, 0)")
                     .arg(offer),
                 period);
            // arg replaces both places where %1 stands, so each offer starts with P1 at 10 and P2
            // at 20.
            exec(QStringLiteral("INSERT INTO PRISTILBUDLINJE VALUES ('P1', %1, 10), ('P2', %1, 20)")
                     .arg(offer));
        }
        exec(QStringLiteral(
            "INSERT INTO KUPONG (KUP_ID, KUP_PR_ID, KUP_AKTIVERT, KUP_OPPR_ANTALL, KUP_BRUKT_ANTALL) "
            "VALUES ('K2', 2, 1, 1, 0)"));
        // Offer 1 is renewed with other lines, 2 is no longer valid here (its coupon keeps the row), 4 is
        // new; offer 3 is not staged and keeps its lines, one with a new price.
        exec(QStringLiteral("INSERT INTO PRISTILBUD_IMPORT2 VALUES (1, ?, ?, 1, 2, 5, 1, 0), (2, ?, ?, 0, "
                            "NULL, NULL, 0, 0), "
                            "(4, ?, ?, 0, 4, NULL, NULL, NULL), (5, ?, ?, 0, NULL, NULL, 1, 1)"),
             period + period + period + period);
        // Offer 1 swaps its lines: P3 is added, P2 goes from 20 to 25 and P1 is deleted by its
        // flag. The rows for the unknown product, for the unknown offer 99 and for offer 5, which
        // is staged as deleted, must be skipped without stopping the import.
        exec(QStringLiteral(
            "INSERT INTO PRISTILBUDLINJE_IMPORT2 VALUES ('P3', 1, 30, 0), ('P2', 1, 25, NULL), "
            "('P1', 1, 9, 1), ('P1', 4, 8, 0), ('UKJENT', 4, 1, 0), ('P2', 3, 22, 0), ('P1', 5, 1, 0), "
            "('P1', 99, 1, 0)"));
        runImport(QStringLiteral("apos_PristilbudImport"));
        // Offer 4 is added although its last three values are NULL, so NULL there means neither
        // invalid nor deleted. Offer 5 never appears.
        QCOMPARE(lines(QStringLiteral(
                     "SELECT PR_ID, PR_TYPE, PR_BEREGNINGSMETODE FROM PRISTILBUD ORDER BY PR_ID")),
                 QStringList({"1|1|2", "2|0|NULL", "3|0|NULL", "4|0|4"}));
        // Offer 2 has kept its row but lost both lines, so it no longer gives a price. Offer 3
        // keeps P1 at 10 and takes 22 for P2.
        QCOMPARE(lines(QStringLiteral(
                     "SELECT PL_PR_ID, PL_VA_ID, PL_PRIS FROM PRISTILBUDLINJE ORDER BY PL_PR_ID, PL_VA_ID")),
                 QStringList({"1|P2|25", "1|P3|30", "3|P1|10", "3|P2|22", "4|P1|8"}));
    }

    void offerMinusOneClearsEveryOfferWithoutCoupons_data() { addPaths(); }
    void offerMinusOneClearsEveryOfferWithoutCoupons()
    {
        // Sets up three offers with one line each and a coupon on the second, so that clearing has
        // something to remove and something it must spare.
        addProducts({"P1"});
        const QVariantList period = {QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                     QDateTime(QDate(2026, 3, 31), QTime(0, 0))};
        for (int offer = 1; offer <= 3; ++offer) {
            exec(QStringLiteral(
                     "INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE) VALUES (%1, ?, ?, 0)")
                     .arg(offer),
                 period);
            exec(QStringLiteral("INSERT INTO PRISTILBUDLINJE VALUES ('P1', %1, 10)").arg(offer));
        }
        exec(QStringLiteral(
            "INSERT INTO KUPONG (KUP_ID, KUP_PR_ID, KUP_AKTIVERT, KUP_OPPR_ANTALL, KUP_BRUKT_ANTALL) "
            "VALUES ('K2', 2, 1, 1, 0)"));
        // The id -1 is an order to clear and isn't stored as an offer. Offer 7 in the same batch
        // must be added after the clearing, or it would vanish with the rest.
        exec(QStringLiteral("INSERT INTO PRISTILBUD_IMPORT2 VALUES (-1, ?, ?, 0, NULL, NULL, 1, 0), "
                            "(7, ?, ?, 0, NULL, NULL, 1, 0)"),
             period + period);
        exec(QStringLiteral("INSERT INTO PRISTILBUDLINJE_IMPORT2 VALUES ('P1', 7, 5, 0)"));
        runImport(QStringLiteral("apos_PristilbudImport"));
        QCOMPARE(lines(QStringLiteral("SELECT PR_ID FROM PRISTILBUD ORDER BY PR_ID")),
                 QStringList({"2", "7"}));
        // Offer 2 keeps its line here as well as its row, because the clearing passes it by; offer
        // 7 gets its staged line.
        QCOMPARE(lines(QStringLiteral("SELECT PL_PR_ID, PL_PRIS FROM PRISTILBUDLINJE ORDER BY PL_PR_ID")),
                 QStringList({"2|10", "7|5"}));
    }

    void offerPricesKeepTheLowestPerProduct_data() { addPaths(); }
    void offerPricesKeepTheLowestPerProduct()
    {
        addProducts({"P1", "P2", "P3"});
        const QVariantList period = {QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                     QDateTime(QDate(2026, 3, 31), QTime(0, 0))};
        for (int offer = 1; offer <= 2; ++offer) {
            exec(QStringLiteral(
                     "INSERT INTO PRISTILBUD (PR_ID, PR_FRADATO, PR_TILDATO, PR_TYPE) VALUES (%1, ?, ?, 0)")
                     .arg(offer),
                 period);
            exec(QStringLiteral("INSERT INTO PRISTILBUDLINJE VALUES ('P1', %1, 100), ('P3', %1, 300)")
                     .arg(offer));
        }
        // P1 is staged three times, at 50, 40 and 45, once in lower case with a trailing space.
        // All three count as one product, and the lowest price, 40, wins.
        exec(QStringLiteral("INSERT INTO PRISTILBUD_PRIS_IMPORT2 VALUES ('P1', 50, 20), ('p1 ', 40, 20), "
                            "('P1', 45, NULL), ('P2', 30, NULL)"));
        runImport(QStringLiteral("apos_PristilbudPrisImport"));
        // The new price reaches the P1 line of both offers. P3 isn't staged and stays at 300, and
        // P2 gets no line, as the import changes lines but adds none.
        QCOMPARE(lines(QStringLiteral(
                     "SELECT PL_PR_ID, PL_VA_ID, PL_PRIS FROM PRISTILBUDLINJE ORDER BY PL_PR_ID, PL_VA_ID")),
                 QStringList({"1|P1|40", "1|P3|300", "2|P1|40", "2|P3|300"}));
        // The import also thins out the staging table: the dearer rows of P1 are gone, and the row
        // left keeps its own spelling, p1. Sorted by price, P2 at 30 comes first.
        QCOMPARE(
            lines(QStringLiteral("SELECT rtrim(VA_ID), PRIS FROM PRISTILBUD_PRIS_IMPORT2 ORDER BY PRIS")),
            QStringList({"P2|30", "p1|40"}));
    }

    void timeProfiles_data() { addPaths(); }
    void timeProfiles()
    {
        // Profile 1 comes with the upgraded database and is updated; profile 7 is new, and its
        // NULL rule must become 0.
        exec(QStringLiteral(
            "INSERT INTO TIMEPROFILIMPORT2 VALUES (1, 'TIMELØNN BUTIKK', 1), (7, 'LÆRLING', NULL)"));
        runImport(QStringLiteral("apos_TimeprofilImport"));
        QCOMPARE(lines(QStringLiteral(
                     "SELECT TP_ID, TP_NAVN, TP_STEMPLINGSREGEL FROM TIMEPROFIL WHERE TP_ID IN (1, 7) "
                     "ORDER BY TP_ID")),
                 QStringList({"1|TIMELØNN BUTIKK|1", "7|LÆRLING|0"}));
        // A new profile gets every time code switched on. The expected number is read from
        // TIMEKODE, so the test holds when the default codes change.
        QCOMPARE(lines(QStringLiteral(
                     "SELECT COUNT(*) FROM TIMEPROFILTIMEKODE WHERE TPTK_TP_ID = 7 AND TPTK_ANVENDES = 1")),
                 lines(QStringLiteral("SELECT COUNT(*) FROM TIMEKODE")));
        // init doesn't touch TIMEPROFIL, so the test undoes its own changes. Otherwise the second
        // path would find profile 7 already there and wouldn't test adding it.
        exec(QStringLiteral("DELETE FROM TIMEPROFIL WHERE TP_ID = 7"));
        exec(QStringLiteral(
            "UPDATE TIMEPROFIL SET TP_NAVN = 'TIMELØNN', TP_STEMPLINGSREGEL = 0 WHERE TP_ID = 1"));
    }

    void employeesAndAccessCards_data() { addPaths(); }
    void employeesAndAccessCards()
    {
        exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_TP_ID) VALUES ('E1', 'Gammelt navn', 2), "
                            "('E2', 'Kari', 1), ('E3', 'Per', 1), ('E4', 'Slutta', 1)"));
        // Sets up the card cases: E1 has an extra card K0 and an inactive K1, E3 holds K5, which
        // is about to move to E2, and K4 belongs to E4, who isn't staged.
        exec(QStringLiteral("INSERT INTO ADGANGSKORT (AK_ID, AK_AN_ID, AK_AKTIV) VALUES ('K0', 'E1', 1), "
                            "('K1', 'E1', 0), ('K5', 'E3', 1), ('K3', 'E3', 1), ('K4', 'E4', 1)"));
        exec(QStringLiteral("INSERT INTO ANSATTIMPORT2 (IKAI_ID, IKAI_IK_KU_ID, IKAI_NAVN, IKAI_KORTNUMMER, "
                            "IKAI_AKTIV, IKAI_NIVAA, "
                            "IKAI_RABATT, IKAI_RABKUNPAAORDPRIS, IKAI_AVDNR, Ikai_Tp_Id, IKAI_PI_ID) VALUES "
                            "('e1', 100, 'Ola Nordmann  ', 'K1', 1, 2, 10, NULL, '1001', 3, 77), "
                            "('E2', 100, 'Kari', 'K5', 1, 0, NULL, 0, '1001', 1, NULL), "
                            "('E3', 100, 'Per', 'K3', 0, 0, 0, 1, '1001', 1, NULL), "
                            "('E5', 100, 'Ny', 'K7', 1, 1, 5, 1, '1001', 99, NULL), "
                            "('E6', 100, 'Uten kort', '', 1, 1, 5, 1, '1001', 1, NULL)"));
        runImport(QStringLiteral("apos_AnsattImport"));
        // NULL in the staging row turns into a value in places: the price flag of E1 becomes 1 and
        // the discount of E2 becomes 0. Unknown time profile 99 falls back to 1 for E5, and the 77
        // staged for E1 ends as NULL. E4 isn't staged and stays as it was.
        QCOMPARE(lines(QStringLiteral(
                     "SELECT AN_ID, AN_NAVN, AN_AKTIV, AN_NIVAA, AN_RABATT, AN_RABKUNPAAORDPRIS, "
                     "AN_AVDNR, AN_TP_ID, AN_PI_ID FROM ANSATT WHERE AN_ID <> '<POS>' ORDER BY AN_ID")),
                 QStringList({"E1|Ola Nordmann|1|2|10|1|1001|3|NULL", "E2|Kari|1|0|0|0|1001|1|NULL",
                              "E3|Per|0|0|0|1|1001|1|NULL", "E4|Slutta|1|0|0|1|NULL|1|NULL",
                              "E5|Ny|1|1|5|1|1001|1|NULL", "E6|Uten kort|1|1|5|1|1001|1|NULL"}));
        // Only the staged card numbers remain: K0 and K4 are gone, and K5 has moved from E3 to E2.
        // A card follows its employee's active flag, so K1 is switched on and K3 off. E6 has an
        // empty card number and gets no card.
        QCOMPARE(lines(QStringLiteral("SELECT AK_ID, AK_AN_ID, AK_AKTIV FROM ADGANGSKORT ORDER BY AK_ID")),
                 QStringList({"K1|E1|1", "K3|E3|0", "K5|E2|1", "K7|E5|1"}));
    }

    void discountCards_data() { addPaths(); }
    void discountCards()
    {
        exec(QStringLiteral("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (10, 'Ti'), (11, 'Elleve')"));
        // R2 has two customers, of which only 10 is staged again below; this shows what happens to
        // the one left out.
        exec(QStringLiteral("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_RABATT) VALUES ('R1', 'Gammel', 5), "
                            "('R2', 'Stengt', 5)"));
        exec(
            QStringLiteral("INSERT INTO RABATTKORTKUNDE VALUES ('R1', 10, 0), ('R2', 10, 0), ('R2', 11, 0)"));
        // A card has one staging row per customer. The three rows for R3, one with a trailing
        // space, must give one card and not fail as duplicates.
        exec(QStringLiteral(
            "INSERT INTO RabattkortImport2 (RAI_ID, RAI_NAVN, RAI_RABATT, RAI_AKTIV, RAI_KUNPAAORDPRIS, "
            "RAI_KU_ID, RAI_KU_KREDITT_PROSENT) VALUES "
            "('R1', 'Medlem', 10, 1, 0, 10, 50), ('R2', 'Stengt', 5, 0, 1, 10, 0), "
            "('R3', 'Ny', 15, 1, 1, 10, NULL), ('R3 ', 'Ny', 15, 1, 1, 11, 25), "
            "('R3', 'Ny', 15, 1, 1, 99, NULL)"));
        runImport(QStringLiteral("apos_RabattkortImport"));
        QCOMPARE(lines(QStringLiteral(
                     "SELECT RA_ID, RA_NAVN, RA_RABATT, RA_AKTIV, RA_KUNPAAORDPRIS FROM RABATTKORT "
                     "ORDER BY RA_ID")),
                 QStringList({"R1|Medlem|10|1|0", "R2|Stengt|5|0|1", "R3|Ny|15|1|1"}));
        // Closing R2 removes both its customers, 11 included, while the card itself stays as
        // inactive. R1 gets 50 for customer 10. R3 is tied to 10 and 11, and its row for customer
        // 99, who doesn't exist, is skipped.
        QCOMPARE(
            lines(QStringLiteral("SELECT RAKU_RA_ID, RAKU_KU_ID, RAKU_KREDITT_PROSENT FROM RABATTKORTKUNDE "
                                 "ORDER BY RAKU_RA_ID, RAKU_KU_ID")),
            QStringList({"R1|10|50", "R3|10|NULL", "R3|11|25"}));
    }

    void giftCards_data() { addPaths(); }
    void giftCards()
    {
        exec(
            QStringLiteral("INSERT INTO GAVEKORT (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_OL_ID, GA_BELOP) "
                           "VALUES ('G1', '1001', '1', 'E1', 5, 100)"));
        // G1 repeats the stored values and adds GA_BET_AVDNR and GA_BT_ID, which the import must
        // fill in on the existing row. G2 is new and has neither, so both stay NULL.
        exec(QStringLiteral(
            "INSERT INTO GAVEKORT_IMPORT2 (GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_OL_ID, GA_BELOP, "
            "GA_BET_AVDNR, GA_BT_ID) VALUES ('G1', '1001      ', '1', 'E1', 5, 100, '1002', 9), "
            "('G2', '1001', '2', 'E2', 6, 250, NULL, NULL)"));
        runImport(QStringLiteral("apos_GavekortImport"));
        QCOMPARE(lines(QStringLiteral(
                     "SELECT GA_ID, GA_AVDNR, GA_KASSENR, GA_AN_ID, GA_BELOP, GA_BET_AVDNR, GA_BT_ID "
                     "FROM GAVEKORT ORDER BY GA_ID")),
                 QStringList({"G1|1001|1|E1|100|1002|9", "G2|1001|2|E2|250|NULL|NULL"}));
    }

    void creditNotes_data() { addPaths(); }
    void creditNotes()
    {
        exec(QStringLiteral(
            "INSERT INTO TILGODELAPP (TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_OR_ID, TG_BELOP) "
            "VALUES ('T1', '1001', '1', 'E1', 5, 100)"));
        // The same two cases as for gift cards: T1 exists and gains TG_BET_KASSENR and TG_BT_ID,
        // while T2 is added with both NULL.
        exec(QStringLiteral(
            "INSERT INTO TILGODELAPP_IMPORT2 (TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_OR_ID, TG_BELOP, "
            "TG_BET_KASSENR, TG_BT_ID) VALUES ('T1', '1001', '1', 'E1', 5, 100, '3', 9), "
            "('T2', '1001', '1', 'E2', 6, 75, NULL, NULL)"));
        runImport(QStringLiteral("apos_TilgodelappImport"));
        QCOMPARE(lines(QStringLiteral(
                     "SELECT TG_ID, TG_OR_ID, TG_BELOP, TG_BET_KASSENR, TG_BT_ID FROM TILGODELAPP "
                     "ORDER BY TG_ID")),
                 QStringList({"T1|5|100|3|9", "T2|6|75|NULL|NULL"}));
    }

    // Has no _data method and calls run directly, so only the program's path is tried, on each
    // engine.
    void aFailingImportChangesNothing()
    {
        exec(QStringLiteral("INSERT INTO VARE (VA_ID, VA_NAVN) VALUES ('P0', 'Gammel')"));
        // Two staged products with the same number cannot both be added; the update before it is undone.
        exec(QStringLiteral(
            "INSERT INTO VAREIMPORT2 (VAI_ID, VAI_NAVN, VAI_PRIS, VAI_UTGAATT, VAI_VAREGRUPPE, VAI_MVASATS, "
            "VAI_VEILPRIS, VAI_MAAVEIES, VAI_BEHANDLINGSREGEL, VAI_UTSKRIFTSREGEL) VALUES "
            "('P0', 'Ny', 1, 0, 'g', 25, 0, 0, 0, 0), ('P1', 'En', 1, 0, 'g', 25, 0, 0, 0, 0), "
            "('P1', 'To', 2, 0, 'g', 25, 0, 0, 0, 0)"));
        QVERIFY_THROWS_EXCEPTION(db::DatabaseError,
                                 MasterDataImport(connection()).run(QStringLiteral("apos_VareImport")));
        // The old name shows that the update of P0 was rolled back, and the single row that
        // neither P1 was left behind. That the query works at all shows the failed transaction has
        // ended, since PostgreSQL refuses statements until then.
        QCOMPARE(lines(QStringLiteral("SELECT VA_ID, VA_NAVN FROM VARE")), QStringList{"P0|Gammel"});
    }
};

LUMORA_GUILESS_TEST_MAIN(TestImports)
#include "tst_db_imports.moc"
