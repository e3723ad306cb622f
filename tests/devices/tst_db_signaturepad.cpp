/*
 * Follows a signature from simulated pen strokes to a JPEG file, into the SIGNATUR table and back
 * out to a file. SignatureSession judges each pen tap on the TSigPlus tablet, SignatureStore saves
 * and finds the pictures, and TfrmSigPlus joins capture and prompt in a window. The sessions are
 * driven by hand, with a tap on the tablet followed by a call to the session's PenDown, while the
 * window reacts to the tablet by itself. The tests share one database and its folder, so file
 * names and fixed ids must not collide between them.
 */
#include "devices/FrmSigPlus.h"
#include "devices/SignatureSession.h"
#include "devices/SignatureStore.h"
#include "devices/SigPlus.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The pen writes a stroke in the signature field.
void signOnTablet(TSigPlus& tablet)
{
    // The stroke stays between y 30 and 55, clear of the taps at y 10 that press OK and clear.
    tablet.PenDown(QPoint(40, 40));
    tablet.PenMove(QPoint(90, 55));
    tablet.PenMove(QPoint(150, 30));
    tablet.PenUp();
}

void pressOk(TSigPlus& tablet)
{
    tablet.PenDown(QPoint(200, 10));
    tablet.PenUp();
}

} // namespace

class TestSignaturePadCapture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void okWithoutStrokesAsksToSign();
    void clearRemovesTheStrokes();
    void capturedSignatureIsStoredAndReadBack();
    void missingSignatureGivesNoFile();
    void receiptSignaturesByKind();
    void promptFollowsTheKind_data();
    void promptFollowsTheKind();
    void windowReturnsTheFileOnOkAndNothingOnCancel();

private:
    // Rows and files written by one test are still there for the next, since the database lives as
    // long as the test object.
    TestDatabase database_;
};

void TestSignaturePadCapture::initTestCase()
{
    upgradeToProgramSchema(database_);
}

void TestSignaturePadCapture::okWithoutStrokesAsksToSign()
{
    TSigPlus tablet;
    QList<int> pauses;
    // The pause callback records the milliseconds instead of waiting, so the test can check the
    // length of a pause without spending it.
    SignatureSession session(tablet, SignaturePadPictures::Drawn(), [&pauses](int ms) { pauses << ms; });
    session.Initialize();
    session.Prepare();
    const QString file = QDir(database_.folder()).filePath(QStringLiteral("none.jpg"));
    tablet.PenDown(QPoint(200, 10));
    // An OK tap with no stroke is refused: the session pauses 1000 ms, writes no file and leaves
    // the tablet on for another try.
    QVERIFY(!session.PenDown(file));
    QCOMPARE(pauses, QList<int>{1000});
    QVERIFY(!QFile::exists(file));
    QCOMPARE(tablet.TabletState(), 1);
}

void TestSignaturePadCapture::clearRemovesTheStrokes()
{
    TSigPlus tablet;
    SignatureSession session(tablet, SignaturePadPictures::Drawn(), [](int) {});
    session.Prepare();
    signOnTablet(tablet);
    QVERIFY(tablet.NumberOfTabletPoints() > 0);
    // This tap hits the clear field on the left, at x 20, whereas OK is at x 200. Clearing does
    // not finish the session, so PenDown returns false.
    tablet.PenDown(QPoint(20, 10));
    QVERIFY(!session.PenDown(QStringLiteral("unused.jpg")));
    QCOMPARE(tablet.NumberOfTabletPoints(), 0);
}

void TestSignaturePadCapture::capturedSignatureIsStoredAndReadBack()
{
    TSigPlus tablet;
    QList<int> pauses;
    SignatureSession session(tablet, SignaturePadPictures::Drawn(), [&pauses](int ms) { pauses << ms; });
    session.Prepare();
    signOnTablet(tablet);
    const QString file = QDir(database_.folder()).filePath(QStringLiteral("signature.jpg"));
    tablet.PenDown(QPoint(200, 10));
    QVERIFY(session.PenDown(file));
    // An accepted signature pauses 500 ms, half the time of the refusal, which tells the two
    // outcomes apart.
    QCOMPARE(pauses, QList<int>{500});
    session.Close();
    QCOMPARE(tablet.TabletState(), 0);

    QImage captured;
    QVERIFY(captured.load(file, "JPEG"));
    SignatureStore store(database_.connection(), nullptr);
    const qint64 id = store.SaveDigitalSignature(file);
    QVERIFY(id > 0);
    // Saving the same file again makes a new row with the next id; equal pictures are not merged.
    QCOMPARE(store.SaveDigitalSignature(file), id + 1);
    const QString copy = QDir(database_.folder()).filePath(QStringLiteral("copy.jpg"));
    // On success the path asked for comes back, which lets a caller tell it from the empty string
    // given for a missing signature.
    QCOMPARE(store.GetDigitalSignatureImage(id, copy), copy);
    QImage readBack;
    QVERIFY(readBack.load(copy, "JPEG"));
    QCOMPARE(readBack.size(), captured.size());
    // A dark stroke stays dark, the paper stays light.
    QCOMPARE(qGray(readBack.pixel(0, 0)) > 200, true);
    QFile stored(file);
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // The column must hold the file byte for byte: a picture decoded and encoded again could match
    // in size and still differ here.
    QCOMPARE(database_.connection()
                 .query(QStringLiteral("SELECT SI_BILDE FROM SIGNATUR WHERE SI_ID = ?"), {id})
                 .first(QStringLiteral("SI_BILDE"))
                 .toByteArray(),
             stored.readAll());
}

