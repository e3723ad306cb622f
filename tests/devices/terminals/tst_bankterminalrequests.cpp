/*
 * Drives three request dialogs of a bank terminal: typed input, confirmation and signature. Each
 * test hands whenShown the clerk's actions before it calls Execute, because Execute returns only
 * once the dialog is closed. The returned bool tells Ok from cancel, and the input and signature
 * dialogs give their answer back through a reference argument. Those two keep Ok disabled until
 * there is something new to accept.
 */
#include "devices/SigPlus.h"
#include "devices/SigPlusPad.h"
#include "devices/terminals/BankTerminalRequests.h"
#include "frame/ui/TastaturFull.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "WindowShown.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestBankTerminalRequests : public QObject
{
    Q_OBJECT

    SeededKeyboardLayouts layouts_;

private Q_SLOTS:
    // The layouts are a member so that they outlive the dialogs the slots create; the keyboard is
    // given their address, not a copy.
    void initTestCase() { TfraTastaturFull::setDefaultServices(nullptr, &layouts_); }
    void inputCaptionOfTheKind_data();
    void inputCaptionOfTheKind();
    void inputOkWaitsForAnEdit();
    void confirmation();
    void signatureIsTheDrawingOnScreen();
    void signatureWithoutDrawingIsRefused();
};

void TestBankTerminalRequests::inputCaptionOfTheKind_data()
{
    // Kind 2 has a caption of its own; kind 1 stands for a kind without one and must give an empty
    // title and header.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("e-mail") << 2 << QStringLiteral("Skriv inn epostadresse");
    QTest::newRow("other") << 1 << QString();
}

void TestBankTerminalRequests::inputCaptionOfTheKind()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    TfrmBankTerminalInputRequest dialog;
    whenShown(dialog, [&dialog] { dialog.btnCancel->click(); });
    // Starts with old text so that the empty string at the end proves a cancel clears the answer
    // instead of leaving it alone.
    QString response = QStringLiteral("gammelt");
    QVERIFY(!dialog.Execute(
        {QStringLiteral("kari@example.no"), QStringLiteral("Kvittering på e-post?"), kind}, response));
    QCOMPARE(dialog.windowTitle(), caption);
    QCOMPARE(dialog.lblHeader->text(), caption);
    QCOMPARE(dialog.lblRequest->text(), QStringLiteral("Kvittering på e-post?"));
    QCOMPARE(response, QString());
}

void TestBankTerminalRequests::inputOkWaitsForAnEdit()
{
    TfrmBankTerminalInputRequest dialog;
    // Starts as true so that the later check also fails if the scripted actions never ran. Ok must
    // be disabled while the field still holds the proposed address, and enabled once other text is
    // set.
    bool okAtFirst = true;
    whenShown(dialog, [&] {
        okAtFirst = dialog.btnOk->isEnabled();
        dialog.txtResponse->setText(QStringLiteral("ola@example.no"));
        dialog.btnOk->click();
    });
    QString response;
    QVERIFY(dialog.Execute({QStringLiteral("kari@example.no"), QStringLiteral("E-post"), 2}, response));
    QVERIFY(!okAtFirst);
    QCOMPARE(response, QStringLiteral("ola@example.no"));
}

void TestBankTerminalRequests::confirmation()
{
    TfrmBankTerminalConfirmationRequest dialog;
    whenShown(dialog, [&dialog] { dialog.btnOk->click(); });
    QVERIFY(dialog.Execute({QString(), QStringLiteral("Godkjenn beløp?"), 0}));
    QCOMPARE(dialog.lblHeader->text(), QStringLiteral("Bekreft"));
}

void TestBankTerminalRequests::signatureIsTheDrawingOnScreen()
{
    TfrmBankTerminalSignatureRequest dialog;
    bool okBeforeDrawing = true;
    whenShown(dialog, [&] {
        okBeforeDrawing = dialog.btnOk->isEnabled();
        dialog.tablet().PenDown(QPoint(10, 10));
        dialog.tablet().PenMove(QPoint(100, 40));
        dialog.tablet().PenUp();
        dialog.btnOk->click();
    });
    QByteArray picture;
    QVERIFY(dialog.Execute({QString(), QStringLiteral("Kunden signerer"), 0}, picture));
    QVERIFY(!okBeforeDrawing);
    QCOMPARE(dialog.lblHeader->text(), QStringLiteral("Signatur"));
    const QImage image = QImage::fromData(picture, "PNG");
    QVERIFY(!image.isNull());
    // The picture counts as inked at the first pixel with a grey value below 128, so a valid but
    // blank PNG fails here.
    bool inked = false;
    for (int y = 0; y < image.height() && !inked; ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = qGray(image.pixel(x, y)) < 128;
    QVERIFY(inked);
}

void TestBankTerminalRequests::signatureWithoutDrawingIsRefused()
{
    TfrmBankTerminalSignatureRequest dialog;
    whenShown(dialog, [&] {
        dialog.tablet().PenDown(QPoint(10, 10));
        dialog.btnClear->click();
        // Ok stays disabled: a click does nothing, the clerk can only refuse.
        dialog.btnOk->click();
        dialog.btnCancel->click();
    });
    // Filled beforehand so that the refusal is seen to empty it.
    QByteArray picture = "x";
    QVERIFY(!dialog.Execute({QString(), QStringLiteral("Kunden signerer"), 0}, picture));
    QVERIFY(picture.isEmpty());
}

LUMORA_TEST_MAIN(TestBankTerminalRequests)
#include "tst_bankterminalrequests.moc"
