/*
 * Builds a receipt whose services are in-memory fakes, so its rules can be tested without a
 * database, a screen or a back office. SalesFixture owns the fakes and makeOrdre hands them to the
 * new Ordre. A test prepares products, settings or replies, works on the receipt and then reads
 * what the fakes collected. The fixture must outlive the receipts it makes, because they work with
 * its fakes and not with copies.
 */
#pragma once

#include "sales/Ordre.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"

#include <QHash>
#include <QStringList>

// Stand-ins for what the receipt's rules reach outside the receipt.

struct SalesFakeNumberSeries final : IReceiptNumberSeries
{
    // The next number to hand out per series: the first OR_ID is 4567, the second 4568. The
    // starting points of the receipt series lie far apart, so a number shows which one it came
    // from. A series not listed here starts at 0, as QHash creates a missing entry with that
    // value.
    QHash<QString, qint64> next{
        {"OR_ID", 4567}, {"OR_ID_DRAFT", 1004567}, {"OR_ID_CANCELLED", 10004567}, {"OL_ID", 1}};
    QStringList taken;
    qint64 GetID(const QString& series) override
    {
        taken.append(series);
        return next[series]++;
    }
    int count(const QString& series) const { return int(taken.count(series)); }
};

struct SalesFakeFiscal final : IReceiptFiscalRules
{
    bool separate = false;
    bool SeparateOrderNoSequenceForCancelledReceipts() const override { return separate; }
};

struct SalesFakeJournal final : ISaleJournal
{
    QStringList events;
    // Stays until it is replaced and is added to each later event: after setMerknader("x"),
    // NewOrder("7") logs "NewOrder 7: x".
    QString remark;
    void setMerknader(const QString& text) override { remark = text; }
    void NewOrder(const QString& anId) override { events.append("NewOrder " + anId + ": " + remark); }
    void NewOrderLineAdded(const QString& anId) override { events.append("Line " + anId + ": " + remark); }
};

struct SalesFakeCatalogue final : ISaleCatalogue
{
    QHash<QString, ProductPriceRow> products;
    // The trailing spaces are part of the value GetCustomerValue returns, so a comparison with the
    // bare name fails unless the caller trims it.
    QHash<qint64, QString> customers{{1, "Kontantkunde  "}};
    ProductStanding StandingOf(const QString& vaId) override { return {products.contains(vaId), false}; }
    // Only the product id counts; the other arguments don't affect the price found.
    std::optional<ProductPriceRow> LookupProduct(const QString& vaId, const QString&, qint64,
                                                 const QString&) override
    {
        if (!products.contains(vaId))
            return std::nullopt;
        return products.value(vaId);
    }
    QVariant GetCustomerValue(qint64 kuId, const QString& column) override
    {
        if (!customers.contains(kuId))
            return {};
        // A known customer's other columns give the same null QVariant as an unknown customer.
        return column.compare("Ku_Navn", Qt::CaseInsensitive) == 0 ? QVariant(customers.value(kuId))
                                                                   : QVariant();
    }
    void add(const QString& vaId, qint64 priceOre)
    {
        ProductPriceRow row;
        row.Va_Id = vaId;
        // The price is in hundredths: 24900 becomes 249.00. Adding the same id again replaces its
        // row.
        row.Va_Pris = Money::fromDecimal(priceOre, 2);
        products.insert(vaId, row);
    }
};

struct SalesFakeParts final : IPartProducts
{
    int AddPartProducts(const QString&, qint64, int, Quantity) override { return 0; }
};

struct SalesFakeDiscounts final : ISaleDiscountRules
{
    // One flag per call, in order. No discount is worked out here, so the fake itself leaves the
    // lines as they are.
    QList<bool> calls;
    void ApplyDiscount(bool currentLineOnly) override { calls.append(currentLineOnly); }
};

