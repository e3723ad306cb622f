#include "customers/BonusBackOffice.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "reports/FormularUtskriftDlg.h"
#include "reports/ReportPrinters.h"
#include "sales/quotes/Tilbud.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Offers one printer name but opens no device for it, so what was printed is checked through the
// ReportDocument callbacks of the rig instead.
class NoQuotePrinters final : public IReportPrinters
{
public:
    QStringList names() const override { return {QStringLiteral("A4")}; }
    QString defaultName() const override { return QStringLiteral("A4"); }
    std::unique_ptr<QPagedPaintDevice> open(const QString&) override { return nullptr; }
};

// A quote template over the chooser's selection: number, customer and each line's product, name and sum.
constexpr const char* QuoteTemplate = R"([Form]
Title=Tilbud
PageSize=210,297
Margins=10,10,10,10
Columns=1

[DataSet]
Name=Utvalg
Connection=Utvalg

[Detail]
Size=190,10

[Field]
Kind=Text
Rect=0,0,20,8
Value=OR_ID
Font=9
Color=#000000
Align=Left

[Field]
Kind=Text
Rect=20,0,50,8
Value=OR_KU_NAVN
Font=9
Color=#000000
Align=Left

[Field]
Kind=Text
Rect=70,0,60,8
Value=VA_NAVN
Font=9
Color=#000000
Align=Left

[Field]
Kind=Text
Rect=130,0,60,8
Value=PRICEFORMAT(OL_LINJESUM)
Font=9
Color=#000000
Align=Right
)";

} // namespace

// The quote editor over a shop with three products and an alias, the stand-in back office with the
// customer Ola, and the employee Kari logged in; the dialogs answer from lists the test fills.
struct QuoteRig
{
    // The schema upgrade has to come first, since the inserts need its tables.
    QuoteRig()
    {
        upgradeToProgramSchema(shop);
        db::Connection& c = shop.connection();
        // Product 1001 is stored with spaces around its name, while the tests expect "Kaffe 500 g"
        // without them in the quote line.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('1001', ' Kaffe 500 g ', "
               "59.9, 15), "
               "('123456789', 'Hylleknekt', 10, 25), ('2001', 'Paraply', 199, 25)");
        c.exec("INSERT INTO VAREALIAS (VR_ID, VR_VA_ID) VALUES ('7038010000010', '1001')");
        c.exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (4711, 'Ola Kunde')");
        c.exec(
            "UPDATE INNSTILLINGER SET IN_NAVN = 'Butikken', IN_ADR1 = 'Storgata 2', IN_TELEFON = '22000000', "
            "IN_ORGNR = '987654321'");
        // Customer 4711 must exist here as well as in the shop's KUNDE table, because quotes are
        // saved in the back office. A window for department 12 can save for this customer, and one
        // for department 99 is refused.
        backOffice.connection().exec("INSERT INTO kunde (ku_id, ku_navn, ku_pro_id, ku_mvaberegnes) VALUES "
                                     "(4711, 'Ola Kunde', 4, 1)");
    }

    // The caller owns the window. Its services point back into this rig, so the rig has to outlive
    // it; the tests declare the rig first, which makes it the last to be destroyed.
    TfrmTilbud* window(const QString& avdNr = QStringLiteral("12"))
    {
        QuoteEditorServices services{
            [this]() -> db::Connection& { return shop.connection(); },
            backOffice.connections(),
            ini,
            prompter,
            clock,
            [this](int level, const QString&) -> std::optional<std::pair<QString, QString>> {
                // The level is noted before the answer is chosen, so a refused login can be
                // checked for it too.
                loginLevel = level;
                if (!loginAccepted)
                    return std::nullopt;
                return std::make_pair(QStringLiteral("7"), QStringLiteral("Kari"));
            },
            [this] { return take(products); },
            [this] { return take(customers); },
            [this](const QString& caption, const QString&, const QString&) {
                // The caption is recorded even when no answer is left, so asked counts the
                // questions put and not the answers given.
                asked.append(caption);
                return take(answers);
            },
            [this](Quantity) { return take(quantities); },
            [this](Money, Percent, Money, Money) { return take(discounts); },
            [this](QWidget* parent) {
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
            },
            [this](const ReportDocument& document) { shown.append(document); }};
        auto* w = new TfrmTilbud(std::move(services), avdNr);
        // The tests hold the window in a unique_ptr. If closing also deleted it, it would be
        // destroyed twice, and checks made after the close would read a dead object.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    // Removes and returns the first entry, or gives nullopt when the list is empty, which the
    // window sees as a dialog without an answer. With {"2", "1"} the first question gets 2, the
    // second 1 and a third nothing.
    template <typename T> static std::optional<T> take(QList<T>& list)
    {
        return list.isEmpty() ? std::nullopt : std::optional<T>(list.takeFirst());
    }
    // Writes each line of the open quote as number, name and quantity. The quantity is in plain
    // form with a decimal point, so 1,5 typed in the dialog is compared as 1.5.
    static QStringList lines(const TfrmTilbud& w)
    {
        QStringList out;
        for (const QuoteLine& line : w.OpenQuote().lines)
            out.append(
                QStringLiteral("%1 %2 %3").arg(line.Ol_Va_Id, line.Va_Navn, line.Ol_Bestilt.toPlainString()));
        return out;
    }
    // Reads the texts of one column from top to bottom. Each cell of that column must have an
    // item, as item() returns null for a cell that was never filled.
    static QStringList column(const QTableWidget* table, int column)
    {
        QStringList out;
        for (int row = 0; row < table->rowCount(); ++row)
            out.append(table->item(row, column)->text());
        return out;
    }
    // Counts the quotes stored in the back office, which shows whether a save or delete went
    // further than the window.
    int quotes()
    {
        return backOffice.connection().query("SELECT COUNT(*) AS n FROM ordre").first("n").toInt();
    }

    TestDatabase shop;
    BonusBackOffice backOffice;
    // Built from shop.folder(), so shop must stay declared above it: members are initialised in
    // the order of their declaration.
    IniFile ini{shop.folder() + QStringLiteral("/LumoraPOS.ini")};
    ScriptedPrompter prompter;
    // Stands at 5 March 2026, the date expected for a saved quote in the list.
    ManualClock clock{QDateTime(QDate(2026, 3, 5), QTime(10, 15))};
    NoQuotePrinters printers;
    bool loginAccepted = true;
    // Stays at -1 until the window asks for a login.
    int loginLevel = -1;
    QList<QString> products;
    QList<QuoteCustomer> customers;
    QList<QString> answers;
    QList<Quantity> quantities;
    QList<QuoteDiscount> discounts;
    QStringList asked;
    QList<ReportDocument> shown;
};

