/*
 * Exercises helpers that work on table views, item models and the focused widget: finding a column
 * by field name, paging, counting empty values, and locating the active editor and the top parent.
 * Most model tests build their data with namedModel, while the SQL ones share an in-memory SQLite
 * connection that initTestCase opens first. The paging and focus tests need a window that is
 * really shown, so they wait for it before acting. Null, empty or unknown input is expected to
 * give a neutral result such as -1, 0 or a null pointer.
 */
#include "frame/GridHelpers.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVariant>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Columns named by field, captions that differ from the field names.
std::unique_ptr<QStandardItemModel> namedModel(int rows)
{
    auto model = std::make_unique<QStandardItemModel>(rows, 4);
    // The last two names differ only in case, so a lookup that ignores case matches both and the
    // tests can tell which one wins.
    const char* fields[] = {"OL_ID", "OL_TEKST", "Va_Id", "va_id"};
    const char* captions[] = {"Nr", "Tekst", "Varenr", "Varenr 2"};
    for (int column = 0; column < 4; ++column) {
        model->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(fields[column]),
                             GridHelpers::FieldNameRole);
        model->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(captions[column]), Qt::DisplayRole);
    }
    // Only column 0 gets values here; the other three stay empty until a test fills them.
    for (int row = 0; row < rows; ++row)
        model->setData(model->index(row, 0), row + 1);
    return model;
}

} // namespace

class TestGridHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The connection has its own name, so queries must ask for "grid" instead of relying on
        // the default connection. An in-memory database lasts only as long as its connection stays
        // open.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(db.open());
    }

    void columnByFieldName_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<int>("column");
        QTest::newRow("same case") << "OL_TEKST" << 1;
        QTest::newRow("other case") << "ol_tekst" << 1;
        // Matches both column 2 and column 3 when case is ignored; the leftmost must be returned.
        QTest::newRow("first of two") << "VA_ID" << 2;
        // Varenr is the caption of column 2, so finding it would mean that the display text was
        // searched instead of the field names.
        QTest::newRow("caption is no field") << "Varenr" << -1;
        QTest::newRow("unknown") << "OL_ANTALL" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void columnByFieldName()
    {
        QFETCH(QString, fieldName);
        QFETCH(int, column);
        const auto model = namedModel(1);
        QTableView view;
        view.setModel(model.get());
        QCOMPARE(GridHelpers::FindColumnByFieldName(&view, fieldName), column);
    }

    void queryModelIsNamedByItsColumns()
    {
        QSqlQueryModel model;
        // No header data is set on this model, so the name has to come from the column aliases of
        // the query itself.
        model.setQuery(QStringLiteral("select 1 as OL_ID, 'x' as OL_TEKST"), QSqlDatabase::database("grid"));
        QTableView view;
        view.setModel(&model);
        QCOMPARE(GridHelpers::FindColumnByFieldName(&view, QStringLiteral("ol_tekst")), 1);
    }

    void noGridNoColumn()
    {
        QTableView view;
        QCOMPARE(
            GridHelpers::FindColumnByFieldName(static_cast<QTableView*>(nullptr), QStringLiteral("OL_ID")),
            -1);
        // A view that has no model set gives the same answer as no view.
        QCOMPARE(GridHelpers::FindColumnByFieldName(&view, QStringLiteral("OL_ID")), -1);
    }

    void pagesDownAndUp()
    {
        const auto model = namedModel(200);
        QTableView view;
        view.setModel(model.get());
        // A low window over 200 rows leaves several pages to scroll through.
        view.resize(300, 220);
        view.show();
        // rowAt depends on the real viewport geometry, so the page size means nothing until the
        // window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&view, HangGuardMs));
        // Starts in column 1 rather than 0, to show that paging moves the row but keeps the
        // column.
        view.setCurrentIndex(model->index(0, 1));

        GridHelpers::ScrollPage(&view, true);
        // The row at the viewport's top edge after one page down; it equals the number of rows
        // that the page moved, since paging began at row 0.
        const int firstPage = view.rowAt(0);
        QVERIFY(firstPage > 3);
        QCOMPARE(view.currentIndex().row(), firstPage);
        QCOMPARE(view.currentIndex().column(), 1);

        GridHelpers::ScrollPage(&view, true);
        const int secondPage = view.rowAt(0);
        QVERIFY(secondPage > firstPage);
        QCOMPARE(view.currentIndex().row(), secondPage);

        // One page up must undo one page down exactly, landing on the same top row and not one row
        // off.
        GridHelpers::ScrollPage(&view, false);
        QCOMPARE(view.rowAt(0), firstPage);
        QCOMPARE(view.currentIndex().row(), firstPage);

        // The first call returns to the top and the second has nowhere left to go, so the current
        // row has to stop at 0.
        GridHelpers::ScrollPage(&view, false);
        GridHelpers::ScrollPage(&view, false);
        QCOMPARE(view.currentIndex().row(), 0);
    }

    void pagingEmptyGridDoesNothing()
    {
        QStandardItemModel model(0, 2);
        QTableView view;
        view.setModel(&model);
        view.show();
        GridHelpers::ScrollPage(&view, true);
        // With no rows there is nothing to select, so paging must not invent a current index.
        QVERIFY(!view.currentIndex().isValid());
        GridHelpers::ScrollPage(nullptr, true);
    }

    void countsNullAndBlankValues()
    {
        const auto model = namedModel(6);
        // Three of the six count as empty: the null string, the blanks and the invalid variant.
        // The padded 7 and the number 0 are real values.
        const QVariant values[] = {QStringLiteral("100"), QString(), QStringLiteral("   "), QVariant(),
                                   QStringLiteral(" 7 "), 0};
        for (int row = 0; row < 6; ++row)
            model->setData(model->index(row, 2), values[row], Qt::EditRole);
        // The name resolves to column 2, the first match. Column 3 was left unfilled in all six
        // rows, so picking it would give 6 instead of 3.
        QCOMPARE(GridHelpers::CountEmptyFieldValues(model.get(), QStringLiteral("va_id")), 3);
        QCOMPARE(GridHelpers::CountEmptyFieldValues(model.get(), QStringLiteral("OL_ID")), 0);
        QCOMPARE(GridHelpers::CountEmptyFieldValues(model.get(), QStringLiteral("OL_ANTALL")), 0);
        QCOMPARE(GridHelpers::CountEmptyFieldValues(nullptr, QStringLiteral("va_id")), 0);
    }

    void countsEveryRowOfABatchedModel()
    {
        QSqlQueryModel model;
        // Of the 1000 rows, the 250 with i % 4 = 0 hold null and the 250 with i % 4 = 1 hold only
        // blanks, which makes 500 empty values.
        model.setQuery(
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
                           "select i as VBL_ID, case i % 4 when 0 then null when 1 then '  ' "
                           "else 'V' || i end as VBL_VA_ID from n"),
            QSqlDatabase::database("grid"));
        // QSqlQueryModel fetches SQLite results in batches, so rowCount first reports just part of
        // them. This proves that the count below had to fetch the rest itself.
        QVERIFY(model.rowCount() < 1000);
        QCOMPARE(GridHelpers::CountEmptyFieldValues(&model, QStringLiteral("vbl_va_id")), 500);
    }

    void modelWithoutQueryCountsNothing()
    {
        QSqlQueryModel model;
        QCOMPARE(GridHelpers::CountEmptyFieldValues(&model, QStringLiteral("VBL_VA_ID")), 0);
    }

    void activeEditControl()
    {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* lineEdit = new QLineEdit;
        auto* spinBox = new QSpinBox;
        auto* comboBox = new QComboBox;
        comboBox->setEditable(true);
        auto* memo = new QPlainTextEdit;
        auto* button = new QPushButton(QStringLiteral("OK"));
        for (QWidget* widget : std::initializer_list<QWidget*>{lineEdit, spinBox, comboBox, memo, button})
            layout->addWidget(widget);
        // An editor whose inner field takes the focus itself, as a composite editor of our own may.
        auto* ownFocusSpinBox = new QSpinBox;
        layout->addWidget(ownFocusSpinBox);
        auto* innerField = ownFocusSpinBox->findChild<QLineEdit*>();
        // Qt makes the spin box the focus proxy of its inner line edit. Without the proxy the
        // inner field keeps the focus, and the helper has to climb to the spin box to find the
        // editor.
        innerField->setFocusProxy(nullptr);

        form.show();
        QApplication::setActiveWindow(&form);
        // Keyboard focus is only granted inside the active window, so the loop below depends on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&form, HangGuardMs));

        const QList<QPair<QWidget*, QWidget*>> focusAndEditor{
            {innerField, ownFocusSpinBox},
            {lineEdit, lineEdit},
            {spinBox->findChild<QLineEdit*>(), spinBox},
            {spinBox, spinBox},
            {comboBox->lineEdit(), comboBox},
            {memo, memo},
            {button, nullptr},
        };
        for (const auto& [focus, editor] : focusAndEditor) {
            focus->setFocus(Qt::OtherFocusReason);
            // Setting the focus on a widget with a proxy moves it to the proxy, so that is the
            // widget to wait for.
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(),
                                      focus->focusProxy() ? focus->focusProxy() : focus, HangGuardMs);
            QCOMPARE(GridHelpers::GetActiveEditControl(), editor);
        }
    }

    void nothingFocusedNoEditor()
    {
        // The form of the previous test was a local and is destroyed by now, which leaves no
        // widget with the focus.
        QVERIFY(!QApplication::focusWidget());
        QCOMPARE(GridHelpers::GetActiveEditControl(), nullptr);
    }

    void topParentControl()
    {
        QWidget mainWindow;
        // The dialog has a parent but is a window of its own. The climb from edit or panel must
        // stop there and not go on to mainWindow.
        auto* dialog = new QDialog(&mainWindow);
        auto* panel = new QWidget(dialog);
        auto* edit = new QLineEdit(panel);
        QWidget loose;
        QCOMPARE(GridHelpers::GetTopParentControl(edit), dialog);
        QCOMPARE(GridHelpers::GetTopParentControl(panel), dialog);
        QCOMPARE(GridHelpers::GetTopParentControl(dialog), dialog);
        QCOMPARE(GridHelpers::GetTopParentControl(&loose), &loose);
        QCOMPARE(GridHelpers::GetTopParentControl(nullptr), nullptr);
    }
};

LUMORA_TEST_MAIN(TestGridHelpers)
#include "tst_gridhelpers.moc"