void TestSignaturePadCapture::missingSignatureGivesNoFile()
{
    SignatureStore store(database_.connection(), nullptr);
    const QString file = QDir(database_.folder()).filePath(QStringLiteral("missing.jpg"));
    // An unknown id gives an empty path and must not leave an empty file behind.
    QCOMPARE(store.GetDigitalSignatureImage(987654, file), QString());
    QVERIFY(!QFile::exists(file));
}

void TestSignaturePadCapture::receiptSignaturesByKind()
{
    db::Connection& connection = database_.connection();
    connection.exec(QStringLiteral("INSERT INTO ORDRE (OR_ID, OR_STATUS) VALUES (?, 0)"), {5001});
    connection.exec(QStringLiteral("INSERT INTO SIGNATUR (SI_ID, SI_BILDE) VALUES (?, ?)"),
                    {7001, QByteArray("x")});
    // The kind is looked up by name, so the test does not depend on which id the schema gave the
    // customer's signature.
    const qint64 customerKind =
        connection
            .query(QStringLiteral("SELECT SIT_ID FROM SIGNATURTYPE WHERE UPPER(SIT_NAVN) LIKE '%KUNDE%'"))
            .first(QStringLiteral("SIT_ID"))
            .toLongLong();
    QVERIFY(customerKind > 0);
    connection.exec(
        QStringLiteral("INSERT INTO ORDRESIGNATUR (ORSI_OR_ID, ORSI_SI_ID, ORSI_SIT_ID) VALUES (?, ?, ?)"),
        {5001, 7001, customerKind});
    SignatureStore store(connection, nullptr);
    // The order has a customer signature and no other. Asking for the sales rep's on the same
    // order gives -1, as does asking for order 5002, which has none.
    QCOMPARE(store.GetCustomerSiId(5001), 7001);
    QCOMPARE(store.GetSalesRepSiId(5001), -1);
    QCOMPARE(store.GetCustomerSiId(5002), -1);
}

void TestSignaturePadCapture::promptFollowsTheKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("salesRep");
    // The loop runs through the enum by number, so a kind added after the last name here is not
    // covered until the bound is moved.
    for (int kind = sitUnknown; kind <= sitCustomerSignedInternetDelivery; ++kind) {
        // Kinds 1 to 4, 7 and 8 are signed by the sales rep. Kind 5, for example, fails all three
        // conditions and expects the customer's prompt.
        const bool salesRep = (kind >= 1 && kind <= 4) || kind == 7 || kind == 8;
        QTest::addRow("kind %d", kind) << kind << salesRep;
    }
}

void TestSignaturePadCapture::promptFollowsTheKind()
{
    QFETCH(int, kind);
    QFETCH(bool, salesRep);
    QCOMPARE(TfrmSigPlus::PromptFor(TSignatureType(kind)),
             salesRep ? QStringLiteral("Venter på signatur fra deg (selger)...")
                      : QStringLiteral("Venter på signatur fra kunden..."));
}

void TestSignaturePadCapture::windowReturnsTheFileOnOkAndNothingOnCancel()
{
    TfrmSigPlus window(database_.connection(), nullptr, database_.folder(), [](int) {});
    // The strokes are queued before the call because GetDigitalSignature does not return until the
    // window is done; the timer fires while it waits.
    QTimer::singleShot(0, &window, [&window] {
        signOnTablet(window.SigPlus1());
        pressOk(window.SigPlus1());
    });
    const QString file =
        window.GetDigitalSignature(sitCustomerSignedPackingList, QStringLiteral("Pakkliste"));
    QCOMPARE(file, QDir(database_.folder()).filePath(QStringLiteral("signature.jpg")));
    QVERIFY(QFile::exists(file));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblVenter"))->text(),
             QStringLiteral("Venter på signatur fra kunden..."));

    // The second round closes the window without signing. The result must be empty even though the
    // first round left a signature under the same name.
    QTimer::singleShot(0, &window,
                       [&window] { window.findChild<QPushButton*>(QStringLiteral("btnLukk"))->click(); });
    QCOMPARE(window.GetDigitalSignature(sitSalesRepSignedCreditSlip, QStringLiteral("Kreditnota")),
             QString());
    // The earlier capture of the same name is gone.
    QVERIFY(!QFile::exists(file));
    QCOMPARE(window.SigPlus1().TabletState(), 0);
}

// The window and its labels are widgets, which need a full application object, so this test does
// not use the main without a GUI.
LUMORA_TEST_MAIN(TestSignaturePadCapture)
#include "tst_db_signaturepad.moc"
