/*
 * Registers the sale's tenders with a chosen set of windows and checks which tender ids get a
 * handler. Each row builds a new database, order and PaymentTenders, passes a null pointer for
 * each window the till lacks, and compares the sorted handler keys with the expected ids. The
 * windows are idle implementations that answer with a cancel or with nothing, since no payment is
 * made.
 */
#include "documents/IssuedCreditNotes.h"
#include "frame/config/IniDocument.h"
#include "payment/VoucherDialogs.h"
#include "sales/SalesFakes.h"
#include "sales/window/PaymentTenders.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <algorithm>
#include <QTest>

namespace {

// Windows that the registration only holds.
struct IdleGiftCardWindow final : IHentGavekort
{
    TGavekortResult Execute(const TenderPayment&) override { return gkrCancel; }
    std::optional<VoucherRow> Found() const override { return std::nullopt; }
    bool KeyIsIdOnly() const override { return false; }
};
struct IdleCreditNoteWindow final : IHentTilgodelapp
{
    TTilgodelappResult Execute(const TenderPayment&) override { return tgrCancel; }
    std::optional<VoucherRow> Found() const override { return std::nullopt; }
    bool KeyIsIdOnly() const override { return false; }
};
struct IdleRequisitionWindow final : IRequisitionDialog
{
    std::optional<RequisitionAnswer> Execute(const RequisitionRequest&) override { return std::nullopt; }
};
struct IdleCardKeyboard final : ICardKeyboard
{
    QString Execute(int, Money) override { return {}; }
    void DisplayText(const QString&) override {}
};

} // namespace

// The voucher and credit tenders are offered where the till has their windows.
class TestDbSaleTenders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The single-window rows tie id 4 to the gift-card window and id 9 to the card keyboard. The
    // remaining 3, 6 and 12 appear only in the row that has the credit-note and requisition
    // windows too, so these rows do not tell which of the two brings which id.
    void eachTenderNeedsItsWindow_data()
    {
        QTest::addColumn<bool>("giftCards");
        QTest::addColumn<bool>("creditNotes");
        QTest::addColumn<bool>("requisitions");
        QTest::addColumn<bool>("cardKeyboard");
        QTest::addColumn<QList<qint64>>("registered");
        QTest::newRow("every window") << true << true << true << true << QList<qint64>{3, 4, 6, 9, 12};
        QTest::newRow("the gift-card window") << true << false << false << false << QList<qint64>{4};
        QTest::newRow("the card keyboard") << false << false << false << true << QList<qint64>{9};
        QTest::newRow("no window") << false << false << false << false << QList<qint64>{};
    }
    void eachTenderNeedsItsWindow()
    {
        QFETCH(bool, giftCards);
        QFETCH(bool, creditNotes);
        QFETCH(bool, requisitions);
        QFETCH(bool, cardKeyboard);
        QFETCH(QList<qint64>, registered);
        TestDatabase shop;
        upgradeToProgramSchema(shop);
        SalesFixture f;
        std::unique_ptr<Ordre> ordre = f.makeOrdre();
        const IniDocument ini = IniDocument::fromBytes("[General]\r\n");
        // The four windows are declared before the tenders, which get plain pointers to them:
        // locals are destroyed in reverse order, so the windows outlive the registration that
        // refers to them.
        IdleGiftCardWindow giftCardWindow;
        IdleCreditNoteWindow creditNoteWindow;
        IdleRequisitionWindow requisitionWindow;
        IdleCardKeyboard keyboard;
        IssuedCreditNotes issued;
        PaymentTenders tenders({}, f.prompter, f.numbers, ini, [](bool) {});
        tenders.AddSaleTenders(
            {*ordre,
             shop.connection(),
             ini,
             f.prompter,
             f.numbers,
             f.clock,
             TenderWindows{giftCards ? &giftCardWindow : nullptr, creditNotes ? &creditNoteWindow : nullptr,
                           requisitions ? &requisitionWindow : nullptr, cardKeyboard ? &keyboard : nullptr},
             issued,
             {},
             QLocale()});
        // The expected lists are written in ascending order, so the keys are sorted first and the
        // order in which the handlers are kept does not matter.
        QList<qint64> found = tenders.handlers().keys();
        std::sort(found.begin(), found.end());
        QCOMPARE(found, registered);
        // The credit sale hangs on the requisition window alone: it must exist with that window
        // and be null without it.
        QCOMPARE(tenders.creditSale() != nullptr, requisitions);
        QCOMPARE(f.prompter.problems(), QString());
    }
};

LUMORA_TEST_MAIN(TestDbSaleTenders)
#include "tst_db_saletenders.moc"
