/*
 * Tests printing of shelf labels from the scanned number to the previewed page, over a real
 * database. LabelRig answers the questions the label window asks: the login accepts whoever is
 * proposed, quantities come from answers, and finished documents go to shown. A test queues
 * answers and expected messages before the call that uses them, and checks problems() afterwards.
 * Dialogs that block are worked from a zero timer started just before the click that opens them.
 * The first tests need no window and check LabelTable, which turns quantities into table rows.
 */
#include "customers/BonusBackOffice.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "reports/FormularUtskrift.h"
#include "reports/FormularUtskriftDlg.h"
#include "reports/LabelTable.h"
#include "reports/ReportPrinters.h"
#include "reports/ShippedForms.h"
#include "reports/VareUtvalgFraLumoraDlg.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Sends every job to the same file whatever printer is named, so a later job replaces an earlier
// one.
class LabelPdfPrinters final : public IReportPrinters
{
public:
    QStringList names() const override { return {QStringLiteral("Etikett")}; }
    QString defaultName() const override { return QStringLiteral("Etikett"); }
    std::unique_ptr<QPagedPaintDevice> open(const QString&) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(folder_.filePath(QStringLiteral("labels.pdf")));
        return printer;
    }

private:
    QTemporaryDir folder_;
};

} // namespace

// The label window over a shop with three products and an alias, the chooser previewing into a list.
struct LabelRig
{
    // The schema comes first, as all the statements after it need its tables.
    LabelRig()
    {
        upgradeToProgramSchema(shop);
        // The first name has spaces around it on purpose: the tests expect it trimmed in the list
        // and on the label.
        shop.connection().exec(
            "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('1001', ' Kaffe 500 g ', 59.9), "
            "('123456789', 'Hylleknekt', 10), ('2001', 'Paraply', 199)");
        // A scan of this number must lead to product 1001.
        shop.connection().exec("INSERT INTO VAREALIAS (VR_ID, VR_VA_ID) VALUES ('7038010000010', '1001')");
        ShippedForms::writeMissing(shop.folder());
        // Changes the row already in the table; without one, the update would set nothing.
        shop.connection().exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12'");
    }

