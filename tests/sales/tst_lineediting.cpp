/*
 * Runs the LineEditing actions on the current receipt line, such as changing quantity, text or
 * cost price, and checks what they do to the line, the screen and the journal. EditFixture builds
 * an order from SalesFixture and hands LineEditing a fake for most of its services. A test adds
 * lines, fills in what the dialogs will answer, calls the action and then reads the line table and
 * the fakes' recordings. The answers have to be set before the call, because the dialogs reply at
 * once. QuantityEntry and ProductInfoAddress are tested directly, without a receipt.
 */
#include "frame/Exception.h"
#include "LookupFakes.h"
#include "sales/LineEditing.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// The argument is in øre, despite the name: editKr(4250) is 42.50.
Money editKr(qint64 ore)
{
    return Money::fromDecimal(ore, 2);
}

// Knows only aliases and complaint reasons. Product searches and component lists come back empty
// and the matrix gives no discount, so these cannot influence a line.
struct EditFakeCatalogue final : IProductCatalogue
{
    QHash<QString, QString> aliases; // product → alias under the receipt's alias name
    QList<qint64> complaintReasons;
    QList<ProductRecord> FindProducts(const QString&, const QString&, qint64, const QString&) override
    {
        return {};
    }
    Percent GetDiscountFromDiscountMatrix(qint64, qint64, bool, const QString&, Quantity) override
    {
        return {};
    }
    QList<ComponentRow> ReadComponents(const QString&) override { return {}; }
    bool IsComplaintReason(qint64 grId) override { return complaintReasons.contains(grId); }
    // The alias name asked for is ignored and a product without an entry gives an empty string, so
    // a test controls the outcome through aliases alone.
    QString GetVr_IdFromVa_Id(const QString& vaId, const QString&) override { return aliases.value(vaId); }
};

// Answers from fields set in advance. An optional left unset acts as a cancelled dialog, and what
// the caller passed in is kept for the test to compare.
struct EditFakeDialogs final : ILineEditDialogs
{
    std::optional<QString> quantity;
    std::optional<NewCostPrice> costPrice;
    std::optional<ItemText> itemText;
    // Starts as true, so a test that expects false also proves that the editor was opened.
    bool itemTextCanChange = true;
    QString itemTextMessage;
    std::optional<WebBrowserResult> web;
    QString webFailure;
    // Shared by the cost price dialog and the web page, in the order they were opened.
    QStringList opened;
    CurrencyTab tab = CurrencyTab::tsAktivBong;
    QString typedPrice;

    std::optional<QString> AskQuantity(Quantity) override { return quantity; }
    std::optional<NewCostPrice> AskCostPrice(const QString& caption, const QString& prompt,
                                             const TNullable<Money>&) override
    {
        opened.append(caption + " " + prompt);
        return costPrice;
    }
    std::optional<ItemText> EditItemText(const ItemText&, bool canChange, int,
                                         const QString& message) override
    {
        itemTextCanChange = canChange;
        itemTextMessage = message;
        return itemText;
    }
    std::optional<WebBrowserResult> ShowWebPage(const QString& url) override
    {
        // Recorded before the failure is thrown, so an address that could not be shown is listed
        // too.
        opened.append(url);
        if (!webFailure.isEmpty())
            throw Exception(webFailure);
        return web;
    }
    void ShowPriceInCurrency(CurrencyTab t, const QString& typed, const QString&, Money, Money,
                             Quantity) override
    {
        tab = t;
        typedPrice = typed;
    }
};

// Joins each price entry with the remark set last. The remark must therefore be set before
// NewPrice, or the entry carries the previous text.
struct EditFakeJournal final : ILineEditJournal
{
    QStringList entries;
    QString remark;
    void setMerknader(const QString& text) override { remark = text; }
    void NewPrice(const QString& anId) override { entries.append("NewPrice " + anId + ": " + remark); }
};

struct EditFakeItemNames final : IItemNameRule
{
    bool allowed = true;
    bool CheckCanChangeItemName(QString& message) const override
    {
        // The message is emptied when the change is allowed, so no old refusal is left in the
        // caller's string.
        message = allowed ? QString() : QStringLiteral("Det er ikke lov å endre teksten på varen");
        return allowed;
    }
};

struct EditFakeTextLog final : ITextLogSink
{
    QStringList lines;
    void AddToLogFile(const QString& text) override { lines.append(text); }
};

