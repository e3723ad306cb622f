/*
 * Operates the copy window as a clerk would, by clicking its buttons and filling its fields, and
 * reads the outcome from the widgets, the recording printer and the database. Before each test
 * init lays down two receipts: 510, which has a print file, and the cancelled 509, which has none.
 * The window helper builds, prepares and shows a window on these, and much of what is checked
 * follows from 510 being the first row. Messages to the clerk go through a scripted prompter, so
 * an expected message has to be announced before the click that brings it up.
 */
#include "XZReportFixture.h"

#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/ui/Tastatur.h"
#include "settlement/PrintCopyWindow.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <functional>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

namespace {

const QString secondCopyRefused =
    QStringLiteral("Det er ikke lov å skrive ut kopi mer enn èn kopi. (Kassasystemforskrifta : § 2-6 (4))");

// Uses the same folder rule as the reprinter, id / 255, so 510 lands in Receipt/2. The UTF-8 mark
// in front tells the reader how to decode the text.
void writeCopyWindowPrintFile(const QString& folder, qint64 id, const QString& text)
{
    const QString path = QDir(folder).filePath(QStringLiteral("Receipt/%1/%2.txt").arg(id / 255).arg(id));
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8().prepend("\xef\xbb\xbf"));
}

} // namespace

// The copy window over its rules, offscreen: the list, the preview, the search and the copy.
class TestDbPrintCopyWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    IniDocument ini_;
    RecordingJobPrinter printer_;
    ScriptedPrompter prompter_;
    db::Connection& c() { return database_->connection(); }

    // Returns a window that is already visible. The two callbacks are set before Prepare and are
    // empty unless a test passes them; a test that expects the slip or A4 button to work has to
    // supply its own.
    std::unique_ptr<TfrmPrintCopy> window(TPrintType type, std::function<void(qint64)> slips = {},
                                          std::function<void(qint64)> a4 = {})
    {
        // The rule here refuses whenever it is asked. The first copy still goes through because a
        // receipt without a mark does not lead to the question.
        CopyReprintServices services{c(),
                                     ini_,
                                     [] { throw Exception(secondCopyRefused); },
                                     &printer_,
                                     database_->folder(),
                                     QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                                     QByteArray("\x1b"
                                                "i")};
        auto w = std::make_unique<TfrmPrintCopy>(services, prompter_);
        w->printChangeProductSlips = std::move(slips);
        w->printA4Copy = std::move(a4);
        w->Prepare(type);
        w->show();
        return w;
    }
    QString cell(TfrmPrintCopy& w, int row, int column) { return w.dbgPrints->item(row, column)->text(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }
    void init()
    {
        setUpSettlementShop(c());
        c().exec("DELETE FROM KUNDE");
        c().exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (1, 'Kontantkunde')");
        // Ten minutes back keeps both receipts recent and in the past. They share the same time,
        // so the time alone cannot put 510 above 509.
        const QDateTime now = QDateTime::currentDateTime().addSecs(-600);
        addFixtureReceipt(c(), 509, 1, now, {{"V1", "1", "20", "0", "15"}}, {});
        addFixtureReceipt(c(), 510, 0, now, {{"V1", "2", "12.5", "0", "15"}}, {{1, "25"}});
        c().exec("UPDATE ORDRE SET OR_KU_ID = 1");
        writeCopyWindowPrintFile(database_->folder(), 510, QStringLiteral("Butikken\r\nBrød     25,00\r\n"));
        printer_ = RecordingJobPrinter();
        prompter_ = ScriptedPrompter();
        ini_ = IniDocument();
    }

    void theWindowFitsTheTouchScreen()
    {
        const auto w = window(ptReceipt);
        QVERIFY(w->width() <= 1024 && w->height() <= 768);
        // Only visible buttons are measured, since those hidden by the settings cannot be touched.
        for (QPushButton* button : w->findChildren<QPushButton*>())
            if (button->isVisible())
                QVERIFY2(button->height() >= 40, qPrintable(button->objectName()));
    }

    void theListIsNewestFirstWithTheCancelledInBoldRed()
    {
        const auto w = window(ptReceipt);
        QCOMPARE(w->dbgPrints->rowCount(), 2);
        QCOMPARE(cell(*w, 0, 0), QStringLiteral("510"));
        // The amount is 2 × 12.5, shown with a decimal comma and two decimals.
        QCOMPARE(cell(*w, 0, 2), QStringLiteral("25,00"));
        QCOMPARE(cell(*w, 1, 0), QStringLiteral("509"));
        QVERIFY(w->dbgPrints->item(1, 0)->font().bold());
        QCOMPARE(w->dbgPrints->item(1, 0)->foreground().color(), QColor(Qt::red));
        QVERIFY(!w->dbgPrints->item(0, 0)->font().bold());
        // The first row is chosen from the start, so its file is already in the preview.
        // QPlainTextEdit gives back line ends as \n, although the file holds \r\n.
        QCOMPARE(w->memFileContents->toPlainText(), QStringLiteral("Butikken\nBrød     25,00\n"));
        QVERIFY(!w->bbtnUp->isEnabled());
        QVERIFY(w->bbtnDown->isEnabled());

        // With two rows one step down reaches the end of the list, so the enabled states of the
        // two buttons swap.
        w->bbtnDown->click();
        QCOMPARE(w->memFileContents->toPlainText(), QString()); // 509 has no print file
        QVERIFY(w->bbtnUp->isEnabled());
        QVERIFY(!w->bbtnDown->isEnabled());
    }

    void printCopiesTheChosenReceiptOnceAndCloses()
    {
        auto w = window(ptReceipt);
        w->OKBtn->click();
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(printer_.played.size(), 1);
        QVERIFY(printer_.played.first().contains(QStringLiteral("*Brød     25,00")));
        QVERIFY(!c().query("SELECT OR_KOPI_UTSKREVET FROM ORDRE WHERE OR_ID = 510").value(0, 0).isNull());

        // Has to be registered before the second window's print click. The mark that the first
        // window left in the database is what triggers the refusal.
        prompter_.expectMessage(secondCopyRefused);
        w = window(ptReceipt);
        w->OKBtn->click();
        // A refused copy still closes the window as accepted, so the result does not tell whether
        // anything was printed; the unchanged job count does.
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QCOMPARE(printer_.played.size(), 1);
        QCOMPARE(prompter_.problems(), QString());
    }

    void searchFindsByNumberAndRefusesABadAmount()
    {
        const auto w = window(ptReceipt);
        w->meBongNummer->setText(QStringLiteral("509"));
        w->btnSearch->click();
        QCOMPARE(w->dbgPrints->rowCount(), 1);
        QCOMPARE(cell(*w, 0, 0), QStringLiteral("509"));

        w->meBongNummer->clear();
        w->meSearchAmount->setText(QStringLiteral("tolv"));
        prompter_.expectMessage(QStringLiteral("Du må taste inn et gyldig beløp"));
        w->btnSearch->click();
        // A bad amount empties the list instead of leaving the former result, and without a row
        // there is nothing to print, so the print button is disabled.
        QCOMPARE(w->dbgPrints->rowCount(), 0);
        QVERIFY(!w->OKBtn->isEnabled());

        w->btnClearFilter->click();
        QCOMPARE(w->dbgPrints->rowCount(), 2);
        QVERIFY(w->OKBtn->isEnabled());
        QCOMPARE(prompter_.problems(), QString());
    }

    void theKeypadStandsInForThePreviewWhileANumberIsTyped()
    {
        const auto w = window(ptReceipt);
        // The focus event is sent by hand, so the test does not depend on the offscreen window
        // becoming active.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(w->meBongNummer, &in);
        QCOMPARE(w->pnlRight->currentWidget(), static_cast<QWidget*>(w->fraTastatur1));
        w->meBongNummer->setText(QStringLiteral("509"));
        // Enter on the keypad starts the search just as the search button does. Leaving the field
        // afterwards brings the preview back.
        w->fraTastatur1->findChild<QPushButton*>(QStringLiteral("btnEnter"))->click();
        QCOMPARE(w->dbgPrints->rowCount(), 1);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(w->meBongNummer, &out);
        QCOMPARE(w->pnlRight->currentWidget()->findChild<QPlainTextEdit*>(), w->memFileContents);
    }

    // A missing setting and "0" both keep the button away. The empty string in the first row means
    // that the key is not written at all.
    void exchangeSlipsAreOfferedWhereTheShopUsesThem_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("offered");
        QTest::newRow("not set") << QString() << false;
        QTest::newRow("off") << "0" << false;
        QTest::newRow("on") << "1" << true;
    }
    void exchangeSlipsAreOfferedWhereTheShopUsesThem()
    {
        QFETCH(QString, setting);
        QFETCH(bool, offered);
        ini_ = IniDocument();
        if (!setting.isEmpty())
            ini_.WriteString(QStringLiteral("General"), QStringLiteral("EnableChangeProductSlip"), setting);
        QList<qint64> slipsOf;
        const auto w = window(ptReceipt, [&](qint64 id) { slipsOf.append(id); });
        QCOMPARE(w->btnSkrivByttekort->isVisible(), offered);
        if (!offered)
            return;
        w->btnSkrivByttekort->click();
        // The callback gets the number of the chosen row, and the window stays open afterwards,
        // unlike after an ordinary copy.
        QCOMPARE(slipsOf, QList<qint64>{510});
        QVERIFY(w->isVisible());
    }

    // The button needs both a named template and a receipt: the last row names a template but
    // lists settlements, and still gets no button.
    void theA4CopyIsOfferedWhereTheShopNamesItsTemplate_data()
    {
        QTest::addColumn<QString>("formName");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("offered");
        QTest::newRow("no template named") << "" << int(ptReceipt) << false;
        QTest::newRow("a receipt") << "Faktura" << int(ptReceipt) << true;
        QTest::newRow("a settlement") << "Faktura" << int(ptOppgjor) << false;
    }
    void theA4CopyIsOfferedWhereTheShopNamesItsTemplate()
    {
        QFETCH(QString, formName);
        QFETCH(int, type);
        QFETCH(bool, offered);
        ini_.WriteString(QStringLiteral("Receipt"), QStringLiteral("FormName"), formName);
        QList<qint64> printed;
        const auto w = window(TPrintType(type), {}, [&printed](qint64 id) { printed << id; });
        QCOMPARE(w->btnPrintA4->isVisible(), offered);
        if (!offered)
            return;
        // Moves on to 509 first, so the callback must get the currently chosen row and not simply
        // the first one.
        w->bbtnDown->click();
        w->btnPrintA4->click();
        QCOMPARE(printed, QList<qint64>{509});
        // A4 is not the copy: the window stays open and the receipt is not marked as copied.
        QVERIFY(w->isVisible());
        QVERIFY(c().query("SELECT OR_KOPI_UTSKREVET FROM ORDRE WHERE OR_ID = 509").value(0, 0).isNull());
    }

    // A settlement has no amount to show and is not searched for, so the third column, the search
    // panel and the preview side are all hidden.
    void settlementsAreListedWithoutSearchOrPreview()
    {
        c().exec(
            "INSERT INTO OPPGJOR (OP_ID, OP_AN_ID, OP_TIDSPUNKT, OP_STATUS, OP_TYPE) VALUES (7, 'K1', ?, 1, "
            "'NORMAL')",
            {QDateTime::currentDateTime().addDays(-2)});
        const auto w = window(ptOppgjor);
        QCOMPARE(w->lblCaption->text(), QStringLiteral("Trykk på et oppgjør, deretter Skriv ut."));
        QCOMPARE(w->dbgPrints->horizontalHeaderItem(0)->text(), QStringLiteral("Oppgjør nr."));
        QCOMPARE(w->dbgPrints->rowCount(), 1);
        QCOMPARE(cell(*w, 0, 0), QStringLiteral("7"));
        QVERIFY(w->dbgPrints->isColumnHidden(2));
        QVERIFY(!w->pnlSearch->isVisible());
        QVERIFY(!w->pnlRight->isVisible());
    }
};

// The tests create widgets, which need a QApplication, so the guiless main would not do here.
LUMORA_TEST_MAIN(TestDbPrintCopyWindow)
#include "tst_db_printcopywindow.moc"
