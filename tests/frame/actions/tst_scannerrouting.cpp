#include "FakeMainWindow.h"
#include "frame/actions/ScannerRouting.h"
#include "frame/log/Logger.h"
#include "frame/log/RecordingSink.h"
#include "frame/log/TextLog.h"
#include "frame/login/SerialScanner.h"
#include "frame/ui/MaskEdit.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QQueue>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// The sales screen as the scanner sees it: an item-number field of the mask kind, without a mask, that takes
// the focus for a scan.
class TfrmOrdre : public QWidget
{
    Q_OBJECT
public:
    TfrmOrdre()
    {
        auto* layout = new QVBoxLayout(this);
        // Held as a QLineEdit pointer although it is a MaskEdit, so what marks it as a mask editor
        // is its real class, not a mask.
        edtVareNr = new MaskEdit(this);
        // The object name appears in the trace line that maskEditorTraceFromLevelFour looks for.
        edtVareNr->setObjectName(QStringLiteral("edtVareNr"));
        note = new QLineEdit(this);
        note->setObjectName(QStringLiteral("edtNote"));
        layout->addWidget(edtVareNr);
        layout->addWidget(note);
    }
    // Q_INVOKABLE makes the method callable by name through the meta-object, so a caller can reach
    // it without knowing this class.
    Q_INVOKABLE void SetReadyForScan() { edtVareNr->setFocus(); }

    QLineEdit* edtVareNr;
    QLineEdit* note;
};

// The windows that take a scanned code as typed keys, and the web-order return with its scan field, a line
// editor with an input mask.
class TfrmLojaleKunderDlg : public QWidget
{
    Q_OBJECT
};

// Q_OBJECT is needed although the class adds nothing: without it the meta-object would report the
// name QWidget, and the window could not be told from others.
class TChromeBrowserFrm : public QWidget
{
    Q_OBJECT
};

class TfrmInternettRetur : public QWidget
{
    Q_OBJECT
public:
    TfrmInternettRetur()
    {
        edtScan = new QLineEdit(this);
        edtScan->setObjectName(QStringLiteral("edtScan"));
        // In a Qt input mask "n" allows a letter or digit but does not require one, so codes
        // shorter than the mask fit as well.
        edtScan->setInputMask(QStringLiteral("nnnnnnnnnnnnnnnnnnnn;"));
    }
    Q_INVOKABLE void SetReadyForScan() { edtScan->setFocus(); }

    QLineEdit* edtScan;
};

namespace {

class QueuedScanner final : public ISerialScanner
{
public:
    Handler BarcodeScanned() const override { return handler; }
    void SetBarcodeScanned(Handler h) override { handler = std::move(h); }
    bool HasBarcodes() const override { return !codes.isEmpty(); }
    // QQueue must not be empty when dequeue is called, so the caller has to ask HasBarcodes first.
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
    // Both flags start off, so a test that sets neither runs as if the start screen were not on
    // display.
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
        // The vector owns the screen and the list holds plain pointers. A unique_ptr keeps the
        // screen at a fixed address when the vector grows, so the pointers in the list stay valid.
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
        // Takes the objects above by reference, so it stays below them.
        ScannerRouting routing{window, start, host, textLog, logger};
        std::shared_ptr<RecordingSink> logged = std::make_shared<RecordingSink>();
        Fixture()
        {
            // The scanner is attached after construction; the tests then call the handler
            // themselves instead of waiting for the scanner to report a code.
            routing.SetScanner(&scanner);
            logger.AddSink(logged);
        }
        QString textLogContents() const
        {
            QFile file(textLog.LogFilename());
            // A file that cannot be opened, for instance because nothing was logged, reads as
            // empty text, so a check that a line is absent still works.
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        }
    };

    static void activate(QWidget& window, QWidget* focus)
    {
        window.show();
        window.activateWindow();
        // Keyboard focus belongs to the active window, so activation has to be complete before the
        // focus is set and checked.
        QVERIFY(QTest::qWaitForWindowActive(&window, HangGuardMs));
        focus->setFocus();
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), focus, HangGuardMs);
    }

