/*
 * Drives the editor of an order's internal text, and the dialog that chooses between kinds of
 * order information, by clicking their buttons while they are modal. The editor reaches a peer
 * back office through one client shared by the tests, and what it saved is read from the requests
 * the peer recorded. Execute does not return until the dialog closes, so a test that works inside
 * a dialog registers its whenModal callback first and checks the outcome afterwards. The keyboard
 * layouts are set as a default for the whole run.
 */
#include "frame/Exception.h"
#include "frame/ui/TastaturFull.h"
#include "orders/LumoraOrdreDlg.h"
#include "orders/LumoraOrdreMerInfoDlg.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestEnvironment.h"
#include "support/WhenModal.h"

#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Takes the first order of the fixture and gives it a known internal text. An unreadable file
// gives an empty object, which has no order 901 for the editor to find.
QJsonObject heldOrder()
{
    QFile file(TestEnvironment::sourceDir() + QStringLiteral("/tests/fixtures/orders/InvoiceOrder.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonObject order =
        QJsonDocument::fromJson(file.readAll()).object().value("orders").toArray().first().toObject();
    order.insert("internalInfo", "Ring før levering");
    return order;
}

} // namespace

// The order's internal information edited in the back office, and the chooser behind "Mer info...".
class TestLumoraOrdreDlg : public QObject
{
    Q_OBJECT

private:
    BackOfficePeer peer_;
    std::unique_ptr<TapiProductOrderClient> client_;
    SeededKeyboardLayouts layouts_;
    ScriptedPrompter prompter_;

    // Later requests overwrite earlier ones, so the result is the body of the last request to
    // exactly this path. It is an empty object when there was none.
    QJsonObject lastBody(const QString& path)
    {
        QJsonObject body;
        for (const QJsonValue& request : peer_.requests())
            if (request.toObject().value("path").toString() == path)
                body = QJsonDocument::fromJson(request.toObject().value("body").toString().toUtf8()).object();
        return body;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(peer_.start("12_3", "hemmelig"));
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        TapiClientSettings api;
        api.BaseUrl = peer_.baseUrl();
        api.Username = QStringLiteral("12_3");
        api.Password = QStringLiteral("hemmelig");
        client_ = std::make_unique<TapiProductOrderClient>(api);
    }
    // layouts_ is a member of this object, so the default pointer to it is cleared before the
    // object goes away.
    void cleanupTestCase() { TfraTastaturFull::setDefaultServices(nullptr, nullptr); }
    void init()
    {
        QVERIFY(peer_.reset());
        prompter_ = ScriptedPrompter();
    }

    // The text unchanged cannot be saved; emptied, it is saved empty, not left out.
    void anEmptiedTextIsSavedEmpty()
    {
        QVERIFY(peer_.holdProductOrders(QJsonArray{heldOrder()}));
        TfrmLumoraOrdreDlg editor(*client_, prompter_);
        // Starts as true so that a callback that never ran fails the test.
        bool saveOfferedUnchanged = true;
        whenModal<TfrmLumoraOrdreDlg>([&](TfrmLumoraOrdreDlg* dialog) {
            QCOMPARE(dialog->gbOrdre->title(), QStringLiteral("Ordre nr. 901"));
            QCOMPARE(dialog->meInterninfo->toPlainText(), QStringLiteral("Ring før levering"));
            saveOfferedUnchanged = dialog->btnLagre->isEnabled();
            dialog->meInterninfo->clear();
            QTest::mouseClick(dialog->btnLagre, Qt::LeftButton);
        });
        QVERIFY(editor.Execute(901));
        QVERIFY(!saveOfferedUnchanged);
        const QJsonObject sent = lastBody("/ProductOrder/UpdateFromPOS");
        // A missing key would also read as an empty string, so its presence is checked separately
        // from its value.
        QVERIFY(sent.contains("internalInfo"));
        QCOMPARE(sent.value("internalInfo").toString(), QString());
        // The update carries the order's lines along with the changed text, so the fixture's one
        // line must still be there.
        QCOMPARE(sent.value("orderLines").toArray().size(), 1);
        QCOMPARE(prompter_.seen(), QStringList());
    }

    // A reply about another order is no save: the clerk is told and the editor keeps the text.
    void aSaveTheBackOfficeDoesNotConfirmKeepsTheEditorOpen()
    {
        QVERIFY(peer_.holdProductOrders(QJsonArray{heldOrder()}));
        // The peer answers the update of 901 with a well-formed order numbered 902, so the refusal
        // rests on the id, not on a failed request.
        QJsonObject other = heldOrder();
        other.insert("id", 902);
        QVERIFY(peer_.setReply(QJsonObject{{"route", "ProductOrder/UpdateFromPOS"},
                                           {"body", QString::fromUtf8(QJsonDocument(other).toJson())}}));
        TfrmLumoraOrdreDlg editor(*client_, prompter_);
        bool stillOpen = false;
        whenModal<TfrmLumoraOrdreDlg>([&](TfrmLumoraOrdreDlg* dialog) {
            dialog->meInterninfo->setPlainText(QStringLiteral("Hentes fredag"));
            QTest::mouseClick(dialog->btnLagre, Qt::LeftButton);
            // Read after the save click has been handled and before Cancel, which is what finally
            // lets Execute return false.
            stillOpen =
                dialog->isVisible() && dialog->meInterninfo->toPlainText() == QLatin1String("Hentes fredag");
            QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
        });
        QVERIFY(!editor.Execute(901));
        QVERIFY(stillOpen);
        QCOMPARE(prompter_.seen(), QStringList{QStringLiteral("Klarte ikke å oppdatere ordren")});
    }

    void anUnknownOrderIsRefusedBeforeTheEditorShows()
    {
        QVERIFY(peer_.holdProductOrders(QJsonArray{heldOrder()}));
        TfrmLumoraOrdreDlg editor(*client_, prompter_);
        try {
            editor.Execute(903);
            // QFAIL returns from the test instead of throwing, so the catch below does not pick it
            // up.
            QFAIL("the editor opened");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QStringLiteral("Order not found in Lumora"));
        }
        QVERIFY(!editor.isVisible());
    }

    void theChooserGivesTheChoiceOrCancel_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("Interninformasjon") << "btnInterninfo" << int(aomirOrder);
        QTest::newRow("Endringshistorikk") << "btnHistorikk" << int(aomirHistory);
        QTest::newRow("Avbryt") << "CancelBtn" << int(aomirCancel);
        QTest::newRow("closed") << QString() << int(aomirCancel);
    }
    void theChooserGivesTheChoiceOrCancel()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TfrmLumoraOrdreMerInfoDlg chooser(false);
        QVERIFY(!chooser.btnTidslinje->isEnabled());
        whenModal<TfrmLumoraOrdreMerInfoDlg>([button](TfrmLumoraOrdreMerInfoDlg* dialog) {
            // The row without a button name closes the window itself, which must count the same as
            // CancelBtn.
            if (button.isEmpty())
                dialog->close();
            else
                QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        QCOMPARE(int(chooser.Execute()), result);
    }
};

LUMORA_TEST_MAIN(TestLumoraOrdreDlg)
#include "tst_lumoraordredlg.moc"
