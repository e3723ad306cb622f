/*
 * Checks a card-status poll against a fake reader, a fake card window and a fake receipt, so that
 * a case can tell which receipt fields changed, in what order and at what clock time the reader
 * was read. `Till` wires the parts together: reader and window write into one shared log, the
 * receipt keeps its own list of calls, and the pause callbacks move a manual clock instead of
 * sleeping. A case sets up the reader's card and the receipt, passes the caller's card number to
 * `CheckSagioStatus`, and then compares that string, the head map and the calls. The reader exists
 * only once the window has been opened with a port, which the `Till` constructor sees to.
 */
#include "frame/config/IniDocument.h"
#include "frame/fiscalsetup/PurseCardSale.h"
#include "frame/fiscalsetup/SagioCardWindow.h"
#include "frame/fiscalsetup/SagioStatus.h"
#include "frame/log/Logger.h"
#include "frame/ui/MainWindowLink.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

namespace {

// A reader that stays busy for a while and then hands out its cards one read at a time; the last card
// stays in it.
class FakeSagio final : public ISagio
{
public:
    FakeSagio(const ManualClock& clock, QStringList& log)
        : clock_(clock)
        , log_(log)
    {}
    // Ends by time alone, so a wait on it finishes only because the pause callback given to the
    // code under test moves the same clock forward.
    bool Busy() const override { return clock_.now() < busyUntil; }
    bool Available() const override { return available; }
    // Goes into the log shared with the window fake, which lets one list show the order between
    // reader calls and window calls.
    void SetSuspended(bool suspended) override { log_ += suspended ? "suspend" : "resume"; }
    TSagioGetCardInfoResponse GetCardInformation() override
    {
        // Noted on every read, so the list gives both the number of reads and the time between
        // them.
        readAt.append(clock_.now());
        // With cards A and B the reads give A, B, B and so on. An emptied list gives a default
        // response instead of an out-of-range access.
        return cards.size() > 1 ? cards.takeFirst() : cards.value(0);
    }
    void Close() override {}

    QDateTime busyUntil;
    bool available = true;
    // Status 1 with no serial and a zero balance is the reader without a card, which is what a
    // case gets unless it calls `insert`.
    QList<TSagioGetCardInfoResponse> cards{{1, QString(), 0}};
    QList<QDateTime> readAt;

private:
    const ManualClock& clock_;
    QStringList& log_;
};

class FakeSagioKort final : public ISagioKort
{
public:
    FakeSagioKort(const ManualClock& clock, QStringList& log)
        : reader(clock, log)
        , log_(log)
    {}
    // Makes the moment of freeing visible in the order of events. The log is held by reference and
    // so has to outlive the window.
    ~FakeSagioKort() override { log_ += QStringLiteral("freed"); }
    ISagio& ASagio() override { return reader; }
    int Sagio1Port() const override { return 3; }
    int Sagio2Port() const override { return 0; }
    bool OnlyOneSagio() const override { return true; }
    std::optional<Money> GetRefillableAmount() override { return std::nullopt; }
    void StopTimer() override { log_ += QStringLiteral("timer off"); }
    void CloseWindow() override { log_ += QStringLiteral("closed"); }