// Each test builds its own rig with fresh databases, so the first quote saved in a test gets
// number 5001 and the tests do not depend on their order.
class TestDbTilbud : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aScannedNumberBecomesALine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("product number") << "1001"
                                        << "2" << QStringList{"1001 Kaffe 500 g 2"} << "";
        // The label code is A10 followed by the product number: A10123456789 has to find
        // 123456789. The next row expects the same for a small a.
        QTest::newRow("shelf label code") << "A10123456789"
                                          << "1" << QStringList{"123456789 Hylleknekt 1"} << "";
        QTest::newRow("shelf label code, small a") << "a10123456789"
                                                   << "1" << QStringList{"123456789 Hylleknekt 1"} << "";
        // The alias leads to product 1001, and the line carries the product's own number, not the
        // one scanned. The quantity is typed with a decimal comma.
        QTest::newRow("alias") << "7038010000010"
                               << "1,5" << QStringList{"1001 Kaffe 500 g 1.5"} << "";
        // Zero is an accepted quantity and still adds a line. The empty and the negative answers
        // below add none and give no message, while a text that is no number gives one.
        QTest::newRow("quantity 0") << "2001"
                                    << "0" << QStringList{"2001 Paraply 0"} << "";
        QTest::newRow("no answer") << "2001"
                                   << "" << QStringList{} << "";
        QTest::newRow("negative") << "2001"
                                  << "-1" << QStringList{} << "";
        QTest::newRow("not a number") << "2001"
                                      << "tre" << QStringList{} << "Du må oppgi et gyldig antall";
        // The lookup fails with a message and leaves the quote without lines.
        QTest::newRow("unknown") << "4242"
                                 << "" << QStringList{} << "Varenummer 4242 ble ikke funnet";
    }
    void aScannedNumberBecomesALine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);
        QFETCH(QString, message);
        QuoteRig rig;
        std::unique_ptr<TfrmTilbud> w(rig.window());
        // The row "no answer" puts an empty string in the list, so the window receives an answer
        // that is empty rather than nullopt.
        rig.answers = {answer};
        // The message must be announced before the Return key is sent, since the prompt comes
        // while that key is being handled.
        if (!message.isEmpty())
            rig.prompter.expectMessage(message);
        w->edVa_Id->setText(typed);
        QTest::keyClick(w->edVa_Id, Qt::Key_Return);
        QCOMPARE(QuoteRig::lines(*w), lines);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aKeyedQuantityGoesWithoutAQuestionOnce()
    {
        QuoteRig rig;
        std::unique_ptr<TfrmTilbud> w(rig.window());
        // A number typed in the product field becomes the quantity when btnAntall is clicked. It
        // holds for the next product only: 1001 gets 3 without a question, and 2001 is asked for
        // again.
        w->edVa_Id->setText("3");
        w->btnAntall->click();
        w->FindItem("1001");
        rig.answers = {"1"};
        w->FindItem("2001");
        QCOMPARE(QuoteRig::lines(*w), (QStringList{"1001 Kaffe 500 g 3", "2001 Paraply 1"}));
        QCOMPARE(rig.asked, QStringList{"Antall"});
        // A caller that sets the quantities itself is asked nothing.
        w->BatchMode = true;
        w->FindItem("2001");
        // The count is still 1 from the question for the first 2001, although a third line was
        // added.
        QCOMPARE(rig.asked.size(), 1);
        QCOMPARE(w->OpenQuote().lines.size(), 3);
    }

    void theLineActionsChangeTheCurrentLine()
    {
        QuoteRig rig;
        std::unique_ptr<TfrmTilbud> w(rig.window());
        rig.answers = {"2", "1"};
        w->FindItem("1001");
        w->FindItem("2001");
        // Adding lines does not make a row current, and without a current row there is nothing to
        // give a discount on.
        QVERIFY(!w->btnRabatt->isEnabled());
        w->grid->setCurrentCell(0, 0);
        QVERIFY(w->btnRabatt->isEnabled());
        // With the flag false the discount goes to the current line alone: 2 x 59,90 = 119,80 less
        // 10 % is 107,82, and with the 199,00 of the other line the total is 306,82.
        rig.discounts = {{Percent::fromWhole(10), false}};
        w->btnRabatt->click();
        // The button is disabled again after the discount, so a row has to be picked anew before
        // the next action.
        QVERIFY(!w->btnRabatt->isEnabled());
        QCOMPARE(QuoteRig::column(w->grid, 5), (QStringList{"107,82", "199,00"}));
        QCOMPARE(w->lblTotal->text(), QString("306,82"));
        w->grid->setCurrentCell(1, 0);
        // With the flag true the discount goes to both lines, and the 10 % on the first is
        // replaced by 50 %, not added to it.
        rig.discounts = {{Percent::fromWhole(50), true}};
        w->btnRabatt->click();
        QCOMPARE(QuoteRig::column(w->grid, 4), (QStringList{"50,00", "50,00"}));
        w->grid->setCurrentCell(0, 0);
        rig.quantities = {Quantity::fromUnits(4)};
        w->btnEndreAntall->click();
        QCOMPARE(QuoteRig::column(w->grid, 2), (QStringList{"4,00", "1,00"}));
        w->grid->setCurrentCell(1, 0);
        // The first question is answered no and must leave both lines in place. The second is
        // answered yes and removes 1001. Each text names the product of the row picked before the
        // click.
        rig.prompter.expectQuestion("Vil du slette linje med varenummer 2001 ?", false)
            .expectQuestion("Vil du slette linje med varenummer 1001 ?", true);
        w->btnSlettLinje->click();
        QCOMPARE(w->OpenQuote().lines.size(), 2);
        w->grid->setCurrentCell(0, 0);
        w->btnSlettLinje->click();
        QCOMPARE(QuoteRig::lines(*w), QStringList{"2001 Paraply 1"});
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // Written, saved, found in the list, shown, printed by the built-in layout and deleted, all through the
    // window's buttons.
    void aNewQuoteIsSavedShownPrintedAndDeleted()
    {
        QuoteRig rig;
        std::unique_ptr<TfrmTilbud> w(rig.window());
        // Execute blocks in a modal loop, so the steps are queued before it is called and run once
        // that loop is going. The lambda may capture by reference because the test function is
        // still waiting in Execute.
        QTimer::singleShot(0, w.get(), [&] {
            // A failed step still ends the modal run.
            const auto closing = qScopeGuard([&] { w->close(); });
            // Page 1 is the editor and page 0 the list of quotes.
            QCOMPARE(w->pages->currentIndex(), 1);
            // One button has two roles: it starts a quote when it reads "Nytt tilbud" and saves it
            // when it reads "Lagre". The text is checked around the clicks because it tells which
            // role the next click has.
            w->btnNyttTilbud->click();
            QCOMPARE(w->btnNyttTilbud->text(), QString("Lagre"));
            rig.prompter.expectMessage("Du må først velge en kunde før du kan lagre");
            w->btnNyttTilbud->click();
            // The quantity is keyed before the product, since the list of answers is empty and a
            // question would leave the quote without a line.
            w->edVa_Id->setText("2");
            w->btnAntall->click();
            w->edVa_Id->setText("1001");
            QTest::keyClick(w->edVa_Id, Qt::Key_Return);
            // The search result carries another name than the customer record, and the label must
            // show the stored "Ola Kunde".
            rig.customers = {QuoteCustomer{4711, QStringLiteral("Ola i søket"), false}};
            w->btnVelgKunde->click();
            QCOMPARE(w->lblKunde->text(), QString("4711 Ola Kunde"));
            w->btnNyttTilbud->click();
            QCOMPARE(w->btnNyttTilbud->text(), QString("Nytt tilbud"));
            QCOMPARE(w->lblTilbudsnr->text(), QString("5001"));
            QCOMPARE(rig.quotes(), 1);

            // Starting a new quote empties the editor, so the lines seen later must have been
            // loaded from the stored quote.
            w->btnNyttTilbud->click();
            QVERIFY(w->OpenQuote().lines.isEmpty());
            // Changing to the list page is enough to have the saved quote in the grid.
            w->pages->setCurrentIndex(0);
            QCOMPARE(QuoteRig::column(w->gridTilbud, 0), QStringList{"5001"});
            QCOMPARE(QuoteRig::column(w->gridTilbud, 3), QStringList{"Ola Kunde"});
            // Formatted with the default locale as the expected text, so the check does not depend
            // on the date format of the machine.
            QCOMPARE(QuoteRig::column(w->gridTilbud, 1),
                     QStringList{QLocale().toString(QDate(2026, 3, 5), QLocale::ShortFormat)});
            // The quote was saved from this same window, so it must be listed after the click as
            // well.
            w->cbKunEgenAvdeling->click();
            QCOMPARE(w->gridTilbud->rowCount(), 1);
            w->btnVisValgt->click();
            QCOMPARE(w->pages->currentIndex(), 1);
            QCOMPARE(QuoteRig::lines(*w), QStringList{"1001 Kaffe 500 g 2"});
            QCOMPARE(QuoteRig::column(w->grid, 3), QStringList{"59,90"});

            // The rig has no Quote folder with a template here, so the document arrives without a
            // chooser opening. The line sum is 2 x 59,90 = 119,80.
            w->btnUtskrift->click();
            QCOMPARE(rig.shown.size(), 1);
            const QString printed = rig.shown.first().text();
            for (const char* expected :
                 {"Tilbud, nr. 5001", "Butikken", "Storgata 2", "Telefon: 22000000", "Org.nr.: 987654321",
                  "Ola Kunde", "Vi har gleden av å tilby følgende:", "Varenummer", "Linjesum", "Kaffe 500 g",
                  "119,80", "Totalt:"})
                QVERIFY2(printed.contains(QString::fromUtf8(expected)), qPrintable(printed));

            // Answering no keeps the stored quote. Answering yes removes it and empties the editor
            // too.
            rig.prompter.expectQuestion("Vil du slette dette tilbudet?", false)
                .expectQuestion("Vil du slette dette tilbudet?", true);
            w->btnSlettTilbud->click();
            QCOMPARE(rig.quotes(), 1);
            w->btnSlettTilbud->click();
            QCOMPARE(rig.quotes(), 0);
            QVERIFY(w->OpenQuote().lines.isEmpty());
        });
        // Returns once the queued steps have closed the window. Nothing is set for QuotationLevel,
        // and the login is then asked for level 1.
        QVERIFY(w->Execute(QString()));
        QCOMPARE(rig.loginLevel, 1);
        QCOMPARE(w->An_Navn(), QString("Kari"));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void deletingFromTheListTakesTheListedQuote()
    {
        QuoteRig rig;
        std::unique_ptr<TfrmTilbud> w(rig.window());
        // In each round the first click on btnNyttTilbud starts a quote and the last one saves it,
        // giving 5001 and 5002.
        for (int i = 0; i < 2; ++i) {
            w->btnNyttTilbud->click();
            rig.answers = {"1"};
            w->FindItem("2001");
            rig.customers = {QuoteCustomer{4711, QString(), false}};
            w->btnVelgKunde->click();
            w->btnNyttTilbud->click();
        }
        QCOMPARE(w->OpenQuote().Or_Id, 5002);
        w->pages->setCurrentIndex(0);
        // The newest quote is listed first, so row 1 is 5001 while 5002 is still open in the
        // editor. With the list page showing, the delete must take the listed quote and leave the
        // open one.
        w->gridTilbud->setCurrentCell(1, 0);
        rig.prompter.expectQuestion("Vil du slette dette tilbudet?", true);
        w->btnSlettTilbud->click();
        QCOMPARE(QuoteRig::column(w->gridTilbud, 0), QStringList{"5002"});
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void theCashCustomerKeepsTheTypedName()
    {
        QuoteRig rig;
        std::unique_ptr<TfrmTilbud> w(rig.window());
        // With the flag true the name comes from the answer, trimmed of its outer spaces, and is
        // not replaced by that of a stored customer.
        rig.customers = {QuoteCustomer{1, QStringLiteral(" Per Kontant "), true}};
        w->btnVelgKunde->click();
        QCOMPARE(w->OpenQuote().Or_Ku_Navn, QString("Per Kontant"));
        QCOMPARE(w->lblKunde->text(), QString("1 Per Kontant"));
    }

    void aCustomerWithoutInternalCustomerIsToldAndNothingIsStored()
    {
        QuoteRig rig;
        std::unique_ptr<TfrmTilbud> w(rig.window(QStringLiteral("99")));
        w->btnNyttTilbud->click();
        rig.answers = {"1"};
        w->FindItem("1001");
        rig.customers = {QuoteCustomer{4711, QString(), false}};
        w->btnVelgKunde->click();
        // The refused save must keep the work: the button still reads "Lagre", the line remains in
        // the editor and the back office has no new row.
        rig.prompter.expectMessage("Tilbudet ble ikke lagret: kunden mangler i Lumora for denne avdelingen");
        w->btnNyttTilbud->click();
        QCOMPARE(w->btnNyttTilbud->text(), QString("Lagre"));
        QCOMPARE(rig.quotes(), 0);
        QCOMPARE(w->OpenQuote().lines.size(), 1);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aTemplateOfTheQuoteFolderPrintsTheQuote()
    {
        QuoteRig rig;
        QDir(rig.shop.folder()).mkpath("Quote");
        QFile file(rig.shop.folder() + "/Quote/Tilbud A4.QR2");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QuoteTemplate);
        // The template has to be closed before printing, so that its text is written out when the
        // chooser reads it.
        file.close();
        // The remembered name is in lower case and lacks the extension, yet the chooser has to
        // open with OK ready to click.
        rig.ini.WriteString("Quote", "RecentQuote", "tilbud a4");
        std::unique_ptr<TfrmTilbud> w(rig.window());
        w->btnNyttTilbud->click();
        rig.answers = {"2", "1"};
        w->FindItem("1001");
        w->FindItem("2001");
        rig.customers = {QuoteCustomer{4711, QString(), false}};
        w->btnVelgKunde->click();
        w->btnNyttTilbud->click();
        // The click on btnUtskrift blocks while the chooser is open, so the answer to it must be
        // queued beforehand.
        QTimer::singleShot(0, [] {
            auto* chooser = qobject_cast<TfrmFormularUtskriftDlg*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            QVERIFY(chooser->OKBtn->isEnabled());
            chooser->OKBtn->click();
            // Ends the modal run, so that the click on btnUtskrift returns.
            chooser->CancelBtn->click();
        });
        w->btnUtskrift->click();
        QCOMPARE(rig.shown.size(), 1);
        const QStringList text = rig.shown.first().pageText(0);
        // The detail band is printed once for each quote line, and its fields are joined by bars.
        // PRICEFORMAT writes a whole amount as "199,-" and one with øre as "119,80".
        QCOMPARE(text.size(), 2);
        QVERIFY2(text.contains("5001 | Ola Kunde | Kaffe 500 g | 119,80"), qPrintable(text.join('\n')));
        QVERIFY2(text.contains("5001 | Ola Kunde | Paraply | 199,-"), qPrintable(text.join('\n')));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aRefusedLoginClosesTheEditor()
    {
        QuoteRig rig;
        // The configured level has to reach the login. No timer closes the window here, so Execute
        // must return by itself after the refusal, without leaving the window visible.
        rig.ini.WriteString("Security", "QuotationLevel", "3");
        rig.loginAccepted = false;
        std::unique_ptr<TfrmTilbud> w(rig.window());
        QVERIFY(!w->Execute(QStringLiteral("7")));
        QCOMPARE(rig.loginLevel, 3);
        QVERIFY(!w->isVisible());
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
LUMORA_TEST_MAIN(TestDbTilbud)
#include "tst_db_tilbud.moc"
