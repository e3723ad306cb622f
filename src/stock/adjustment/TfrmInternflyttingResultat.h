#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;
namespace db {
class Rows;
}

// "Resultat fra internflytting": what the back office made of an approved transfer, grouped by the
// receiving department when the result names it.
class TfrmInternflyttingResultat : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInternflyttingResultat(QWidget* parent = nullptr);

    // Shows the result modally.
    void Execute(const db::Rows& AQuery);

    QTreeWidget* cxGrid;
    QPushButton* OKBtn;
};