    FakeSagio reader;

private:
    QStringList& log_;
};

// Hands the window over to the caller and keeps a plain pointer to it, so a case can reach the
// reader inside. That pointer is good only as long as the owner keeps the window.
class FakeFactory final : public ISagioKortFactory
{
public:
    FakeFactory(const ManualClock& clock, QStringList& log)
        : clock_(clock)
        , log_(log)
    {}
    std::unique_ptr<ISagioKort> Create(QWidget*) override
    {
        ++created;
        auto window = std::make_unique<FakeSagioKort>(clock_, log_);
        // Has to be taken here, because returning `window` moves the ownership out.
        last = window.get();
        return window;
    }
    int created = 0;
    FakeSagioKort* last = nullptr;

private:
    const ManualClock& clock_;
    QStringList& log_;
};

// The receipt head as a map of its fields, with the calls in order.
class FakeSale final : public IPurseCardSale
{
public:
    QString Or_SagioKort() const override { return head.value(QStringLiteral("Or_SagioKort")).toString(); }
    void EditHead() override { calls += QStringLiteral("edit"); }
    void SetOr_SagioKort(const QString& value) override { set(QStringLiteral("Or_SagioKort"), value); }
    // Kept as plain text so that a case can compare the amount as written, such as "123.45".
    void SetOr_SagioSaldo(Money value) override
    {
        set(QStringLiteral("Or_SagioSaldo"), value.toPlainString());
    }
    void SetOr_Kg_Id(const TNullable<int>& value) override
    {
        set(QStringLiteral("Or_Kg_Id"), nullable(value));
    }
    void SetOr_Standard_Bf_Id(const TNullable<int>& value) override
    {
        set(QStringLiteral("Or_Standard_Bf_Id"), nullable(value));
    }
    // A null becomes an invalid QVariant, so a field set to null stays distinct from one set to
    // zero and from one never set.
    void SetOr_Ku_Saldo(const TNullable<Money>& value) override
    {
        set(QStringLiteral("Or_Ku_Saldo"),
            value.HasValue() ? QVariant(value.Value().toPlainString()) : QVariant());
    }
    void SetOr_Ra_KunPaaOrdpris(bool value) override { set(QStringLiteral("Or_Ra_KunPaaOrdpris"), value); }
    void SetOr_Ku_Id(int value) override { set(QStringLiteral("Or_Ku_Id"), value); }
    void SetOr_Ra_Id(const TNullable<QString>& value) override
    {
        set(QStringLiteral("Or_Ra_Id"), nullable(value));
    }
    void SetOr_Rat_navn(const TNullable<QString>& value) override
    {
        set(QStringLiteral("Or_Rat_navn"), nullable(value));
    }
    // Stores whether the percentage is zero, not its value: a cleared discount shows as `true` in
    // the head.
    void SetOr_Ra_Rabatt(Percent value) override { set(QStringLiteral("Or_Ra_Rabatt"), value.isZero()); }
    void SetOr_Ra_BonusProsent(Percent value) override
    {
        set(QStringLiteral("Or_Ra_BonusProsent"), value.isZero());
    }
    void PostHead() override { calls += QStringLiteral("post"); }
    void SetMessagePanel3(const QString& text) override { panel3 = text; }
    void AssignCustomerCard(const QString& ACardNumber, bool CreateOnNonExist,
                            const TNullable<Percent>& AOverrideDiscount, bool Silent) override
    {
        // Packs the flags into digits in the order create, silent, override present. "assign 7001
        // 011" therefore means: do not create the customer, stay silent, and an override discount
        // was given.
        calls += QStringLiteral("assign %1 %2%3%4")
                     .arg(ACardNumber)
                     .arg(int(CreateOnNonExist))
                     .arg(int(Silent))
                     .arg(int(AOverrideDiscount.HasValue()));
        overrideDiscount = AOverrideDiscount;
        // Thrown after the call has been noted, so a failed assignment still shows in `calls`.
        if (assignFails)
            throw Exception(QStringLiteral("Rabattkortet finnes ikke"));
    }
    int GetSagioStandardPaymentMethod(const QString&) override { return standardTender; }

    // Only the card field is there from the start. Any other key appears when its setter runs, so
    // `contains` tells whether a field was written at all.
    QVariantMap head{{QStringLiteral("Or_SagioKort"), QString()}};
    QStringList calls;
    // Starts with a text of its own, so that a panel left alone can be told from one that was
    // emptied.
    QString panel3 = QStringLiteral("Kunde: Kontant");
    bool assignFails = false;
    int standardTender = -1;
    TNullable<Percent> overrideDiscount;

private:
    template <typename T> static QVariant nullable(const TNullable<T>& value)
    {
        return value.HasValue() ? QVariant(value.Value()) : QVariant();
    }
    // Each setter ends here, so `calls` mixes field names with "edit" and "post" and shows whether
    // a field was written between the two.
    void set(const QString& field, const QVariant& value)
    {
        head.insert(field, value);
        calls += field;
    }
};

// Lets a case count the logged events and search their formatted text.
class RecordingSink final : public ILogSink
{
public:
    void Write(const ILogEntryPtr& entry) override { written += entry->FormatTemplate(); }
    void SyncAndClose() override {}
    QStringList written;
};

} // namespace