private Q_SLOTS:
    void maskEditorCode_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<QString>("typed");
        // The prefix 10 and the last two characters go: 10 123456789 05 leaves 123456789.
        QTest::newRow("13 characters from 10") << "1012345678905"
                                               << "123456789";
        // At eight characters only the prefix goes, leaving 123456. Nothing is cut at the end.
        QTest::newRow("8 characters from 10") << "10123456"
                                              << "123456";
        // One character below the shortest length that is cut, so the prefix 10 stays.
        QTest::newRow("7 characters stay whole") << "1012345"
                                                 << "1012345";
        // One character above the longest length that is cut, so it stays whole in spite of the
        // prefix.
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
        // The focus starts in the note field, to show that a scan moves it to the item number
        // instead of filling whichever editor has it.
        activate(screen, screen.note);
        QSignalSpy entered(screen.edtVareNr, &QLineEdit::returnPressed);
        f.scanner.codes.enqueue(QStringLiteral("1012345678905"));
        f.routing.HandleSerialScannedCode();
        QCOMPARE(QApplication::focusWidget(), screen.edtVareNr);
        QCOMPARE(screen.edtVareNr->text(), QStringLiteral("123456789"));
        // The wait sees only signals sent after it begins, so Enter has to arrive through the
        // event loop after the handler has returned. The text is already in the field by then.
        QVERIFY(entered.wait(HangGuardMs));
        QVERIFY(!f.scanner.HasBarcodes());
    }

    void windowWithoutEditorIsMadeReadyForScan()
    {
        Fixture f;
        TfrmOrdre screen;
        screen.edtVareNr->setFocusPolicy(Qt::StrongFocus);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen, HangGuardMs));
        // Puts the focus on the window itself, so no editor is active and the routing has to call
        // SetReadyForScan to get one.
        screen.setFocus();
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QCOMPARE(QApplication::focusWidget(), screen.edtVareNr);
        // The code does not begin with 10, so it arrives without a cut.
        QCOMPARE(screen.edtVareNr->text(), QStringLiteral("7038010000737"));
    }

    void plainEditorOutsideASaleLeavesTheCodeQueued()
    {
        Fixture f;
        // A plain editor without a mask, in a window of no known class, is not a target. The code
        // must be neither typed nor dropped.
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
        // Both flags are needed for this case: automatic settlement is on and the start screen is
        // on display.
        f.start.reconciliation = true;
        f.start.shown = true;
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QCOMPARE(f.scanner.codes.size(), 1);
        QVERIFY(f.window.ran.isEmpty());
        QCOMPARE(f.logged->lines().size(), 1);
        // Compares only the level and the text at the end of the line, so whatever the logger puts
        // in front does not matter.
        QVERIFY(f.logged->lines().first().endsWith(
            QStringLiteral(" WRN Automatic reconciliation in progress, scanner ignored")));
    }

    void ignoredWhileTheTimeClockReadsTheScanner()
    {
        Fixture f;
        f.start.shown = true;
        // The start screen is shown and would otherwise react to the scan, so the empty action
        // list is due to this flag. The code stays in the queue for whoever reads the scanner
        // meanwhile.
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
        // With sales switched off the same scan falls through to the time clock action.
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

    void maskEditorTraceFromLevelFour_data()
    {
        QTest::addColumn<int>("logLevel");
        QTest::addColumn<bool>("traced");
        QTest::newRow("level 3") << 3 << false;
        QTest::newRow("level 4") << 4 << true;
    }
    void maskEditorTraceFromLevelFour()
    {
        QFETCH(int, logLevel);
        QFETCH(bool, traced);
        Fixture f;
        // The level has to be set before the scan, since it decides whether the trace line is
        // written: at 3 it is missing, at 4 it is there.
        f.textLog.setLogLevel(logLevel);
        TfrmOrdre screen;
        // The item field has the focus from the start, so the code goes in without the window
        // being made ready.
        activate(screen, screen.edtVareNr);
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QCOMPARE(f.textLogContents().contains(
                     QStringLiteral("Serial scanner sent keyboard #13 in control edtVareNr")),
                 traced);
    }

    void theWebOrderReturnIsMadeReadyForScan()
    {
        Fixture f;
        TfrmInternettRetur window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window, HangGuardMs));
        // Focus on the window instead of its field, so the routing has to make the return window
        // ready before it can deliver the code.
        window.setFocus();
        f.scanner.codes.enqueue(QStringLiteral("1012345678905"));
        f.routing.HandleSerialScannedCode();
        QCOMPARE(QApplication::focusWidget(), window.edtScan);
        // The scan field counts as a mask editor because of its input mask, so the code is cut as
        // in the sales screen: 10 and 05 go.
        QCOMPARE(window.edtScan->text(), QStringLiteral("123456789"));
    }

    void windowsThatTakeTypedCodes_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("traced");
        // Only the loyal customers dialog leaves a trace line at this level; the browser takes the
        // code without one.
        QTest::newRow("loyal customers") << "TfrmLojaleKunderDlg" << true;
        QTest::newRow("browser") << "TChromeBrowserFrm" << false;
    }
    void windowsThatTakeTypedCodes()
    {
        QFETCH(QString, windowClass);
        QFETCH(bool, traced);
        Fixture f;
        // Level 3 is enough for this line, while the mask editor trace needs level 4.
        f.textLog.setLogLevel(3);
        std::unique_ptr<QWidget> window;
        if (windowClass == QLatin1String("TfrmLojaleKunderDlg"))
            window = std::make_unique<TfrmLojaleKunderDlg>();
        else
            window = std::make_unique<TChromeBrowserFrm>();
        auto* field = new QLineEdit(window.get());
        activate(*window, field);
        QSignalSpy entered(field, &QLineEdit::returnPressed);
        // The typed code arrives whole, without the cut a mask editor gets.
        f.scanner.codes.enqueue(QStringLiteral("1012345678905"));
        f.routing.HandleSerialScannedCode();
        // The queue is empty as soon as the handler returns, but the keys arrive later. The text
        // is therefore compared only after Enter has been seen.
        QVERIFY(!f.scanner.HasBarcodes());
        QVERIFY(entered.wait(HangGuardMs));
        QCOMPARE(field->text(), QStringLiteral("1012345678905"));
        QCOMPARE(f.textLogContents().contains(
                     QStringLiteral("Sending 1012345678905 from scanner to TfrmLojaleKunderDlg")),
                 traced);
    }

    void aMaskEditorAndTheLoyalCustomersDialogEachTakeACode()
    {
        Fixture f;
        TfrmLojaleKunderDlg dialog;
        auto* phone = new QLineEdit(&dialog);
        // The mask makes this a mask editor inside a window that also takes typed codes, so both
        // routes apply in a single call.
        phone->setInputMask(QStringLiteral("nnnnnnnnnnnnnnnnnnnn;"));
        activate(dialog, phone);
        f.scanner.codes.enqueue(QStringLiteral("1012345678905"));
        // Two codes are needed because each route takes one from the queue: the mask editor gets
        // the first, the dialog the second.
        f.scanner.codes.enqueue(QStringLiteral("98765432"));
        f.routing.HandleSerialScannedCode();
        QVERIFY(!f.scanner.HasBarcodes());
        // The first code is set at once, the second follows as keys typed after it.
        QTRY_COMPARE_WITH_TIMEOUT(phone->text(), QStringLiteral("98765432"), HangGuardMs);
    }

    void theFocusedEditor_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("editor");
        QTest::newRow("line editor") << "line" << true;
        // A spin box holds the focus itself and keeps its line editor as a child, so the routing
        // has to look inside the focused widget.
        QTest::newRow("spin box") << "spin" << true;
        QTest::newRow("editable combo box") << "combo" << true;
        // A combo box that is not editable has no line editor, so there is nothing to type into.
        QTest::newRow("fixed combo box") << "fixed combo" << false;
        // Editors elsewhere in the form do not count: only the focused widget may supply one.
        QTest::newRow("form holding an editor") << "form" << false;
    }
    void theFocusedEditor()
    {
        QFETCH(QString, focused);
        QFETCH(bool, editor);
        QWidget form;
        auto* line = new QLineEdit(&form);
        auto* spin = new QSpinBox(&form);
        auto* combo = new QComboBox(&form);
        combo->setEditable(true);
        auto* fixedCombo = new QComboBox(&form);
        // The casts give the branches a common type, which the conditional operator needs for
        // pointers to different widget classes.
        QWidget* target = focused == QLatin1String("line")          ? static_cast<QWidget*>(line)
                          : focused == QLatin1String("spin")        ? static_cast<QWidget*>(spin)
                          : focused == QLatin1String("combo")       ? static_cast<QWidget*>(combo)
                          : focused == QLatin1String("fixed combo") ? static_cast<QWidget*>(fixedCombo)
                                                                    : &form;
        activate(form, target);
        QLineEdit* found = ScannerRouting::GetActiveEditControl();
        QCOMPARE(found != nullptr, editor);
        // A line editor is found as itself, while a spin box or editable combo box gives its inner
        // editor, whose parent is the focused widget.
        if (found)
            QVERIFY(found == target || found->parentWidget() == target);
    }

    void openSaleKeepsTheStartScreenActionsAway()
    {
        Fixture f;
        f.start.shown = true;
        // One registered sales screen is enough to block the start screen actions, even while the
        // start screen is reported as shown.
        f.host.CreateSalesScreen({});
        f.scanner.codes.enqueue(QStringLiteral("7038010000737"));
        f.routing.HandleSerialScannedCode();
        QVERIFY(f.window.ran.isEmpty());
    }
};

// Real windows and focus need a QApplication, so this test uses the main macro for tests with
// widgets.
LUMORA_TEST_MAIN(TestScannerRouting)
#include "tst_scannerrouting.moc"
