#pragma once

#include "frame/Money.h"

#include <QDialog>
#include <QList>

namespace db {
class Connection;
}
class Prompter;
class QLineEdit;
class QPushButton;

// The lines of a price offer of the back office that applies to this shop, asked for by its number.
class TfrmVareUtvalgFraLumoraDlg final : public QDialog
{
    Q_OBJECT

public:
    struct OfferLine
    {
        QString productId;
        QString name;
        Money price;
    };

    // avdNr: the shop's department, which the offer must be linked to through its internal customer.
    TfrmVareUtvalgFraLumoraDlg(db::Connection& backOffice, QString avdNr, Prompter& prompter,
                               QWidget* parent = nullptr);

    // True when an offer with lines for this shop was found; Lines() then holds them.
    bool Execute();
    const QList<OfferLine>& Lines() const { return lines_; }

    QLineEdit* mePrisTilbudNr;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void OKBtnClick();

    db::Connection& backOffice_;
    QString avdNr_;
    Prompter& prompter_;
    QList<OfferLine> lines_;
};
