#pragma once

#include "frame/ui/Generic.h"

#include <QString>
#include <QVariantMap>

class GridNavigation;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class TfraTastaturFull;
namespace db {
class Connection;
}

struct RabattkortSokServices
{
    db::Connection& shop;
    Prompter& prompter;
    // The full path of Lumora.UDL; empty: the shop's own cards are searched.
    QString backOfficeFile;
};

// "Søk etter rabattkort": the card of a customer who forgot it, by part of the holder's name or phone,
// searched about one and a half seconds after the last keystroke. A back-office card chosen is copied into
// the shop database.
class TfrmRabattkortSok : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmRabattkortSok(RabattkortSokServices services, QWidget* parent = nullptr);

    bool Execute();
    // The trimmed card number of the focused row; empty while "OK" is disabled.
    QString Ra_Id() const;
    bool SearchLocal() const { return fSearchLocal; }
    QString IdFieldName() const { return fIdFieldName; }
    // One tick of the search timer (every 500 ms).
    void timFindTimer();

    QLineEdit* meSearchString;
    QTableWidget* dbgResults;
    QLabel* lblNotFound;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QTimer* timFind;

private:
    void search(const QString& text);
    void OKBtnClick();
    QVariantMap focusedRow() const;

    RabattkortSokServices s_;
    bool fSearchLocal;
    QString fIdFieldName;
    int count_ = 0;
    bool open_ = false;
    TfraTastaturFull* fraTastatur;
    GridNavigation* navigation_;
};
