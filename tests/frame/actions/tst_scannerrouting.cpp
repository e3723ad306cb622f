#include "FakeMainWindow.h"
#include "frame/actions/ScannerRouting.h"
#include "frame/log/Logger.h"
#include "frame/log/TextLog.h"
#include "frame/login/SerialScanner.h"

#include <QApplication>
#include <QLineEdit>
#include <QQueue>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

// The sales screen as the scanner sees it: an item-number field that takes the focus for a scan.
class TfrmOrdre : public QWidget
{
    Q_OBJECT
public:
    TfrmOrdre()
    {
        auto* layout = new QVBoxLayout(this);
        edtVareNr = new QLineEdit(this);
        edtVareNr->setObjectName(QStringLiteral("edtVareNr"));
        edtVareNr->setInputMask(QStringLiteral("nnnnnnnnnnnnnnnnnnnn;"));
        note = new QLineEdit(this);
        note->setObjectName(QStringLiteral("edtNote"));
        layout->addWidget(edtVareNr);
        layout->addWidget(note);
    }
    Q_INVOKABLE void SetReadyForScan() { edtVareNr->setFocus(); }

    QLineEdit* edtVareNr;
    QLineEdit* note;
};

namespace {

class QueuedScanner final : public ISerialScanner
{
public:
    Handler BarcodeScanned() const override { return handler; }
    void SetBarcodeScanned(Handler h) override { handler = std::move(h); }
    bool HasBarcodes() const override { return !codes.isEmpty(); }
    QString GetNextBarcode() override { return codes.dequeue(); }
    bool Enabled() const override { return true; }
    void SetEnabled(bool) override {}

    Handler handler;
    QQueue<QString> codes;
};

class StartScreen final : public IScanStartScreen
{
public:
    bool ReconciliationAutoMode() const override { return reconciliation; }
    bool StartScreenShown() const override { return shown; }
    bool reconciliation = false;
    bool shown = false;
};

// One sales screen registered with the host, as the real host finds its windows.
class WidgetHost final : public ISalesScreenHost
{
public:
    QList<ISalesScreen*> SalesScreens() override { return screens; }
    ISalesScreen* CreateSalesScreen(const NewSalesScreen& settings) override
    {
        owned.push_back(std::make_unique<FakeSalesScreen>(settings));
        screens.append(owned.back().get());
        return screens.last();
    }
    QList<ISalesScreen*> screens;
    std::vector<std::unique_ptr<FakeSalesScreen>> owned;
};

} // namespace

class TestScannerRouting : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        QTemporaryDir folder;
        TextLog textLog{folder.path()};
        TLogger logger;
        FakeMainWindow window;
        StartScreen start;
        WidgetHost host;
        QueuedScanner scanner;
        ScannerRouting routing{window, start, host, textLog, logger};
        Fixture() { routing.SetScanner(&scanner); }
    };

    static void activate(QWidget& window, QWidget* focus)
    {
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focus->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focus);
    }

private Q_SLOTS:
    void maskEditorCode_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QString>("typed");
        QTest::newRow("13 characters from 10") << "1012345678905"
                                               << "123456789";
        QTest::newRow("8 characters from 10") << "10123456"
                                              << "123456";
        QTest::newRow("7 characters stay whole") << "1012345"
                                                 << "1012345";
        QTest::newRow("14 characters stay whole") << "10123456789012"
                                                  << "10123456789012";
        QTest::newRow("other prefix") << "20123456789012"
                                      << "20123456789012";
    }
    void maskEditorCode()
    {
        QFETCH(QString, scanned);
        QFETCH(QString, typed);
        QCOMPARE(ScannerRouting::CodeForMaskEditor(scanned), typed);
    }

    void codeReachesTheSalesScreensItemField()
    {
        Fixture f;
        TfrmOrdre screen;
        activate(screen, screen.note);
        QSignalSpy entered(screen.edtVareNr, &QLineEdit::returnPressed);
        f.scanner.codes.enqueue(QStringLiteral("1012345678905"));
        f.routing.HandleSerialScannedCode();
        QCOMPARE(QApplication::focusWidget(), screen.edtVareNr);
        QCOMPARE(screen.edtVareNr->text(), QStringLiteral("123456789"));
        QVERIFY(entered.wait(1000));
        QVERIFY(!f.scanner.HasBarcodes());
    }

    void windowWithoutEditorIsMadeReadyForScan()
    {
        Fixture f;
        TfrmOrdre screen;
        screen.edtVareNr->setFocusPolicy(Qt::StrongFocus);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        screen.setFocus();
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QCOMPARE(screen.edtVareNr->text(), QStringLiteral("7038010000737"));
    }

    void plainEditorOutsideASaleLeavesTheCodeQueued()
    {
        Fixture f;
        QWidget other;
        auto* edit = new QLineEdit(&other);
        activate(other, edit);
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QVERIFY(edit->text().isEmpty());
        QCOMPARE(f.scanner.codes.size(), 1);
    }

    void automaticSettlementLeavesTheCodeQueued()
    {
        Fixture f;
        f.start.reconciliation = true;
        f.start.shown = true;
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QCOMPARE(f.scanner.codes.size(), 1);
        QVERIFY(f.window.ran.isEmpty());
    }

    void ignoredWhileTheTimeClockReadsTheScanner()
    {
        Fixture f;
        f.start.shown = true;
        f.routing.SetIgnoreScanner(true);
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QVERIFY(f.window.ran.isEmpty());
        QCOMPARE(f.scanner.codes.size(), 1);
    }

    void scanOnTheStartScreenStartsASaleOrTheTimeClock_data()
    {
        QTest::addColumn<bool>("salesEnabled");
        QTest::addColumn<QString>("action");
        QTest::newRow("sales on") << true << "actiEkspedere";
        QTest::newRow("sales off") << false << "actiTimereg";
    }
    void scanOnTheStartScreenStartsASaleOrTheTimeClock()
    {
        QFETCH(bool, salesEnabled);
        QFETCH(QString, action);
        Fixture f;
        f.start.shown = true;
        if (!salesEnabled)
            f.window.disabled.insert(QStringLiteral("actiEkspedere"));
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QCOMPARE(f.window.ran, QStringList{action});
    }

    void openSaleKeepsTheStartScreenActionsAway()
    {
        Fixture f;
        f.start.shown = true;
        f.host.CreateSalesScreen({});
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QVERIFY(f.window.ran.isEmpty());
    }
};

QTEST_MAIN(TestScannerRouting)
#include "tst_scannerrouting.moc"
