/*
 * Sells one item in a real sales window, double-clicks its name in the line grid and checks what
 * the text window let the clerk change under three country settings. The clerk's part runs as a
 * callback armed before the double click, since the modal window blocks the test until it closes;
 * the callback writes what it saw into a struct that the test compares afterwards. Database,
 * keyboard layouts and program folder are set up once and shared by the data rows.
 */
#include "BindingMainWindow.h"
#include "fiscal/SigningKey.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/KeyboardLayoutDbSource.h"
#include "frame/ui/TastaturFull.h"
#include "sales/dialogs/NyVaretekst.h"
#include "sales/SaveFixture.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "support/main/TestMain.h"
#include "support/ModalDriver.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// What the product-text window offered the clerk.
struct ItemTextWindowSeen
{
    // Stays false when no window came up or it was of another type, so the caller can tell a
    // missing window from a disabled first line.
    bool opened = false;
    bool firstLineEnabled = false;
    QString message;
};

// The clerk in the product-text window: writes a new first line where it may be written and a gift-wrap
// line under it, and presses OK.
void editItemText(QWidget* shown, ItemTextWindowSeen& seen)
{
    // A QVERIFY that fails here returns from this helper only. The test function goes on, and its
    // own check of opened then fails too.
    auto* window = qobject_cast<TfrmNyVaretekst*>(shown);
    QVERIFY(window);
    seen.opened = true;
    seen.firstLineEnabled = window->edLinje[0]->isEnabled();
    // isVisibleTo asks whether the label would show with its window; a hidden label counts as no
    // message, whatever text it still holds.
    seen.message =
        window->lblCertification->isVisibleTo(window) ? window->lblCertification->text() : QString();
    if (seen.firstLineEnabled) {
        window->edLinje[0]->clear();
        QTest::keyClicks(window->edLinje[0], QStringLiteral("Skjerf rød"));
    }
    // Typed in both cases: the rule guards the first line, while the line under it stays open.
    QTest::keyClicks(window->edLinje[1], QStringLiteral("Gavepapir"));
    ModalDriver::click(window, "OKBtn");
}

} // namespace

// Whether a receipt line's product text may be changed is the country's rule; the sales window's double
// click on a line asks it, and the product-text window keeps the text where the rule says no.
class TestDbItemTextRule : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<KeyboardLayoutDbSource> layouts_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The keys of the window's keyboard, from the shop database as the main window lends them.
        layouts_ = std::make_unique<KeyboardLayoutDbSource>(connection());
        // Only a raw pointer is lent here, so layouts_ has to outlive the setting; cleanupTestCase
        // withdraws it before the layouts go.
        TfraTastaturFull::setDefaultServices(nullptr, layouts_.get());
        ProgramFolder::setPath(database_->folder());
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
                          "('8401', 'Skjerf', 100, 100, 25)");
    }
    void cleanupTestCase()
    {
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
        layouts_.reset();
        database_.reset();
        ProgramFolder::setPath({});
    }

    void aDoubleClickOnALineChangesItsTextOnlyWhereTheCountryAllows_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("currency");
        // An empty refusal marks a country where the change is allowed; the test derives the
        // enabled state, the message and the name it expects from it.
        QTest::addColumn<QString>("refusal");
        const QString refusal =
            QStringLiteral("Det er ikke lov å endre teksten på varen (Kassasystemforskrifta : § 2-6 (3))");
        QTest::newRow("no country's rules") << "DK"
                                            << "DKK"
                                            << "";
        QTest::newRow("Norway") << "NO"
                                << "NOK" << refusal;
        QTest::newRow("Finland") << "FI"
                                 << "EUR" << refusal;
    }
    void aDoubleClickOnALineChangesItsTextOnlyWhereTheCountryAllows()
    {
        QFETCH(QString, country);
        QFETCH(QString, currency);
        QFETCH(QString, refusal);
        // The ini switches the function on for all three rows, so a difference between them can
        // come only from the country and currency set below.
        BindingMainWindow main(connection(), "EnableChangeItemName=1\r\n");
        main.settings.insert(QStringLiteral("IN_LA_ID"), country);
        main.settings.insert(QStringLiteral("IN_VU_ID"), currency);
        // The callback borrows main, which is declared first and therefore destroyed after the
        // host.
        SalesWindowHost host([&main] { return main.context(); }, {});
        auto* window = dynamic_cast<TfrmOrdre*>(
            host.CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}}));
        QVERIFY(window);
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, QStringLiteral("8401"));
        QTest::keyClick(field, Qt::Key_Return);
        db::MemTable& lines = window->screen().ordre().memOrdrelinje;
        QCOMPARE(lines.recordCount(), 1);
        ItemTextWindowSeen seen;
        ModalDriver::onNextModal([&seen](QWidget* shown) { editItemText(shown, seen); });

        // The column is looked up by field name, so the clicks land in the name cell of row 0 even
        // if the grid's columns are reordered in the table.
        auto* grid = window->findChild<QTableView*>(QStringLiteral("grdOrdrelinje"));
        const QPoint centre =
            grid->visualRect(grid->model()->index(0, lines.fieldIndex(QStringLiteral("Ol_Navn")))).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);

        QCOMPARE(main.prompter.problems(), QString());
        QVERIFY(seen.opened);
        QCOMPARE(seen.firstLineEnabled, refusal.isEmpty());
        QCOMPARE(seen.message, refusal);
        QCOMPARE(lines.asString(QStringLiteral("Ol_Navn")),
                 refusal.isEmpty() ? QStringLiteral("Skjerf rød") : QStringLiteral("Skjerf"));
        QCOMPARE(lines.asString(QStringLiteral("Ol_EkstraBongLinjer")), QStringLiteral("Gavepapir"));
        // The flag is set in all three rows, also where the first line kept its text, so it does
        // not by itself mean a changed name.
        QVERIFY(lines.asBoolean(QStringLiteral("Ol_Navn_Overstyrt")));
        // Deleted while host and main, which served the window, still exist.
        delete window;
    }
};

LUMORA_TEST_MAIN(TestDbItemTextRule)
#include "tst_db_itemtextrule.moc"
