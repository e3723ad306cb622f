#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"

#include <QDialog>
#include <QList>

namespace db {
class Connection;
}
class QPushButton;
class QTableWidget;

// "Spesifikasjon av gavekort/tilgodelapper": credit notes issued and redeemed, gift cards sold and redeemed,
// over the receipts no settlement has stamped yet.
class TfrmGavekortOgTilgodelappSpesifikasjon final : public QDialog
{
    Q_OBJECT

public:
    struct Row
    {
        int BF_ID;
        QString BF_NAVN;
        QString Retning;
        // Empty for gift cards when none were sold.
        TNullable<Money> Belop;
    };

    explicit TfrmGavekortOgTilgodelappSpesifikasjon(db::Connection& connection, QWidget* parent = nullptr);

    static QList<Row> Read(db::Connection& connection);

    // Fills the grid and shows the window modally; true when closed with "OK".
    bool Execute();
    // Fills the grid without showing the window.
    void Fill();

    QTableWidget* grid;
    QPushButton* OKBtn;

private:
    db::Connection& connection_;
};