class TestSagioStatus : public QObject
{
    Q_OBJECT

private:
    // One main window with a purse-card window and an open sale.
    struct Till
    {
        // The callbacks capture `this`, so a till must stay where it was built. Window and status
        // add their pauses to the same list, in the order they happen.
        Till()
            : factory(clock, log)
            , window(factory,
                     [this](int ms) {
                         pauses.append(ms);
                         clock.advanceMSecs(ms);
                     })
            , status(
                  window, [this] { return hasSale ? &sale : nullptr; }, ini, logger, clock,
                  [this](int ms) {
                      pauses.append(ms);
                      clock.advanceMSecs(ms);
                  })
        {
            // Added before any check runs, so that an event logged during the check reaches the
            // sink.
            logger.AddSink(sink);
            // Must come before `Open`: without a port other than 0 no window is created,
            // `factory.last` stays null and `reader()` has nothing to return.
            ini.WriteInteger(QStringLiteral("Sagio"), QStringLiteral("Port"), 3);
            window.Open(ini, nullptr);
        }
        // Valid only while the window is open; after `Stop` the reader has been freed along with
        // it.
        FakeSagio& reader() { return factory.last->reader; }
        // Replaces the whole list with one card, which then answers every read. The balance is in
        // hundredths: 12345 is 123.45.
        void insert(int statusCode, const QString& serial, qint64 hundredths)
        {
            reader().cards = {{statusCode, serial, hundredths}};
        }