// Gives neutral answers to the item dialogs and records complaints as product and quantity, for
// example "P1 2".
struct EditFakeComplaints final : IFindItemDialogs
{
    QStringList complaints;
    std::optional<int> ChooseProductRow(const QList<ProductRecord>&) override { return 0; }
    bool ShowProductInfo(const QString&, const QString&, bool) override { return false; }
    std::optional<Money> AskPrice(const QString&) override { return std::nullopt; }
    std::optional<Quantity> AskWeight(Quantity) override { return std::nullopt; }
    qint64 AskReturnReason() override { return 0; }
    std::optional<int> AskReturnItemStatus() override { return 0; }
    bool RegisterComplaint(const QString& vaId, qint64, Quantity qty) override
    {
        complaints.append(vaId + " " + qty.toPlainString());
        return true;
    }
};

// Refuses a top-up by throwing, with both amounts in the message. An amount equal to the limit
// passes, since only a higher one is refused.
struct EditFakePurse final : ICardLoadChecks
{
    Money highest = editKr(50000);
    void CheckPurseTopUpAmount(Money amount) override
    {
        if (amount > highest)
            throw Exception(QStringLiteral("Du prøver å fylle på %1, men maks påfyllingsbeløp er %2")
                                .arg(amount.toPlainString(2), highest.toPlainString(2)));
    }
    std::optional<Money> MifareMaxBalance() override { return std::nullopt; }
};

// Holds one sale with the fakes around it. The editing object is declared last and so is destroyed
// before the order and services it was given.
struct EditFixture
{
    SalesFixture sale;
    EditFakeCatalogue catalogue;
    EditFakeComplaints complaints;
    EditFakeDialogs dialogs;
    LookupFakeScreen screen;
    EditFakeJournal journal;
    EditFakeItemNames itemNames;
    EditFakeTextLog textLog;
    EditFakePurse purse;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<LineEditing> editing;

    explicit EditFixture(LookupSettings settings = {},
                         SaleSettings saleSettings = SalesFixture::shopSettings())
    {
        // Each product costs 100.00 in the catalogue; the price on a line is given separately when
        // a test adds it.
        for (const char* id : {"P1", "P2", "SMART"})
            sale.catalogue.add(id, 10000);
        ordre = sale.makeOrdre(saleSettings);
        editing = std::make_unique<LineEditing>(LineEditServices{*ordre, catalogue, sale.discounts,
                                                                 complaints, dialogs, screen, journal,
                                                                 itemNames, textLog, sale.prompter, &purse},
                                                settings, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        ordre->NewReceipt();
    }
    db::MemTable& lines() { return ordre->memOrdrelinje; }
};

// Starts from the default settings and applies one change. It takes a plain function pointer, so
// the lambda passed in cannot capture anything.
LookupSettings editSettings(void (*change)(LookupSettings&))
{
    LookupSettings s;
    change(s);
    return s;
}

} // namespace

class TestLineEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The refusal column decides what a row expects. Where it is filled, the taken value is a mere
    // 0 that is not compared, as accept throws first. The LL suffix matters because a value must
    // have exactly the type of its column, and qint64 is long long.
    void quantityDialogChecks_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<qint64>("oldThousandths");
        QTest::addColumn<qint64>("takenThousandths");
        QTest::addColumn<QString>("refusal");
        // The limit counts characters typed: eight digits pass and nine are refused as an invalid
        // quantity.
        QTest::newRow("eight characters taken") << "12345678" << 1000LL << 12345678000LL << "";
        QTest::newRow("nine characters refused") << "123456789" << 1000LL << 0LL << "Ugyldig antall oppgitt";
        QTest::newRow("decimal comma") << "1,5" << 1000LL << 1500LL << "";
        QTest::newRow("not a number") << "to" << 1000LL << 0LL << "Ugyldig antall oppgitt";
        QTest::newRow("zero") << "0" << 1000LL << 0LL << "Antall kan ikke være 0";
        // The sign has to stay that of the old quantity: -1 to 2 and 1 to -2 are refused, -1 to -3
        // is accepted.
        QTest::newRow("return to sale")
            << "2" << -1000LL << 0LL << "Du kan ikke endre fra negativt til positivt antall eller omvendt";
        QTest::newRow("sale to return")
            << "-2" << 1000LL << 0LL << "Du kan ikke endre fra negativt til positivt antall eller omvendt";
        QTest::newRow("return stays return") << "-3" << -1000LL << -3000LL << "";
    }
    void quantityDialogChecks()
    {
        QFETCH(QString, entered);
        QFETCH(qint64, oldThousandths);
        QFETCH(qint64, takenThousandths);
        QFETCH(QString, refusal);
        const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
        try {
            const Quantity taken =
                QuantityEntry{}.accept(entered, Quantity::fromThousandths(oldThousandths), norwegian);
            // Reached only when the entry was accepted, so a row that expects a refusal fails here
            // and shows the quantity taken.
            QVERIFY2(refusal.isEmpty(), qPrintable("taken: " + taken.toPlainString()));
            QCOMPARE(taken, Quantity::fromThousandths(takenThousandths));
        } catch (const Exception& e) {
            // For a row that expects success the refusal is empty, so an unexpected exception
            // fails here with its message.
            QCOMPARE(e.message(), refusal);
        }
    }

    // The mode picks the lines that offer the change by the sign of their quantity: mode 1 those
    // above zero, mode 2 those below, mode 3 both.
    void changeQtyOffered_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("onSale");
        QTest::addColumn<bool>("onReturn");
        QTest::newRow("0 never") << 0 << false << false;
        QTest::newRow("1 sale lines") << 1 << true << false;
        QTest::newRow("2 return lines") << 2 << false << true;
        QTest::newRow("3 always") << 3 << true << true;
    }
    void changeQtyOffered()
    {
        QFETCH(int, mode);
        QFETCH(bool, onSale);
        QFETCH(bool, onReturn);
        LookupSettings settings;
        settings.EnableChangeQty = mode;
        EditFixture f(settings);
        SalesFixture::addLine(*f.ordre, "P1", 1000, 10000);
        QCOMPARE(f.editing->ChangeQtyVisible(), onSale);
        // The line just added becomes the current one, so the same call now answers for a return
        // line.
        SalesFixture::addLine(*f.ordre, "P2", -1000, 10000);
        QCOMPARE(f.editing->ChangeQtyVisible(), onReturn);
    }

    void changeQtyRecalculatesDisplaysAndJournals()
    {
        EditFixture f;
        SalesFixture::addLine(*f.ordre, "P1", 2000, 10000);
        // Typed as text, the way the dialog returns it. Three at 100.00 make the 300.00 expected
        // in the total and on the display.
        f.dialogs.quantity = "3";
        f.editing->ChangeQty();
        QCOMPARE(f.lines().asQuantity("Ol_Antall"), Quantity::fromUnits(3));
        QCOMPARE(f.ordre->memOrdre.asMoney("Or_TotalInklMva"), editKr(30000));
        // One call in the list means the discounts were recalculated once for the change.
        QCOMPARE(f.sale.discounts.calls, QList<bool>{true});
        QCOMPARE(f.screen.display, (QStringList{"", "300,00", "Totalt", "300,00"}));
        QCOMPARE(f.journal.entries,
                 QStringList{"NewPrice 7: Endret antall fra 2,00 til 3,00 for varenummer P1"});
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    void changeQtyStopsOnCancelOrNo()
    {
        EditFixture f(editSettings([](LookupSettings& s) { s.ConfirmQtyChange = true; }));
        SalesFixture::addLine(*f.ordre, "P1", 2000, 10000);
        // No quantity is set yet, so the dialog counts as cancelled and the action aborts before
        // it asks for confirmation.
        QVERIFY_THROWS_EXCEPTION(EAbort, f.editing->ChangeQty());
        f.dialogs.quantity = "5";
        // The second way out: a quantity is entered, but the confirmation is answered with no. The
        // line keeps its quantity of 2 and nothing is journalled.
        f.sale.prompter.expectQuestion("Skal antall være: 5 ?", false);
        QVERIFY_THROWS_EXCEPTION(EAbort, f.editing->ChangeQty());
        QCOMPARE(f.lines().asQuantity("Ol_Antall"), Quantity::fromUnits(2));
        QVERIFY(f.journal.entries.isEmpty());
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    void purseTopUpAboveTheCardsLimitRemovesTheLine()
    {
        EditFixture f;
        SalesFixture::addLine(*f.ordre, "P1", 1000, 10000);
        SalesFixture::addLine(*f.ordre, "SMART", 1000, 20000);
        // Three top-ups of 200.00 make 600.00, which is above the fake purse's limit of 500.00.
        f.dialogs.quantity = "3";
        f.sale.prompter.expectMessage("Du prøver å fylle på 600.00, men maks påfyllingsbeløp er 500.00");
        QVERIFY_THROWS_EXCEPTION(EAbort, f.editing->ChangeQty());
        // The refused top-up line is gone altogether instead of going back to its old quantity,
        // and the ordinary line is what remains.
        QCOMPARE(f.lines().recordCount(), 1);
        QCOMPARE(f.lines().asString("Ol_Va_Id"), QString("P1"));
        QCOMPARE(f.sale.prompter.problems(), QString());

        // Within the limit the other top-up lines count once, this line at its new quantity.
        SalesFixture::addLine(*f.ordre, "SMART", 1000, 20000);
        // Two at 200.00 make 400.00, which is within the limit, so the change goes through.
        f.dialogs.quantity = "2";
        f.editing->ChangeQty();
        QCOMPARE(f.lines().asQuantity("Ol_Antall"), Quantity::fromUnits(2));
    }

    void negativeQuantityWithComplaintReasonRegistersComplaint()
    {
        EditFixture f(editSettings([](LookupSettings& s) {
            s.AskForProductStatusOnReturns = true;
            s.ComplaintActionVisible = true;
        }));
        // The fake accepts reason 4 as a complaint, the same number that is stored on the return
        // line below.
        f.catalogue.complaintReasons = {4};
        SalesFixture::addLine(*f.ordre, "P1", -1000, 10000);
        f.lines().edit();
        f.lines().setValue("Ol_Retur_Gr_Id", 4);
        f.lines().post();
        f.dialogs.quantity = "-2";
        f.editing->ChangeQty();
        // The complaint gets the whole new quantity without its sign: -2 on the line becomes 2,
        // not the difference of 1 from the old quantity.
        QCOMPARE(f.complaints.complaints, QStringList{"P1 2"});
    }

    void linesOfAResumedInternetOrderPaymentAreRefused()
    {
        SaleSettings settings = SalesFixture::shopSettings();
        // Makes P2 the payment product. Together with the resumed order and its Or_Lumora_Or_Id
        // this turns the line added below into one that may not be edited.
        settings.IN_BETALING_VA_ID = "P2";
        EditFixture f(LookupSettings(), settings);
        f.ordre->LumoraInternetOrderResume = true;
        f.ordre->memOrdre.edit();
        f.ordre->memOrdre.setValue("Or_Lumora_Or_Id", 99);
        f.ordre->memOrdre.post();
        SalesFixture::addLine(*f.ordre, "P2", 1000, 10000);
        // Answers are ready for the dialogs, so an action that got past the check would go on to
        // change the line.
        f.dialogs.quantity = "2";
        f.dialogs.costPrice = NewCostPrice{true, Money()};
        // The braced list needs one common type, so an action added here must have the same
        // signature as the others.
        for (const auto& action : {&LineEditing::ChangeQty, &LineEditing::ShowStockItem,
                                   &LineEditing::NewCostprice, &LineEditing::ProductInfo}) {
            try {
                ((*f.editing).*action)();
                QFAIL("the action ran on the payment line");
            } catch (const Exception& e) {
                QCOMPARE(e.message(), QString("Funksjonen kan ikke benyttes på denne linjen"));
            }
        }
        // Besides throwing, the actions must have left the line alone: the quantity is still 1 and
        // the display mark is not set.
        QCOMPARE(f.lines().asQuantity("Ol_Antall"), Quantity::fromUnits(1));
        QVERIFY(!f.lines().asBoolean("Ol_Visningsvare"));
    }

    // Pairs the alias stored on the line with the footer text. The alias is used only when the
    // settings name an alias type, and the footer falls back to the product's own number. A
    // recommended price of 0 is left out of the footer.
    void aliasNumberAndFooter_data()
    {
        QTest::addColumn<QString>("aliasName");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<qint64>("veilPrisOre");
        QTest::addColumn<QString>("vrId");
        QTest::addColumn<QString>("footer");
        QTest::newRow("no alias name") << ""
                                       << "A77" << 0LL << ""
                                       << "Varenr P1";
        // The catalogue returns the alias with spaces around it; both the line and the footer get
        // it trimmed.
        QTest::newRow("alias shown") << "EAN"
                                     << " A77 " << 0LL << "A77"
                                     << "Varenr A77";
        QTest::newRow("product without alias") << "EAN"
                                               << "" << 0LL << ""
                                               << "Varenr P1";
        QTest::newRow("recommended price") << ""
                                           << "" << 9950LL << ""
                                           << "Varenr P1,      Veil. pris:       99,50";
        // The amount has a decimal comma but no thousands separator: 1234567 øre is written as
        // 12345,67.
        QTest::newRow("large recommended price") << "EAN"
                                                 << "A77" << 1234567LL << "A77"
                                                 << "Varenr A77,      Veil. pris:      12345,67";
    }
    void aliasNumberAndFooter()
    {
        QFETCH(QString, aliasName);
        QFETCH(QString, alias);
        QFETCH(qint64, veilPrisOre);
        QFETCH(QString, vrId);
        QFETCH(QString, footer);
        LookupSettings settings;
        settings.AliasNameOnReceipt = aliasName;
        EditFixture f(settings);
        // With no line on the receipt there is nothing to describe, so the footer is empty.
        QCOMPARE(f.editing->FooterText(), QString());
        // The alias must be known before the line is added. No LineEditing action is called
        // afterwards; Ol_Vr_Id is filled in as the line is added and posted.
        f.catalogue.aliases.insert("P1", alias);
        SalesFixture::addLine(*f.ordre, "P1", 1000, 10000);
        f.lines().edit();
        f.lines().setValue("Ol_VeilPris", QVariant::fromValue(editKr(veilPrisOre)));
        f.lines().post();
        QCOMPARE(f.lines().asString("Ol_Vr_Id"), vrId);
        QCOMPARE(f.editing->FooterText(), footer);
    }

    // The %s holes are filled in order, first the product and then the second value, 12 in this
    // test. With one hole the second value is dropped, and with none the format comes back
    // unchanged.
    void productInfoAddress_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "https://info.example/vare?id=%s&avd=%s"
                               << "123450"
                               << "https://info.example/vare?id=123450&avd=12";
        // The product itself contains %s. It has to end up encoded as %25s and must not be taken
        // for the hole meant for the second value.
        QTest::newRow("encoded") << "https://info.example/vare?id=%s&avd=%s"
                                 << "A B&c=d/%s#"
                                 << "https://info.example/vare?id=A%20B%26c%3Dd%2F%25s%23&avd=12";
        // Letters outside ASCII are encoded as their UTF-8 bytes, so Ø becomes %C3%98.
        QTest::newRow("one hole") << "https://info.example/%s"
                                  << "ØL"
                                  << "https://info.example/%C3%98L";
        QTest::newRow("no hole") << "https://info.example/"
                                 << "P1"
                                 << "https://info.example/";
    }
    void productInfoAddress()
    {
        QFETCH(QString, format);
        QFETCH(QString, product);
        QFETCH(QString, address);
        QCOMPARE(LineEditing::ProductInfoAddress(format, product, "12"), address);
    }

    void productInfoOpensThePageAndReportsBuyOrError()
    {
        EditFixture f(
            editSettings([](LookupSettings& s) { s.ProductInfoURL = "https://info.example/%s/%s"; }));
        SalesFixture::addLine(*f.ordre, "P1", 1000, 10000);
        // The page reports a purchase of 777, which is passed on to the clerk as a message.
        f.dialogs.web = WebBrowserResult{true, "777"};
        f.sale.prompter.expectMessage("Kjøp 777");
        f.editing->ProductInfo();
        QCOMPARE(f.dialogs.opened, QStringList{"https://info.example/P1/12"});

        // From here on the page fails. The action must handle the exception itself: the text is
        // logged and shown, and nothing reaches the caller.
        f.dialogs.webFailure = "Siden kunne ikke vises";
        f.sale.prompter.expectMessage("Siden kunne ikke vises");
        f.editing->ProductInfo();
        QCOMPARE(f.textLog.lines, QStringList{"Siden kunne ikke vises"});
        QCOMPARE(f.sale.prompter.problems(), QString());
    }

    // The override mark is set when either the name or the extra lines differ from before;
    // confirming the same text leaves it off.
    void itemNameChange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("overridden");
        QTest::newRow("unchanged") << "Ost"
                                   << "" << false;
        QTest::newRow("new text") << "Brunost"
                                  << "" << true;
        QTest::newRow("only extra lines") << "Ost"
                                          << "Skåret i skiver" << true;
    }
    void itemNameChange()
    {
        QFETCH(QString, text);
        QFETCH(QString, extra);
        QFETCH(bool, overridden);
        EditFixture f(editSettings([](LookupSettings& s) { s.EnableChangeItemName = true; }));
        SalesFixture::addLine(*f.ordre, "P1", 1000, 10000);
        f.lines().edit();
        // Gives the line a known name to start from, so the "Ost" rows really are unchanged names.
        f.lines().setValue("Ol_Navn", "Ost");
        f.lines().post();
        f.dialogs.itemText = ItemText{text, extra};
        f.editing->ChangeItemName();
        QCOMPARE(f.lines().asString("Ol_Navn"), text);
        QCOMPARE(f.lines().asString("Ol_EkstraBongLinjer"), extra);
        QCOMPARE(f.lines().asBoolean("Ol_Navn_Overstyrt"), overridden);
    }

    // A refusal does not stop the editor from opening. It opens locked and shows the reason, and
    // since itemText is unset it then counts as cancelled.
    void itemNameEditorGetsTheFiscalRefusal()
    {
        EditFixture f(editSettings([](LookupSettings& s) { s.EnableChangeItemName = true; }));
        f.itemNames.allowed = false;
        SalesFixture::addLine(*f.ordre, "P1", 1000, 10000);
        f.editing->ChangeItemName();
        QVERIFY(!f.dialogs.itemTextCanChange);
        QCOMPARE(f.dialogs.itemTextMessage, QString("Det er ikke lov å endre teksten på varen"));
    }

    void showItemTogglesAndCostPriceWaitsForThePost()
    {
        EditFixture f;
        SalesFixture::addLine(*f.ordre, "P1", 1000, 10000);
        f.editing->ShowStockItem();
        QVERIFY(f.editing->StockItemColumnVisible);
        QVERIFY(f.lines().asBoolean("Ol_Visningsvare"));
        // A second call on the same line takes the mark off again.
        f.editing->ShowStockItem();
        QVERIFY(!f.lines().asBoolean("Ol_Visningsvare"));

        f.dialogs.costPrice = NewCostPrice{false, editKr(4250)};
        f.editing->NewCostprice();
        QCOMPARE(f.dialogs.opened, QStringList{"Ny kostpris Oppgi ny kostpris:"});
        // The new cost price is written, but the line is left in edit mode. The caller has to post
        // it, as the test does before the next change.
        QVERIFY(f.lines().editing());
        QCOMPARE(f.lines().asMoney("Ol_Kostpris"), editKr(4250));
        f.lines().post();
        // With true as its first value the answer clears the cost price: the field becomes null,
        // not 0.00.
        f.dialogs.costPrice = NewCostPrice{true, Money()};
        f.editing->NewCostprice();
        QVERIFY(f.lines().isNull("Ol_Kostpris"));
    }

    // A price in the scan field decides the tab whatever button was pressed. Text that is not a
    // number is ignored, so the button decides and no price is passed on. The enums travel as int,
    // so a mismatch prints plain numbers.
    void priceInCurrencyTab_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("scanField");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("typed");
        QTest::newRow("receipt") << int(CurrencyButton::Receipt) << "" << int(CurrencyTab::tsAktivBong) << "";
        QTest::newRow("line") << int(CurrencyButton::Line) << "" << int(CurrencyTab::tsActiveLine) << "";
        QTest::newRow("other") << int(CurrencyButton::Other) << "" << int(CurrencyTab::tsOppgiPris) << "";
        QTest::newRow("typed price") << int(CurrencyButton::Receipt) << "149,90"
                                     << int(CurrencyTab::tsOppgiPris) << "149,90";
        QTest::newRow("typed text") << int(CurrencyButton::Line) << "abc" << int(CurrencyTab::tsActiveLine)
                                    << "";
    }
    void priceInCurrencyTab()
    {
        QFETCH(int, button);
        QFETCH(QString, scanField);
        QFETCH(int, tab);
        QFETCH(QString, typed);
        EditFixture f;
        SalesFixture::addLine(*f.ordre, "P1", 1000, 10000);
        f.editing->PricePerCurrency(CurrencyButton(button), scanField);
        QCOMPARE(int(f.dialogs.tab), tab);
        QCOMPARE(f.dialogs.typedPrice, typed);
    }

    void deletingALineDeletesItsReasons()
    {
        EditFixture f;
        SalesFixture::addLine(*f.ordre, "P1", 1000, 10000);
        // Read before the deletion, because the reason row is tied to the line through this id.
        const qint64 olId = f.lines().asInteger("Ol_Id");
        db::MemTable& reasons = f.ordre->tables.memOrdrelinjeGrunn;
        reasons.append();
        reasons.setValue("Olg_Ol_Id", olId);
        reasons.setValue("Olg_Gt_Id", 8);
        reasons.setValue("Olg_Gr_Id", 3);
        reasons.post();
        // Only the line is deleted here, directly in its table. The reason has to go with it,
        // without any LineEditing action being called.
        f.lines().deleteRecord();
        QCOMPARE(reasons.recordCount(), 0);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestLineEditing)
#include "tst_lineediting.moc"