struct SalesFakeAgreementPrices final : IAgreementPriceService
{
    // Returned whole whatever ids are asked for, so the test has to fill in prices that suit its
    // lines.
    QList<AgreementPrice> reply;
    QList<QStringList> requests;
    bool IsLumoraApiConfiguredAndAvailable() const override { return true; }
    TNullable<int> PosInternalCustomerId() const override { return 77; }
    QList<AgreementPrice> GetCustomerPrices(int, qint64, const QStringList& ids) override
    {
        requests.append(ids);
        return reply;
    }
};

struct SalesFakeView final : ISaleView
{
    int sounds = 0;
    int clears = 0;
    int totalChanges = 0;
    QList<bool> blinking;
    QStringList advert;
    bool advertDisplay = false;
    void PlayItemNotFound() override { ++sounds; }
    void ClearProductField() override { ++clears; }
    void SetDiscountMessageBlinking(bool on) override { blinking.append(on); }
    void ShowOnAdvertDisplay(const QString& url) override { advert.append(url); }
    bool HasAdvertDisplay() const override { return advertDisplay; }
    void TotalHasChanged() override { ++totalChanges; }
};

// A receipt with every stand-in, the shop being department 12, till 3.
struct SalesFixture
{
    SalesFakeNumberSeries numbers;
    SalesFakeFiscal fiscal;
    SalesFakeJournal journal;
    SalesFakeCatalogue catalogue;
    SalesFakeParts parts;
    SalesFakeDiscounts discounts;
    SalesFakeAgreementPrices backOffice;
    SalesFakeView view;
    ScriptedPrompter prompter;
    ManualClock clock;

    static SaleSettings shopSettings()
    {
        SaleSettings s;
        s.IN_AVDNR = "12";
        s.IN_KASSENR = "3";
        s.Gav_Va_Id = "GAVEKORT";
        s.IN_SMARTKORT_VA_ID = "SMART";
        s.IN_MIFARE_VA_ID = "MIFARE";
        return s;
    }

    std::unique_ptr<Ordre> makeOrdre(SaleSettings settings = shopSettings(), DiscountLevels levels = {})
    {
        // Filled by position, so the order must follow the members of OrdreServices. The back
        // office is the one service passed as a pointer.
        OrdreServices services{numbers,   fiscal,      journal, catalogue, parts,
                               discounts, &backOffice, view,    prompter,  clock};
        auto ordre = std::make_unique<Ordre>(services, std::move(settings), std::move(levels),
                                             QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        ordre->An_Id = "7";
        return ordre;
    }

    // Adds a posted line: quantity in thousandths, price in øre, VAT in whole percent.
    static void addLine(Ordre& ordre, const QString& vaId, qint64 antallThousandths, qint64 prisOre,
                        qint64 mvaPercent = 25, qint64 rabattPercent = 0)
    {
        // For example, 2000 thousandths at 4990 øre gives a quantity of 2 at 49.90, with 25
        // percent VAT and no discount by default.
        db::MemTable& l = ordre.memOrdrelinje;
        l.append();
        l.setValue("Ol_Va_Id", vaId);
        l.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromThousandths(antallThousandths)));
        l.setValue("Ol_Salgspris", QVariant::fromValue(Money::fromDecimal(prisOre, 2)));
        // The three price fields start out equal, so a difference seen later comes from the code
        // under test.
        l.setValue("Ol_VeilPris", QVariant::fromValue(Money::fromDecimal(prisOre, 2)));
        l.setValue("Ol_GjeldendePris", QVariant::fromValue(Money::fromDecimal(prisOre, 2)));
        l.setValue("Ol_Mvasats", QVariant::fromValue(Percent::fromWhole(mvaPercent)));
        l.setValue("Ol_Mvasats2", QVariant::fromValue(Percent::fromWhole(mvaPercent)));
        // Only the percentage is stored; the prices above are not reduced by it here.
        l.setValue("Ol_Rabatt", QVariant::fromValue(Percent::fromWhole(rabattPercent)));
        l.post();
    }
};
