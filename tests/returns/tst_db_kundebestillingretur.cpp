/*
 * Tests the return of a customer order from the keyed order number to the lines handed to the
 * sale. The peer holds orders and credit notes, the form combines them into lines, and scans count
 * up what is returned until nothing is left of a line. Each modal test registers its steps with
 * whenModal and then calls Execute, which gives the counted lines or nothing. The messages and
 * questions a test expects are scripted in the prompter beforehand, and problems() tells
 * afterwards if the form strayed from the script.
 */
#include "backoffice/client/ApiWrapper.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "returns/KundebestillingRetur.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// An order of the back office's shape with one line of the product, delivered as given, at 80,00 without
// VAT at 25 %.
QJsonObject order(int id, int statusId, const QString& product, double ordered, double delivered, int lineId)
{
    // The fixture supplies the fields not set here. The same function makes ordinary orders and
    // credit notes: a credit note has a negative delivered count once effected, or a negative
    // ordered count with nothing delivered while only announced.
    QFile file(TestEnvironment::sourceDir() +
               QStringLiteral("/tests/fixtures/backoffice/ProductOrder/Query-BackOfficeShape.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject o =
        QJsonDocument::fromJson(file.readAll()).object().value("orders").toArray().first().toObject();
    QJsonObject line = o.value("orderLines").toArray().first().toObject();
    line.insert("id", lineId);
    line.insert("orderId", id);
    line.insert("itemId", product);
    line.insert("itemName", "Vare " + product);
    line.insert("orderCount", ordered);
    line.insert("deliverCount", delivered);
    line.insert("price", 80);
    line.insert("vat", 25);
    line.insert("discountPercent", 0);
    line.insert("costPrice", 40);
    o.insert("id", id);
    o.insert("statusId", statusId);
    o.insert("orderLines", QJsonArray{line});
    return o;
}

// Finds a line in either layout of the tree. With related orders, the top items are the orders and
// the lines are their children; with a single order, the lines are the top items themselves and
// the group is not used. The tree must have an item at the given group.
QTreeWidgetItem* lineOf(TfrmKundebestillingRetur* form, int group, int row)
{
    QTreeWidgetItem* top = form->grdLines->topLevelItem(group);
    return top->childCount() > 0 ? top->child(row) : form->grdLines->topLevelItem(row);
}

// Types into the scan field and presses Return. The first text is taken as the order number, the
// later ones as product numbers or their aliases.
void enter(TfrmKundebestillingRetur* form, const QString& text)
{
    form->meScan->setText(text);
    QTest::keyClick(form->meScan, Qt::Key_Return);
}

} // namespace

// "Retur av kundebestilling" against the stand-in back office: the order with its related orders, its
// effected and announced credit notes, and the scan count handed to the sale.
class TestDbKundebestillingRetur : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    BackOfficePeer peer_;
    std::unique_ptr<TapiWrapper> api_;
    ScriptedPrompter prompter_;
    IniDocument ini_ = IniDocument::fromBytes({});

    // Built anew for each form from the shared wrapper, database and prompter, so a form sees the
    // expectations of its own test.
    ReturnDialogServices services()
    {
        return ReturnDialogServices{api_.get(), database_->connection(), ini_, prompter_, {}};
    }
    // Order 801 delivered 2 of product 1001; credit note 802 took 1 back, 803 announces 1 more.
    void holdOrderWithCreditNotes()
    {
        QVERIFY(
            peer_.holdProductOrders({order(801, 8, "1001", 2, 2, 88001), order(802, 4, "1001", 0, -1, 88002),
                                     order(803, 1, "1001", -1, 0, 88003)}));
        for (int note : {802, 803}) {
            // The references are made through the real API call, so that the peer links both notes
            // to order 801. Each call is waited for, since the form must find the links in place
            // when the order is keyed.
            auto reference = TapiProductOrderCreditReferenceDto::Create();
            reference->OrderId = 801;
            reference->CreditOrderId = note;
            api_->ProductOrder().BeginCreateCreditReference(reference)->WaitForResultWithProcessMessages(
                10000);
        }
        QVERIFY(peer_.setReply(QJsonObject{
            {"route", "ProductOrderReason/Query"},
            {"body", R"({"productOrderReasons":[],"productOrderLineReasons":[{"productOrderLineId":88003,)"
                     R"("posReasonId":9041}]})"}}));
        // No related orders, so the form shows the lines without order groups and without the note
        // about several orders.
        QVERIFY(peer_.setReply(
            QJsonObject{{"route", "ProductOrder/GetRelatedOrders"}, {"body", R"({"orderRelations":[]})"}}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = database_->connection();
        // Both products are in the shop, but order 801 has only 1001; 2002 serves as a known
        // product that is not on the order.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('1001', 'Genser', 100, 25), "
               "('2002', 'Lue', 50, 25)");
        // With this alias the item can be scanned by its barcode as well as keyed by its number.
        c.exec("INSERT INTO VAREALIAS (VR_ID, VR_VA_ID, VR_NAVN) VALUES ('7000000010013', '1001', 'EAN13')");
        c.exec(
            "INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN, GR_AKTIV) VALUES (9041, 8, 'Feil størrelse', 1)");
        QVERIFY(peer_.start("12_3", "hemmelig"));
        api_ = std::make_unique<TapiWrapper>(TapiWrapperSettings{peer_.baseUrl(), "12", "3", "hemmelig", {}});
    }
    void cleanupTestCase()
    {
        api_.reset();
        peer_.stop();
        database_.reset();
    }
    void init()
    {
        // Starts each data row with an empty peer, so a test must place its own orders and replies
        // before it opens the form.
        QVERIFY(peer_.reset());
        prompter_ = ScriptedPrompter();
    }

    // Delivered 2, credited 1: "Tidl. retur" 1, one scan completes the line, a second is refused; the
    // announced return shows with its reason.
    void aCreditedItemCanBeReturnedOnlyOnceMore()
    {
        // 2 delivered less 1 credited leaves 1 to return. The announced return does not count
        // against it: if it did, 2 - 1 - 1 would leave nothing, and the first scan below would be
        // refused.
        holdOrderWithCreditNotes();
        TfrmKundebestillingRetur form(services());
        QStringList shown;
        QColor completeColour;
        prompter_.expectMessage(
            QStringLiteral("Du kan ikke returnere flere varer enn det som opprinnelig er kjøpt."));
        prompter_.expectQuestion(QStringLiteral("Vil du legge valgte retur-varer inn i retur-bongen?"), true);
        whenModal<TfrmKundebestillingRetur>([&](TfrmKundebestillingRetur* shownForm) {
            enter(shownForm, "801");
            QCOMPARE(shownForm->btnFinn->text(), QStringLiteral("Velg annen ordre"));
            QVERIFY(!shownForm->lblMultipleOrders->isVisible());
            QCOMPARE(shownForm->grdLines->topLevelItemCount(), 1);
            QTreeWidgetItem* line = lineOf(shownForm, 0, 0);
            // The columns in turn: 2 delivered, 1 returned before, 0 counted now, 1 announced, and
            // the reason of the announced return.
            for (int column = 2; column < 7; ++column)
                shown << line->text(column);
            // The barcode and, below, the product number lead to the same line, so the second scan
            // meets the limit that the first one reached.
            enter(shownForm, "7000000010013");
            // The line is looked up again after the scan, so the test does not depend on tree
            // items surviving an update.
            completeColour = lineOf(shownForm, 0, 0)->background(0).color();
            enter(shownForm, "1001");
            QTest::mouseClick(shownForm->btnFullfor, Qt::LeftButton);
        });
        const std::optional<ProductOrderReturn> handed = form.Execute();
        QCOMPARE(shown, (QStringList{"2", "1", "0", "1", "Feil størrelse"}));
        QCOMPARE(completeColour, QColor(0xFF, 0xAA, 0xA6));
        QVERIFY(handed);
        QCOMPARE(handed->orderId, std::optional<qint64>(801));
        QCOMPARE(handed->lines.size(), 1);
        // Only what was scanned now is handed on, not the item that credit note 802 already took
        // back.
        QCOMPARE(handed->lines[0].returnQuantity, Quantity::fromUnits(1));
        // The order line holds 80 without VAT; the sale gets 80 x 1.25 = 100.
        QCOMPARE(handed->lines[0].priceIncVat, Money::fromUnits(100));
        QCOMPARE(handed->lines[0].Ol_Mvasats, std::optional<Percent>(Percent::fromWhole(25)));
        QCOMPARE(prompter_.problems(), QString());
    }

    void relatedOrdersAreShownGroupedWithTheNote()
    {
        QVERIFY(peer_.holdProductOrders(
            {order(801, 8, "1001", 2, 2, 88001), order(805, 8, "2002", 1, 1, 88005)}));
        // The relation names 801 as its second order, so the form must follow relations from
        // either end. The order that was keyed still comes first in the tree.
        QVERIFY(peer_.setReply(
            QJsonObject{{"route", "ProductOrder/GetRelatedOrders"},
                        {"body", R"({"orderRelations":[{"typeId":1,"orderId1":805,"orderId2":801}]})"}}));
        TfrmKundebestillingRetur form(services());
        QStringList groups;
        bool noteShown = false;
        whenModal<TfrmKundebestillingRetur>([&](TfrmKundebestillingRetur* shownForm) {
            enter(shownForm, "801");
            noteShown = shownForm->lblMultipleOrders->isVisible();
            for (int group = 0; group < shownForm->grdLines->topLevelItemCount(); ++group)
                groups << shownForm->grdLines->topLevelItem(group)->text(0);
        });
        // Nothing was scanned, so there is nothing to hand to the sale.
        QVERIFY(!form.Execute());
        QVERIFY(noteShown);
        QCOMPARE(groups, (QStringList{"Ordrenummer 801", "Ordrenummer 805"}));
    }

    void aProductNotOnTheOrderIsRefused_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("messages");
        // 9999 is not in VARE and gives two messages, first that the product is unknown and then
        // that it is not on the order. 2002 is in VARE, so only the second message comes.
        QTest::newRow("unknown product")
            << "9999"
            << QStringList{"Varenr 9999 ble ikke funnet",
                           "Varenr 9999 kan ikke returneres fordi den ikke er med i "
                           "opprinnelig kjøp"};
        QTest::newRow("product of the shop, not of the order")
            << "2002"
            << QStringList{"Varenr 2002 kan ikke returneres fordi den ikke er med i opprinnelig kjøp"};
    }
    void aProductNotOnTheOrderIsRefused()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, messages);
        holdOrderWithCreditNotes();
        for (const QString& message : messages)
            prompter_.expectMessage(message);
        // Expected last: a refused scan counts nothing, so completing afterwards is turned down as
        // an empty return and the form stays open.
        prompter_.expectMessage(QStringLiteral("Du må først velge en eller flere varer som skal returneres"));
        TfrmKundebestillingRetur form(services());
        whenModal<TfrmKundebestillingRetur>([&](TfrmKundebestillingRetur* shownForm) {
            enter(shownForm, "801");
            enter(shownForm, code);
            QTest::mouseClick(shownForm->btnFullfor, Qt::LeftButton);
            QVERIFY(shownForm->isVisible());
        });
        QVERIFY(!form.Execute());
        QCOMPARE(form.Lines().counted(), Quantity());
        QCOMPARE(prompter_.problems(), QString());
    }

    void cancellingACountedReturnAsksFirst()
    {
        holdOrderWithCreditNotes();
        // The first question is answered no and must leave the form open; the second is answered
        // yes and lets it close. It takes the scan of 1001 below for there to be a begun return to
        // ask about.
        prompter_.expectQuestion(QStringLiteral("Du har begynt å registrere retur. Vil du avbryte?"), false);
        prompter_.expectQuestion(QStringLiteral("Du har begynt å registrere retur. Vil du avbryte?"), true);
        TfrmKundebestillingRetur form(services());
        bool keptOpen = false;
        whenModal<TfrmKundebestillingRetur>([&](TfrmKundebestillingRetur* shownForm) {
            enter(shownForm, "801");
            enter(shownForm, "1001");
            QTest::mouseClick(shownForm->btnAvbryt, Qt::LeftButton);
            keptOpen = shownForm->isVisible();
            QTest::mouseClick(shownForm->btnAvbryt, Qt::LeftButton);
        });
        // The item was counted, yet a cancelled form hands nothing to the sale.
        QVERIFY(!form.Execute());
        QVERIFY(keptOpen);
        QCOMPARE(prompter_.problems(), QString());
    }
};

// Generates the program's entry point for this class, so each test source is a program of its own.
LUMORA_TEST_MAIN(TestDbKundebestillingRetur)
#include "tst_db_kundebestillingretur.moc"