        // The order of these members matters. The factory and the fakes it makes hold references
        // to `clock` and `log`, and `status` refers to `window`, `ini` and `logger`. Members are
        // destroyed in reverse, so a window still open at the end can write "freed" into a log
        // that is alive.
        ManualClock clock;
        QStringList log;
        QList<int> pauses;
        IniDocument ini;
        TLogger logger;
        std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
        FakeFactory factory;
        SagioCardWindow window;
        FakeSale sale;
        // Read by the callback whenever the status asks for the sale, so a case can switch it off
        // after the till has been built.
        bool hasSale = true;
        SagioStatus status;
    };

private Q_SLOTS:
    // Fixes decimal point and number of decimals for the whole run, because the cases compare
    // texts such as "Saldo: 123.45" that would otherwise depend on the machine's locale.
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        MainWindowLink::setFloatFormat(QStringLiteral("0.00"));
    }

    void windowOnlyWithAPort_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("created");
        QTest::newRow("port 3") << QStringLiteral("3") << 1;
        QTest::newRow("port 0") << QStringLiteral("0") << 0;
        QTest::newRow("no port") << QString() << 0;
    }
    void windowOnlyWithAPort()
    {
        QFETCH(QString, port);
        QFETCH(int, created);
        ManualClock clock;
        QStringList log;
        FakeFactory factory(clock, log);
        IniDocument ini;
        // Leaves the key out for the "no port" row, so a port that is not set is tried as well as
        // a port of 0.
        if (!port.isEmpty())
            ini.WriteString(QStringLiteral("Sagio"), QStringLiteral("Port"), port);
        SagioCardWindow window(factory, [](int) {});
        window.Open(ini, nullptr);
        QCOMPARE(factory.created, created);
        QCOMPARE(window.AfrmSagioKort() != nullptr, created == 1);
    }

    void stopSuspendsTheReaderBeforeClosingAndPausesBeforeFreeing()
    {
        Till till;
        till.window.Stop();
        // The reader is inside the window, so it has to be suspended while the window still
        // exists; "freed" must come last.
        QCOMPARE(till.log, (QStringList{QStringLiteral("timer off"), QStringLiteral("suspend"),
                                        QStringLiteral("closed"), QStringLiteral("freed")}));
        // The two pauses, 0 ms and 200 ms, only move the manual clock and cost the test no real
        // time.
        QCOMPARE(till.pauses, (QList<int>{0, 200}));
        QVERIFY(!till.window.AfrmSagioKort());
        till.window.Stop(); // a second stop finds nothing to stop
    }

    void withoutTheWindowNothingIsRead()
    {
        ManualClock clock;
        QStringList log;
        FakeFactory factory(clock, log);
        IniDocument ini;
        TLogger logger;
        SagioCardWindow window(factory, [](int) {});
        FakeSale sale;
        SagioStatus status(
            window, [&sale] { return &sale; }, ini, logger, clock, [](int) {});
        // Not empty at the start, because an empty string could not show whether the check had
        // cleared it.
        QString card = QStringLiteral("keep");
        status.CheckSagioStatus(card);
        QCOMPARE(card, QStringLiteral("keep"));
        QVERIFY(sale.calls.isEmpty());
    }

    void cardWithBalanceGoesOnTheSale()
    {
        Till till;
        till.insert(3, QStringLiteral("7001"), 12345);
        till.ini.WriteInteger(QStringLiteral("Sagio"),
                              QStringLiteral("DefaultCustomerGroupOnCardRecognition"), 4);
        till.sale.standardTender = 14;
        QString card;
        till.status.CheckSagioStatus(card);
        QCOMPARE(till.sale.panel3, QStringLiteral("Saldo: 123.45"));
        QCOMPARE(card, QStringLiteral("7001"));
        QCOMPARE(till.sale.head.value(QStringLiteral("Or_SagioKort")).toString(), QStringLiteral("7001"));
        QCOMPARE(till.sale.head.value(QStringLiteral("Or_SagioSaldo")).toString(), QStringLiteral("123.45"));
        QCOMPARE(till.sale.head.value(QStringLiteral("Or_Kg_Id")).toInt(), 4);
        QCOMPARE(till.sale.head.value(QStringLiteral("Or_Standard_Bf_Id")).toInt(), 14);
        // The head may be written only between "edit" and "post", so these are expected as the
        // first and the last call.
        QCOMPARE(till.sale.calls.first(), QStringLiteral("edit"));
        QVERIFY(till.sale.calls.contains(QStringLiteral("assign 7001 011")));
        // The card's own discount is replaced by none.
        QVERIFY(till.sale.overrideDiscount.HasValue());
        QVERIFY(till.sale.overrideDiscount.Value().isZero());
        QCOMPARE(till.sale.calls.last(), QStringLiteral("post"));
    }

    void statusDecidesWhetherTheCardStays_data()
    {
        QTest::addColumn<int>("statusCode");
        // Codes 0, 3 and 6 put the read card on the sale; 2 and 5 take the card off, even though
        // the reader gave a serial number.
        QTest::addColumn<bool>("onSale");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("3") << 3 << true;
        QTest::newRow("6") << 6 << true;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("5") << 5 << false;
    }
    void statusDecidesWhetherTheCardStays()
    {
        QFETCH(int, statusCode);
        QFETCH(bool, onSale);
        Till till;
        // Sale and caller both start with another card, 6000, so either result is a visible
        // change: 7001 replaces it or the field becomes empty.
        till.sale.head.insert(QStringLiteral("Or_SagioKort"), QStringLiteral("6000"));
        till.insert(statusCode, QStringLiteral("7001"), 500);
        QString card = QStringLiteral("6000");
        till.status.CheckSagioStatus(card);
        QCOMPARE(card, onSale ? QStringLiteral("7001") : QString());
        QCOMPARE(till.sale.head.value(QStringLiteral("Or_SagioKort")).toString(),
                 onSale ? QStringLiteral("7001") : QString());
        QCOMPARE(till.sale.calls.last(), QStringLiteral("post"));
    }

    void cardTakenOutTakesTheCardAndItsDiscountOffTheSale()
    {
        Till till;
        till.sale.head.insert(QStringLiteral("Or_SagioKort"), QStringLiteral("6000"));
        till.sale.panel3 = QStringLiteral("Saldo: 5.00");
        QString card = QStringLiteral("6000");
        till.status.CheckSagioStatus(card); // the reader reports no card (status 1) twice
        // Comparing the whole map also catches a field that should not be touched: `Or_Kg_Id` is
        // not listed, so clearing the card must leave it unwritten. The invalid values are nulls,
        // and the last two `true` entries are percentages of zero.
        const QVariantMap expected{{QStringLiteral("Or_SagioKort"), QString()},
                                   {QStringLiteral("Or_Ku_Saldo"), QVariant()},
                                   {QStringLiteral("Or_Ra_KunPaaOrdpris"), true},
                                   {QStringLiteral("Or_Ku_Id"), 1},
                                   {QStringLiteral("Or_Standard_Bf_Id"), QVariant()},
                                   {QStringLiteral("Or_SagioSaldo"), QStringLiteral("0")},
                                   {QStringLiteral("Or_Ra_Id"), QVariant()},
                                   {QStringLiteral("Or_Rat_navn"), QVariant()},
                                   {QStringLiteral("Or_Ra_Rabatt"), true},
                                   {QStringLiteral("Or_Ra_BonusProsent"), true}};
        QCOMPARE(till.sale.head, expected);
        QVERIFY(card.isEmpty());
        QVERIFY(till.sale.panel3.isEmpty());
        // One empty read is not enough to take the card off. A second read 30 ms later has to
        // agree, which keeps a brief loss of contact from clearing the sale.
        QCOMPARE(till.reader().readAt.size(), 2);
        QCOMPARE(till.reader().readAt.first().msecsTo(till.reader().readAt.last()), 30);
    }

    void sameCardLeavesTheSaleAlone()
    {
        Till till;
        till.sale.head.insert(QStringLiteral("Or_SagioKort"), QStringLiteral("7001"));
        till.insert(0, QStringLiteral("7001"), 100);
        QString card = QStringLiteral("7001");
        till.status.CheckSagioStatus(card);
        // Not even "edit" may be called when the card read is already on the sale, although the
        // reader also reports a balance.
        QVERIFY(till.sale.calls.isEmpty());
        QCOMPARE(till.sale.panel3, QStringLiteral("Kunde: Kontant"));
    }

    void withoutASaleNothingChanges()
    {
        Till till;
        till.hasSale = false;
        till.insert(0, QStringLiteral("7001"), 100);
        QString card;
        till.status.CheckSagioStatus(card);
        QVERIFY(card.isEmpty());
        // The card is still read once; without a sale to put it on, its number must not reach the
        // caller either.
        QCOMPARE(till.reader().readAt.size(), 1);
    }

    void busyReaderIsWaitedForAtMostThreeSeconds_data()
    {
        QTest::addColumn<int>("busyMs");
        QTest::addColumn<bool>("available");
        // The expected time of the first read is the moment the reader is ready or the wait limit,
        // whichever comes first. Busy for 500 ms gives a read at 500; busy for 10000 ms gives a
        // read at the limit.
        QTest::addColumn<int>("readAfterMs");
        QTest::newRow("free at once") << 0 << true << 0;
        QTest::newRow("busy 500 ms") << 500 << true << 500;
        QTest::newRow("busy 10 s") << 10000 << true << SagioStatus::ReaderWaitMs;
        QTest::newRow("never available") << 0 << false << SagioStatus::ReaderWaitMs;
    }
    void busyReaderIsWaitedForAtMostThreeSeconds()
    {
        QFETCH(int, busyMs);
        QFETCH(bool, available);
        QFETCH(int, readAfterMs);
        Till till;
        // Taken after the till is built, so that pauses made while opening the window do not
        // count.
        const QDateTime start = till.clock.now();
        till.reader().busyUntil = start.addMSecs(busyMs);
        till.reader().available = available;
        till.insert(0, QStringLiteral("7001"), 100);
        QString card;
        till.status.CheckSagioStatus(card);
        QCOMPARE(start.msecsTo(till.reader().readAt.first()), qint64(readAfterMs));
        // Reaching the limit ends the wait and not the check: the card is read and accepted even
        // if the reader never became available.
        QCOMPARE(card, QStringLiteral("7001"));
    }

    void failedCustomerCardIsLoggedAndTheCardStays()
    {
        Till till;
        till.insert(0, QStringLiteral("7001"), 2000);
        till.sale.assignFails = true;
        till.sale.standardTender = 14;
        QString card;
        till.status.CheckSagioStatus(card);
        QCOMPARE(card, QStringLiteral("7001"));
        QCOMPARE(till.sale.head.value(QStringLiteral("Or_SagioKort")).toString(), QStringLiteral("7001"));
        // The payment method is set and the head posted although the customer lookup threw, so the
        // failure costs only the customer data.
        QCOMPARE(till.sale.head.value(QStringLiteral("Or_Standard_Bf_Id")).toInt(), 14);
        QCOMPARE(till.sale.calls.last(), QStringLiteral("post"));
        QCOMPARE(till.sink->written.size(), 1);
        QVERIFY(till.sink->written.first().contains(QStringLiteral("CheckSagioStatus")));
    }

    void customerGroupOnlyWhenConfigured()
    {
        Till till;
        till.insert(0, QStringLiteral("7001"), 100);
        QString card;
        till.status.CheckSagioStatus(card);
        // Asks for the key and not its value, since a null written to the field would also read as
        // empty. With no group configured and the payment method at -1, neither setter may run.
        QVERIFY(!till.sale.head.contains(QStringLiteral("Or_Kg_Id")));
        QVERIFY(!till.sale.head.contains(QStringLiteral("Or_Standard_Bf_Id")));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestSagioStatus)
#include "tst_sagiostatus.moc"