    // The caller owns the window. Its services refer to the rig, so the rig must be declared
    // before the pointer that holds the window.
    TfrmFormularUtskrift* window()
    {
        LabelWindowServices services{
            [this]() -> db::Connection& { return shop.connection(); },
            ini,
            prompter,
            [](int, const QString& proposed) {
                // Whoever is proposed is accepted, so a refusal in a test comes from the window
                // itself and not from the login.
                return std::make_optional(std::make_pair(proposed, QStringLiteral("Kari")));
            },
            [] { return std::optional<QString>(); },
            [this](const QString& caption, const QString&, const QString&) {
                // Noted before it is answered, so a question that finds no answer left, and so
                // counts as cancelled, is recorded too.
                asked.append(caption);
                return answers.isEmpty() ? std::optional<QString>()
                                         : std::optional<QString>(answers.takeFirst());
            },
            backOffice.connections(),
            true,
            [this](QWidget* parent) {
                // Each print gets a new chooser, which therefore sees what the ini file holds at
                // that moment. There is no second database connection, and previews land in shown.
                return std::make_unique<TfrmFormularUtskriftDlg>(
                    FormPrintServices{[this]() -> db::Connection& { return shop.connection(); },
                                      [] { return static_cast<db::Connection*>(nullptr); }, ini, prompter,
                                      printers,
                                      [this](const ReportDocument& document) { shown.append(document); },
                                      [](const QString&, const QString&, const QString&) {
                                          return std::optional<QString>();
                                      },
                                      shop.folder()},
                    parent);
            }};
        auto* w = new TfrmFormularUtskrift(std::move(services));
        // The tests hold the window in a unique_ptr; if closing deleted it as well, it would be
        // deleted twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    // One text per line, as number, name and quantity. The first two are filled in together, so a
    // percent sign in a name cannot take the quantity's place; 4.5 reads as 4.5 and 2.0 as 2.
    QStringList lines(const TfrmFormularUtskrift& w) const
    {
        QStringList out;
        for (const TfrmFormularUtskrift::Line& line : w.Lines())
            out.append(
                QStringLiteral("%1 %2 %3").arg(line.label.productId, line.name).arg(line.label.quantity));
        return out;
    }

    // Comes before ini, which takes its path from the shop's folder during initialisation.
    TestDatabase shop;
    BonusBackOffice backOffice;
    IniFile ini{shop.folder() + QStringLiteral("/LumoraPOS.ini")};
    ScriptedPrompter prompter;
    LabelPdfPrinters printers;
    QStringList answers;
    QStringList asked;
    QList<ReportDocument> shown;
};

class TestFormularUtskrift : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLineGivesItsRoundedNumberOfLabels_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("labels");
        // Exact halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Negative
        // quantities give no label rather than a negative count.
        QTest::newRow("half down to even") << 2.5 << 2;
        QTest::newRow("half up to even") << 3.5 << 4;
        QTest::newRow("below a half") << 0.4 << 0;
        QTest::newRow("negative") << -1.0 << 0;
        QTest::newRow("one") << 1.0 << 1;
    }
    void aLineGivesItsRoundedNumberOfLabels()
    {
        QFETCH(double, quantity);
        QFETCH(int, labels);
        QCOMPARE(LabelTable::labelsOf(quantity), labels);
    }

    void theLabelTableFillsInBatches_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("batches");
        QTest::newRow("one") << 1 << 1;
        // A batch holds 254 labels: 255 needs a second one for a single label, and 300 splits into
        // 254 and 46.
        QTest::newRow("one batch full") << 254 << 1;
        QTest::newRow("one over") << 255 << 2;
        QTest::newRow("300") << 300 << 2;
    }
    void theLabelTableFillsInBatches()
    {
        QFETCH(int, labels);
        QFETCH(int, batches);
        LabelRig rig;
        db::Connection& c = rig.shop.connection();
        // The total is labels - 1 of the first product and one of the second, so the case of one
        // label also covers a line with quantity 0. The spaces around 1001 must be gone in the
        // table, since the query below looks for the bare number.
        QCOMPARE(LabelTable::fill(
                     c, {{" 1001 ", double(labels - 1), Money::parse("19.899")}, {"2001", 1, std::nullopt}}),
                 batches);
        QCOMPARE(c.query("SELECT COUNT(*) AS n FROM tmp_vareetikett").first("n").toInt(), labels);
        // With a total of one there is no row for 1001 to read a price from.
        if (labels > 1) {
            const db::Rows first =
                c.query("SELECT Vet_Va_Id, Vet_Va_Pris FROM tmp_vareetikett WHERE Vet_Va_Id = '1001'");
            // 19.899 is stored rounded to two decimals.
            QCOMPARE(Money::fromSqlValue(first.value(0, "Vet_Va_Pris")), Money::parse("19.90"));
        }
        // Made afresh: a second print does not add to the first.
        LabelTable::fill(c, {{"2001", 1, std::nullopt}});
        QCOMPARE(c.query("SELECT COUNT(*) AS n FROM tmp_vareetikett").first("n").toInt(), 1);
        // A line without a price leaves the column null; the product's own 199 is not copied in.
        QVERIFY(c.query("SELECT Vet_Va_Pris FROM tmp_vareetikett").isNull(0, "Vet_Va_Pris"));
        // An empty list counts no batches but still empties the table.
        QCOMPARE(LabelTable::fill(c, {}), 0);
        QCOMPARE(c.query("SELECT COUNT(*) AS n FROM tmp_vareetikett").first("n").toInt(), 0);
    }

    void scannedNumbersBecomeLines()
    {
        LabelRig rig;
        std::unique_ptr<TfrmFormularUtskrift> w(rig.window());
        QVERIFY(w->Execute("5"));
        // Used in this order: 2 for the first product, 3,5 and 1 for the second, and a word for
        // the third, which is refused.
        rig.answers = {"2", "3,5", "1", "tolv"};
        // The scan carries A10 ahead of the nine digits of the product number.
        w->FindItem("A10123456789");
        w->FindItem("7038010000010");
        w->FindItem("1001");
        // The alias and the plain number mean the same product, so their quantities add up in one
        // line: 3.5 + 1 = 4.5.
        QCOMPARE(rig.lines(*w), (QStringList{"123456789 Hylleknekt 2", "1001 Kaffe 500 g 4.5"}));
        rig.prompter.expectMessage("Du må oppgi et gyldig antall")
            .expectMessage("Varenummer 999 ble ikke funnet");
        // The refused quantity and the unknown number both leave the list at its two lines.
        w->FindItem("2001");
        w->FindItem("999");
        QCOMPARE(w->Lines().size(), 2);
        // A quantity set on the keypad goes without a question, once.
        w->edVa_Id->setText("5");
        // Takes the 5 out of the number field and keeps it as the quantity for the next product.
        w->btnAntall->click();
        w->FindItem("2001");
        QCOMPARE(rig.lines(*w).last(), "2001 Paraply 5");
        // Three accepted or merged entries and the refused word make four; the unknown number and
        // the keypad quantity asked nothing.
        QCOMPARE(rig.asked.size(), 4);
        // A till without a handheld keeps the exchange off.
        QVERIFY(!w->btnLesTerminal->isEnabled());
        QVERIFY(!w->btnOppdaterTerminal->isEnabled());
        QCOMPARE(w->pnlConnection->text(), "Ikke tilkoblet");
        QCOMPARE(rig.prompter.problems(), QString());
        // The answer no must keep the window open, which close() reports as false.
        rig.prompter.expectQuestion("Vil du lukke vinduet (dataene slettes)?", false);
        QVERIFY(!w->close());
    }

    // The offer replaces the list, one label of each product at the offer's price; an offer of another
    // shop is not found.
    void anOfferOfTheBackOfficeBecomesTheList()
    {
        LabelRig rig;
        std::unique_ptr<TfrmFormularUtskrift> w(rig.window());
        QVERIFY(w->Execute("5"));
        // Puts a product in the list that the offer does not have, so replacing can be told from
        // adding.
        rig.answers = {"3"};
        w->FindItem("123456789");
        rig.prompter.expectMessage("Du må oppgi et gyldig pristilbud nummer")
            .expectMessage("Finner ikke et pristilbud på dette nummeret som gjelder din butikk");
        // Runs in the offer window's own loop, as the click below blocks until that window closes.
        QTimer::singleShot(0, [] {
            auto* offer = qobject_cast<TfrmVareUtvalgFraLumoraDlg*>(QApplication::activeModalWidget());
            QVERIFY(offer);
            // A word and an unknown number each bring one message and leave the window open; 7 is
            // accepted.
            for (const char* typed : {"sju", "8", "7"}) {
                offer->mePrisTilbudNr->setText(typed);
                offer->OKBtn->click();
            }
        });
        w->btnVelgVarer->click();
        QCOMPARE(rig.prompter.problems(), QString());
        QCOMPARE(rig.lines(*w), (QStringList{"1001 Kaffe 500 g 1", "2001 Paraply 1"}));
        // The offer's 49.50 goes before the product's own 59.90.
        QCOMPARE(w->Lines().at(0).label.price, Money::parse("49.50"));
        QCOMPARE(w->Lines().at(1).label.price, Money::parse("149"));
    }

    void anotherEmployeeIsRefused()
    {
        LabelRig rig;
        std::unique_ptr<TfrmFormularUtskrift> w(rig.window());
        QVERIFY(w->Execute("5"));
        rig.prompter.expectMessage("Denne funksjonen krever et høyere adgangsnivå");
        QVERIFY(!w->Execute("6"));
        // The refused login leaves the first employee in charge of the window.
        QCOMPARE(w->An_Id(), "5");
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void printsThroughTheChosenTemplate()
    {
        LabelRig rig;
        std::unique_ptr<TfrmFormularUtskrift> w(rig.window());
        QVERIFY(w->Execute("5"));
        rig.answers = {"2", "1"};
        w->FindItem("1001");
        w->FindItem("2001");
        // Written before the chooser exists, so that it opens with this template chosen and the
        // steps below need not select one.
        rig.ini.WriteString("Labels", "RecentLabel", "Hylleforkant 78x38 mm");
        QTimer::singleShot(0, [] {
            auto* chooser = qobject_cast<TfrmFormularUtskriftDlg*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            // OK previews and leaves the chooser open, so Cancel is needed to end its loop.
            chooser->OKBtn->click();
            chooser->CancelBtn->click();
        });
        w->btnUtskrift->click();
        QCOMPARE(rig.prompter.problems(), QString());
        QCOMPARE(rig.shown.size(), 1);
        // The two labels of the first product lie side by side, which makes them one line of text
        // with a bar between.
        QCOMPARE(rig.shown.first().pageText(0).first(), "Kaffe 500 g | Kaffe 500 g");
        // No price was given for this line, so the product's own 199 is printed, in the form for
        // whole kroner.
        QVERIFY(rig.shown.first().pageText(0).contains("199,-"));
        // Printing does not empty the list.
        QCOMPARE(w->Lines().size(), 2);
    }
};

LUMORA_TEST_MAIN(TestFormularUtskrift)
#include "tst_db_formularutskrift.moc"
