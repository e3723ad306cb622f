/*
 * Shows the rows of a query result in a tree, as a modal dialog. The constructor builds the
 * widgets once; Execute refills the tree, telling the grouping column, the hidden key column and
 * the shown columns apart by name, and then blocks until the dialog is closed.
 */
#include "stock/adjustment/TfrmInternflyttingResultat.h"

#include "frame/db/Connection.h"

#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString groupColumn = QStringLiteral("TIL_AVDELING");
const QString keyColumn = QStringLiteral("OL_ID");

} // namespace

TfrmInternflyttingResultat::TfrmInternflyttingResultat(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInternflyttingResultat"));
    setWindowTitle(QStringLiteral("Resultat fra internflytting"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Følgende internflytting er utført:"), this));
    cxGrid = new QTreeWidget(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    layout->addWidget(cxGrid, 1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setMinimumHeight(56);
    layout->addWidget(OKBtn, 0, Qt::AlignRight);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(700, 450);
}

void TfrmInternflyttingResultat::Execute(const db::Rows& AQuery)
{
    cxGrid->clear();
    QList<int> shown;
    QStringList captions;
    const QStringList columns = AQuery.columns();
    // Stays -1 when the result has no TIL_AVDELING column; the rows then become top-level items
    // instead of children of a heading.
    int group = -1;
    for (int column = 0; column < columns.size(); ++column) {
        if (columns.at(column).compare(groupColumn, Qt::CaseInsensitive) == 0) {
            group = column;
            continue;
        }
        if (columns.at(column).compare(keyColumn, Qt::CaseInsensitive) == 0)
            continue;
        shown.append(column);
        captions.append(columns.at(column));
    }
    cxGrid->setHeaderLabels(captions);
    // A heading is made when its department first turns up, so rows of one department need not be
    // adjacent: departments 2, 5, 2 give two headings, the first with two rows.
    QMap<QString, QTreeWidgetItem*> groups;
    for (int row = 0; row < AQuery.size(); ++row) {
        QStringList values;
        for (int column : shown)
            values.append(AQuery.value(row, columns.at(column)).toString());
        QTreeWidgetItem* parent = nullptr;
        if (group >= 0) {
            const QString department = AQuery.value(row, columns.at(group)).toString();
            parent = groups.value(department);
            if (!parent) {
                parent = new QTreeWidgetItem(cxGrid, {QStringLiteral("Til avdeling: %1").arg(department)});
                // Spanning works only on an item that is already in a tree, so it follows the
                // constructor that inserts it.
                parent->setFirstColumnSpanned(true);
                groups.insert(department, parent);
            }
        }
        auto* item = parent ? new QTreeWidgetItem(parent, values) : new QTreeWidgetItem(cxGrid, values);
        if (row == 0)
            cxGrid->setCurrentItem(item);
    }
    cxGrid->expandAll();
    cxGrid->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    exec();
}

#include "moc_TfrmInternflyttingResultat.cpp"
