/*
 * Runs the employee, reason and VAT rate pickers against a real upgraded database. The rows are
 * inserted once before the first test and shared by all of them, while each test sets the
 * department, registry values or VAT codes it depends on. Windows are either inspected directly
 * after construction or executed, with ModalDriver pressing a button from inside the blocking
 * call. A registry in a temporary folder supplies the window settings.
 */
#include "frame/config/Registry.h"
#include "frame/Exception.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/LineDataSet.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/ShopReasons.h"
#include "frame/ui/VelgAnsatt.h"
#include "frame/ui/VelgMvaSats.h"
#include "frame/ui/WindowClassValues.h"
#include "support/main/TestMain.h"
#include "support/MemoryLines.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/UpgradedDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <QWidget>

// The pickers that read the shop database, on an upgraded database.
class TestDbPickers : public QObject
{
    Q_OBJECT

    std::unique_ptr<UpgradedDatabase> database;
    // Declared before the registry so that it is destroyed after it, as the registry's file lies
    // in this folder.
    QTemporaryDir folder;
    std::unique_ptr<Registry> registry;
    // The reason type that the test's own rows belong to; queries by this type see no other
    // reasons.
    static constexpr int ReasonType = 990;

    db::Connection& connection() { return database->connection(); }

    // The values are bound as parameters. An active value of 1 marks a current employee and 0 one
    // who is inactive.
    void addEmployee(const QString& id, const QString& name, const QString& department, int active)
    {
        connection().exec(
            QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AVDNR, AN_AKTIV) VALUES (?, ?, ?, ?)"),
            {id, name, department, active});
    }

    // Has no condition and so changes each settings row. A window must be constructed after this
    // call to start in the new department.
    void setOwnDepartment(const QString& department)
    {
        connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?"), {department});
    }

    // Reads the names from column 1 of the grid's model, in the order the window lists them.
    QStringList listedNames(TfrmVelgAnsatt& window)
    {
        QStringList names;
        const QAbstractItemModel* model = window.grdAnsatt->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 1).data().toString();
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The VAT captions are expected with a decimal comma, as in "25,00 %", so the test must
        // not depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        database = std::make_unique<UpgradedDatabase>();
        registry = std::make_unique<Registry>(folder.filePath(QStringLiteral("registry.ini")));
        WindowClassValues::setDefaultRegistry(registry.get());

        // Removes what the upgrade may have put there, so the lists hold only the employees below.
        connection().exec(QStringLiteral("DELETE FROM ANSATT"));
        addEmployee(QStringLiteral("11"), QStringLiteral("Ola"), QStringLiteral("100"), 1);
        addEmployee(QStringLiteral("12"), QStringLiteral("Anne"), QStringLiteral("100"), 1);
        addEmployee(QStringLiteral("13"), QStringLiteral("Kari"), QStringLiteral("100"), 0);
        // This employee and the next are active in department 100 but appear in none of the
        // expected lists; the two spellings of the name start cover different letter case.
        addEmployee(QStringLiteral("14"), QStringLiteral("Ekstra 1"), QStringLiteral("100"), 1);
        addEmployee(QStringLiteral("15"), QStringLiteral("EKSTRAKORT 2"), QStringLiteral("100"), 1);
        // The only employee of department 200, and inactive, so the department can be chosen while
        // its list is empty.
        addEmployee(QStringLiteral("21"), QStringLiteral("Per"), QStringLiteral("200"), 0);

        connection().exec(QStringLiteral("INSERT INTO GRUNNTYPE (GT_ID, GT_NAVN) VALUES (?, ?)"),
                          {ReasonType, QStringLiteral("  sletting av linje ")});
        // Each row covers one rule: an empty active flag counts as active, 0 hides a reason, a
        // blank name hides it too, and spaces around a name are trimmed. That leaves 9001, 9003
        // and 9005.
        const QList<QVariantList> reasons = {{9003, QStringLiteral("Feilslag"), QVariant()},
                                             {9001, QStringLiteral("Kunden angret"), 1},
                                             {9002, QStringLiteral("Utgått"), 0},
                                             {9004, QStringLiteral("   "), 1},
                                             {9005, QStringLiteral(" Annet "), 1}};
        for (const QVariantList& reason : reasons)
            connection().exec(
                QStringLiteral("INSERT INTO GRUNN (GR_ID, GR_GT_ID, GR_NAVN, GR_AKTIV) VALUES (?, ?, ?, ?)"),
                {reason[0], ReasonType, reason[1], reason[2]});
    }

    // The default registry is a plain pointer, so it is cleared before the object it points to is
    // destroyed.
    void cleanupTestCase() { WindowClassValues::setDefaultRegistry(nullptr); }

    void employeesOfTheOwnDepartment()
    {
        setOwnDepartment(QStringLiteral("100"));
        TfrmVelgAnsatt window(connection());
        // The two entries fit departments 100 and 200; the latter counts although its one employee
        // is inactive.
        QCOMPARE(window.cbAvd->count(), 2);
        QCOMPARE(window.cbAvd->currentText(), QStringLiteral("100"));
        QCOMPARE(listedNames(window), QStringList({"Anne", "Ola"}));
        QVERIFY(window.OKBtn->isEnabled());

        // Ticking the box refreshes the open window's list, and Kari is sorted in by name between
        // the two active employees.
        window.chkVisIkkeAktive->setChecked(true);
        QCOMPARE(listedNames(window), QStringList({"Anne", "Kari", "Ola"}));
    }

    void departmentWithoutEmployees_data()
    {
        QTest::addColumn<QString>("ownDepartment");
        QTest::newRow("only inactive employees") << "200";
        // No employee belongs to 300, so here the own department cannot be found among the
        // choices.
        QTest::newRow("not in the list") << "300";
    }

    void departmentWithoutEmployees()
    {
        QFETCH(QString, ownDepartment);
        setOwnDepartment(ownDepartment);
        TfrmVelgAnsatt window(connection());
        QVERIFY(listedNames(window).isEmpty());
        QVERIFY(!window.OKBtn->isEnabled());
    }

    void inactiveEmployee_data()
    {
        QTest::addColumn<bool>("canSelectInactive");
        QTest::newRow("refused") << false;
        QTest::newRow("allowed") << true;
    }

    void inactiveEmployee()
    {
        QFETCH(bool, canSelectInactive);
        setOwnDepartment(QStringLiteral("100"));
        ScriptedPrompter prompter;
        // Only the refused case expects a message. The check of problems() at the end covers both
        // a missing and an unexpected one.
        if (!canSelectInactive)
            prompter.expectMessage(QStringLiteral("Du kan ikke velge en ansatt som ikke er aktiv"));
        TfrmVelgAnsatt window(connection(), nullptr, &prompter);
        window.SetCanSelectInactive(canSelectInactive);
        window.chkVisIkkeAktive->setChecked(true);
        // With inactive employees shown the rows are Anne, Kari and Ola, so row 1 is the inactive
        // Kari. The box must be ticked first.
        window.grdAnsatt->selectRow(1);
        ModalDriver::onNextModal([](QWidget* shown) { ModalDriver::click(shown, "OKBtn"); });
        QCOMPARE(window.Execute(), canSelectInactive);
        // The selection reads the same in both cases; only the result of Execute tells whether it
        // was accepted.
        QCOMPARE(window.SelectedAn_Id(), QStringLiteral("13"));
        QCOMPARE(window.SelectedAn_Navn(), QStringLiteral("Kari"));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void reasonsInTheirOrder_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("names");
        // The default order matches the ids 9001, 9003 and 9005.
        QTest::newRow("default") << "" << QStringList({"Kunden angret", "Feilslag", "Annet"});
        QTest::newRow("by name") << "gr_navn" << QStringList({"Annet", "Feilslag", "Kunden angret"});
        // The two reasons flagged 1 come first, by id 9001 and 9005, and Feilslag with its empty
        // flag comes last.
        QTest::newRow("two columns") << "GR_AKTIV DESC, GR_ID"
                                     << QStringList({"Kunden angret", "Annet", "Feilslag"});
        // From here on the order is not a plain list of known columns, and the default order is
        // expected instead of an error.
        QTest::newRow("not a column") << "GR_ZZZ" << QStringList({"Kunden angret", "Feilslag", "Annet"});
        QTest::newRow("pasted SQL") << "GR_NAVN; DELETE FROM GRUNN"
                                    << QStringList({"Kunden angret", "Feilslag", "Annet"});
        QTest::newRow("expression") << "(SELECT 1)" << QStringList({"Kunden angret", "Feilslag", "Annet"});
    }

    void reasonsInTheirOrder()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, names);
        ShopReasons reasons(connection(), order);
        QStringList listed;
        for (const Reason& reason : reasons.reasons(ReasonType))
            listed << reason.name;
        QCOMPARE(listed, names);
        QCOMPARE(reasons.typeName(ReasonType), QStringLiteral("sletting av linje"));
        // All five rows must still be there, including the two that are never listed, which shows
        // that the order text was not run as a statement.
        QCOMPARE(connection()
                     .query(QStringLiteral("SELECT COUNT(*) FROM GRUNN WHERE GR_GT_ID = ?"), {ReasonType})
                     .value(0, 0)
                     .toInt(),
                 5);
    }

    void reasonWindowReadsItsButtonHeight()
    {
        // The settings are written before the reason list and window are created, because the
        // order is read while the list is being constructed.
        registry->OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Classes\\TfrmOppgiGrunn"), true);
        registry->WriteInteger(QStringLiteral("ButtonHeight"), 60);
        registry->WriteString(QStringLiteral("ButtonOrderFieldNames"), QStringLiteral("GR_NAVN"));
        registry->CloseKey();

        ShopReasons reasons(connection(), WindowClassValues(QStringLiteral("TfrmOppgiGrunn"))
                                              .readString(QStringLiteral("ButtonOrderFieldNames")));
        TfrmOppgiGrunn window(reasons);
        QStringList captions;
        int buttonHeight = 0;
        ModalDriver::onNextModal([&](QWidget* shown) {
            QList<QPushButton*> buttons;
            // Takes only the reason buttons, told apart by their name prefix, since the window may
            // hold other push buttons.
            for (auto* button : shown->findChildren<QPushButton*>())
                if (button->objectName().startsWith(QStringLiteral("btnGrunn")))
                    buttons << button;
            // Sorted by height on the screen, as the order in which children are found need not be
            // the order the user sees.
            std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
            for (auto* button : buttons)
                captions << button->text();
            buttonHeight = buttons.value(0)->height();
            // The second button from the top is Feilslag when sorted by name, so Execute has to
            // return its id, 9003.
            QTest::mouseClick(buttons.value(1), Qt::LeftButton);
        });
        QCOMPARE(window.Execute(ReasonType), 9003);
        QCOMPARE(captions, QStringList({"Annet", "Feilslag", "Kunden angret"}));
        QCOMPARE(buttonHeight, 60);
    }

    void vatRateFromTheShopsCodes()
    {
        // Clears the table so that the three buttons can come only from the rates inserted here.
        connection().exec(QStringLiteral("DELETE FROM MVAKODE"));
        for (const auto& [id, rate] : {std::pair{1, QStringLiteral("25")}, std::pair{2, QStringLiteral("15")},
                                       std::pair{3, QStringLiteral("0")}})
            connection().exec(QStringLiteral("INSERT INTO MVAKODE (MVA_ID, MVA_SATS) VALUES (?, ?)"),
                              {id, rate});

        MemoryLines lines(
            {QStringLiteral("Ol_Salgspris"), QStringLiteral("Ol_Mvasats"), QStringLiteral("Ol_Navn")});
        // A single line, which is therefore the current one the picker edits. The spaces around
        // the name test that the label trims it.
        lines.append({{QStringLiteral("Ol_Salgspris"), 125.0},
                      {QStringLiteral("Ol_Mvasats"), 25.0},
                      {QStringLiteral("Ol_Navn"), QStringLiteral(" Kaffe  ")}});
        const DataSetField field{&lines, QStringLiteral("Ol_Mvasats")};
        QStringList captions;
        QString label;
        ModalDriver::onNextModal([&](QWidget* shown) {
            label = shown->findChild<QLabel*>(QStringLiteral("lblVatInfo"))->text();
            for (int i = 0; i < 3; ++i)
                captions << shown->findChild<QPushButton*>(QStringLiteral("btnVat%1").arg(i))->text();
            // Buttons are numbered from 0, so this one is the second rate, 15.
            ModalDriver::click(shown, "btnVat1");
        });
        QVERIFY(Functions::VelgMvaSats(connection(), &field));
        QCOMPARE(captions, QStringList({"25,00 %", "15,00 %", "0,00 %"}));
        QCOMPARE(label, QStringLiteral("Oppgi mva. sats til Kaffe"));
        // The price without VAT is kept: 125 / 1.25 = 100, and 100 * 1.15 = 115.
        QCOMPARE(lines.at(0, QStringLiteral("Ol_Salgspris")).toDouble(), 115.0);
        QCOMPARE(lines.at(0, QStringLiteral("Ol_Mvasats")).toDouble(), 15.0);
    }

    void vatPickerNeedsALineField_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("message");
        QTest::newRow("no field") << 0 << "Funksjonen VelgMvaSats.Execute må kalles med feltet Ol_Mvasats";
        QTest::newRow("no data set") << 1 << "Ol_Mvasats tilhører ikke noe datasett";
        QTest::newRow("no price") << 2 << "Finner ikke salgspris feltet.";
    }

    void vatPickerNeedsALineField()
    {
        QFETCH(int, variant);
        QFETCH(QString, message);
        // Has the rate field but no price field and no rows, so the missing price must be noticed
        // before any value is read.
        MemoryLines withoutPrice({QStringLiteral("Ol_Mvasats")});
        const DataSetField noDataSet{nullptr, QStringLiteral("Ol_Mvasats")};
        const DataSetField noPrice{&withoutPrice, QStringLiteral("Ol_Mvasats")};
        // Indexed by the variant column of the data rows, so the order here and there must match.
        const DataSetField* fields[] = {nullptr, &noDataSet, &noPrice};
        try {
            Functions::VelgMvaSats(connection(), fields[variant]);
            // Reached only if the call above did not throw. It records the failure and returns,
            // without passing through the catch below.
            QFAIL("no exception");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), message);
        }
    }
};

LUMORA_TEST_MAIN(TestDbPickers)
#include "tst_db_pickers.moc"
