/*
 * Checks the DocumentActions handlers against fakes that write what they are asked to do into one
 * shared Journal. A test sets the fixture's fields first and then calls an action; the action asks
 * the goods receipt or stock fake for a window, WindowMaker creates and counts it, and the
 * window's Execute leaves its own line. The expected journal therefore fixes both which calls
 * happen and their order. Refusals are seen as an Exception whose message is compared, and window
 * reuse is seen in the creation counts.
 */
#include "frame/actionhandlers/DocumentActions.h"
#include "frame/actionhandlers/GoodsReceiptWindows.h"
#include "frame/actionhandlers/StockWindows.h"
#include "frame/actions/FakeMainWindow.h"
#include "RecordingNeighbours.h"
#include "support/main/TestMain.h"

#include <QList>
#include <QMap>
#include <QStringList>
#include <QTest>

namespace {

// Makes the document windows as the main window's children and counts them by kind.
class WindowMaker
{
public:
    explicit WindowMaker(Journal& journal)
        : journal_(journal)
    {}

    // Counts creations, not open windows, so the number stays up after a window is deleted: open,
    // delete and open again gives made[kind] == 2. The window is a child of owner, which deletes
    // whatever is left when the fixture goes.
    FakeEmployeeWindow* Make(const QString& kind)
    {
        ++made[kind];
        journal_ << "new " + kind;
        auto* window = new FakeEmployeeWindow(kind, journal_, &owner);
        // Set at creation only, so a later change to failNewWith does not reach a window already
        // made; that one needs its own failWith changed.
        window->failWith = failNewWith;
        return window;
    }

    // Public so that tests can count the open windows through children() and delete one as a user
    // would.
    QObject owner;
    QMap<QString, int> made;
    QString failNewWith;

private:
    Journal& journal_;
};

class RecordingGoodsReceipt final : public IGoodsReceiptWindows
{
public:
    RecordingGoodsReceipt(Journal& journal, WindowMaker& maker)
        : journal_(journal)
        , maker_(maker)
    {}

    int ExecuteVaremottakMetodeVelger() override
    {
        journal_ << "MetodeVelger";
        return method;
    }
    IEmployeeWindow* CreateVaremottak() override { return maker_.Make("TfrmVaremottak"); }
    IEmployeeWindow* CreateVaremottakAPI() override { return maker_.Make("TfrmVaremottakAPI"); }
    IEmployeeWindow* CreateVarebestilling() override { return maker_.Make("TfrmVarebestilling"); }
    IEmployeeWindow* CreateVarebestillingOversikt() override
    {
        return maker_.Make("TfrmVarebestillingOversikt");
    }
    IEmployeeWindow* CreateVisningsordre() override { return maker_.Make("TfrmVisningsordre"); }
    void ExecutePaafyllingsordreListe(const QString& An_Id) override
    {
        journal_ << "PaafyllingsordreListe(" + An_Id + ")";
    }

    // What the method chooser returns. The default leads actiVaremottakExecute to TfrmVaremottak,
    // which openDocumentIsBroughtBack depends on.
    int method = grmGoodsReceipt;

private:
    Journal& journal_;
    WindowMaker& maker_;
};

class RecordingStock final : public IStockWindows
{
public:
    RecordingStock(Journal& journal, WindowMaker& maker)
        : journal_(journal)
        , maker_(maker)
    {}

    void ExecuteVaretelling(IHardware&) override {}
    void ExecuteHaandTerminal() override { journal_ << "HaandTerminal"; }
    IEmployeeWindow* CreateInternflytting() override { return maker_.Make("TfrmInternflytting"); }
    IEmployeeWindow* CreateInternforbruk() override { return maker_.Make("TfrmInternforbruk"); }
    IEmployeeWindow* CreateBeholdningsavvik() override { return maker_.Make("TfrmBeholdningsavvik"); }

private:
    Journal& journal_;
    WindowMaker& maker_;
};

// Members are initialised in declaration order and later ones take references to earlier ones, so
// journal must stay first and actions last. The lambda supplies the 7 that shows up in journal
// lines such as TfrmVaremottak.Execute(7).
struct DocumentFixture
{
    Journal journal;
    FakeMainWindow window;
    WindowMaker maker{journal};
    RecordingGoodsReceipt goodsReceipt{journal, maker};
    RecordingStock stock{journal, maker};
    FakeBackOffice backOffice;
    ReusedWindows windows;
    DocumentActions actions{window,     goodsReceipt, stock,
                            backOffice, windows,      [] { return QStringLiteral("7"); }};
};

// Compared in full with the exception's message, so a change of wording in the handlers has to be
// made here as well.
const QString backOfficeRefusal =
    QStringLiteral("Lumora API er ikke tilgjengelig. Funksjonen kan ikke brukes.");

} // namespace

class TestDocumentActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row runs goodsReceiptMethods once, and QFETCH finds the columns by name. answers
    // scripts the back office in the order it is asked: {true, false} means it answers before the
    // chooser and is silent afterwards. Method 0 is a cancelled chooser, 1 plain goods receipt, 2
    // the back-office window and 3 the replenishment list.
    void goodsReceiptMethods_data()
    {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("method");
        QTest::addColumn<QStringList>("journal");
        QTest::addColumn<QString>("refusal");
        const QStringList receipt{"new TfrmVaremottak", "TfrmVaremottak.Execute(7)"};
        // Method 3 has no effect here: when the back office does not answer, the chooser is
        // skipped and plain goods receipt opens, so no MetodeVelger line is expected.
        QTest::newRow("no back office: goods receipt") << QList<bool>{false} << 3 << receipt << QString();
        QTest::newRow("chosen: goods receipt")
            << QList<bool>{true} << 1 << (QStringList{"MetodeVelger"} + receipt) << QString();
        QTest::newRow("chosen: through the back office")
            << QList<bool>{true} << 2
            << QStringList{"MetodeVelger", "new TfrmVaremottakAPI", "TfrmVaremottakAPI.Execute(7)"}
            << QString();
        // The list is opened with an empty id, not with the 7 that the document windows get.
        QTest::newRow("chosen: replenishment orders")
            << QList<bool>{true} << 3 << QStringList{"MetodeVelger", "PaafyllingsordreListe()"} << QString();
        QTest::newRow("cancelled") << QList<bool>{true} << 0 << QStringList{"MetodeVelger"} << QString();
        QTest::newRow("back office gone: through it")
            << QList<bool>{true, false} << 2 << QStringList{"MetodeVelger"} << backOfficeRefusal;
        QTest::newRow("back office gone: replenishment")
            << QList<bool>{true, false} << 3 << QStringList{"MetodeVelger"} << backOfficeRefusal;
        // Plain goods receipt still opens because it does not need the back office that fell
        // silent after the choice.
        QTest::newRow("back office gone: goods receipt")
            << QList<bool>{true, false} << 1 << (QStringList{"MetodeVelger"} + receipt) << QString();
    }
    void goodsReceiptMethods()
    {
        QFETCH(QList<bool>, answers);
        QFETCH(int, method);
        QFETCH(QStringList, journal);
        QFETCH(QString, refusal);
        DocumentFixture f;
        f.backOffice.answers = answers;
        f.goodsReceipt.method = method;
        // Both outcomes are checked: a normal return fails when a refusal was expected, and an
        // unexpected Exception fails because its message differs from the empty refusal.
        try {
            f.actions.actiVaremottakExecute();
            QVERIFY2(refusal.isEmpty(), "no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), refusal);
        }
        // The groups are hidden once in every row, the cancelled and refused ones included.
        QCOMPARE(f.window.groupsHidden, 1);
        QCOMPARE(f.journal, journal);
    }

    void openDocumentIsBroughtBack_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("goods receipt") << "TfrmVaremottak";
        QTest::newRow("product order") << "TfrmVarebestilling";
        QTest::newRow("product-order overview") << "TfrmVarebestillingOversikt";
        QTest::newRow("display products") << "TfrmVisningsordre";
        QTest::newRow("internal transfer") << "TfrmInternflytting";
        QTest::newRow("internal consumption") << "TfrmInternforbruk";
        QTest::newRow("stock discrepancy") << "TfrmBeholdningsavvik";
    }
    void openDocumentIsBroughtBack()
    {
        QFETCH(QString, kind);
        DocumentFixture f;
        // On a const QMap, operator[] gives an empty std::function for a missing key, so a kind
        // added to the rows without an entry here throws std::bad_function_call.
        const QMap<QString, std::function<void()>> run{
            {"TfrmVaremottak", [&] { f.actions.actiVaremottakExecute(); }},
            {"TfrmVarebestilling", [&] { f.actions.actiVarebestillingExecute(true); }},
            {"TfrmVarebestillingOversikt", [&] { f.actions.actiVarebestillingsoversiktExecute(); }},
            {"TfrmVisningsordre", [&] { f.actions.actiShowOrderExecute(); }},
            {"TfrmInternflytting", [&] { f.actions.actiInternflyttingExecute(); }},
            {"TfrmInternforbruk", [&] { f.actions.actiInternforbrukExecute(); }},
            {"TfrmBeholdningsavvik", [&] { f.actions.actiBeholdningsavvikExecute(); }},
        };
        run[kind]();
        run[kind]();
        QCOMPARE(f.maker.made.value(kind), 1);
        // Two Execute lines against one creation show that the second run went to the window
        // already open.
        QCOMPARE(f.journal.count(kind + ".Execute(7)"), 2);

        // Only one window has been made so far, so first() is the one under test. Once it is
        // deleted, the next run must create another instead of using a dangling pointer.
        delete f.maker.owner.children().first(); // the user closed it
        run[kind]();
        QCOMPARE(f.maker.made.value(kind), 2);
    }

    void newDocumentThatFailsIsFreed()
    {
        DocumentFixture f;
        f.maker.failNewWith = "Kunne ikke åpne";
        QVERIFY_THROWS_EXCEPTION(Exception, f.actions.actiInternflyttingExecute());
        // The failed window must be gone at once: no event loop runs between these two checks, so
        // one released with deleteLater() would still be among the children.
        QVERIFY(f.maker.owner.children().isEmpty());

        f.maker.failNewWith.clear();
        f.actions.actiInternflyttingExecute();
        // The cast holds because Make puts only FakeEmployeeWindow objects under owner.
        auto* open = static_cast<FakeEmployeeWindow*>(f.maker.owner.children().first());
        open->failWith = "Feil i vinduet";
        QVERIFY_THROWS_EXCEPTION(Exception, f.actions.actiInternflyttingExecute());
        QCOMPARE(f.maker.owner.children().size(), 1); // one that was open stays
    }

    void configuredBackOfficeMustAnswer_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("runs");
        QTest::newRow("answers") << true << true << true;
        QTest::newRow("silent") << true << false << false;
        // answers is false here and the action still runs, because a back office that is not
        // configured is not required to answer.
        QTest::newRow("not configured") << false << false << true;
    }
    void configuredBackOfficeMustAnswer()
    {
        QFETCH(bool, configured);
        QFETCH(bool, answers);
        QFETCH(bool, runs);
        const QList<std::pair<QString, std::function<void(DocumentActions&)>>> actions{
            {"TfrmVarebestilling", [](DocumentActions& a) { a.actiVarebestillingExecute(false); }},
            {"TfrmVarebestillingOversikt",
             [](DocumentActions& a) { a.actiVarebestillingsoversiktExecute(); }},
            {"TfrmVisningsordre", [](DocumentActions& a) { a.actiShowOrderExecute(); }},
        };
        for (const auto& [kind, action] : actions) {
            // A new fixture for each action keeps the counts and scripted answers of one from
            // affecting the next.
            DocumentFixture f;
            f.backOffice.configured = configured;
            f.backOffice.answers = {answers};
            try {
                action(f.actions);
                QVERIFY2(runs, qPrintable(kind));
            } catch (const Exception& e) {
                QVERIFY2(!runs, qPrintable(kind));
                QCOMPARE(e.message(), backOfficeRefusal);
            }
            QCOMPARE(f.maker.made.value(kind), runs ? 1 : 0);
        }
    }

    // groupsHidden is cumulative, so it stays at 0 after the call with false and reaches 1 after
    // the call with true.
    void productOrderHidesGroupsOnlyFromGroupButton()
    {
        DocumentFixture f;
        f.actions.actiVarebestillingExecute(false);
        QCOMPARE(f.window.groupsHidden, 0);
        f.actions.actiVarebestillingExecute(true);
        QCOMPARE(f.window.groupsHidden, 1);
    }

    // Unlike actiVaremottakExecute, which has hidden the groups even when it refuses, this action
    // must ask the back office before it touches them.
    void displayProductsRefusedBeforeGroupsClose()
    {
        DocumentFixture f;
        f.backOffice.answers = {false};
        QVERIFY_THROWS_EXCEPTION(Exception, f.actions.actiShowOrderExecute());
        QCOMPARE(f.window.groupsHidden, 0);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included after it; without the
// include its meta-object would be undefined at link time.
LUMORA_GUILESS_TEST_MAIN(TestDocumentActions)
#include "tst_documentactions.moc"
