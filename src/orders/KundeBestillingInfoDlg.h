#pragma once

#include "frame/ui/Generic.h"

class QPlainTextEdit;
class QPushButton;

// "Kundebestilling": the change history the till keeps in a customer order's data, oldest change first.
class TfrmKundeBestillingInfoDlg final : public TfrmGeneric
{
    Q_OBJECT

public:
    explicit TfrmKundeBestillingInfoDlg(QWidget* parent = nullptr);

    // AJSONData: the order's data as the back office keeps it; shown modally.
    void Execute(const QString& AJSONData);
    // The history as the memo shows it; "Ingen historikk" for an empty text.
    void ShowHistory(const QString& AJSONData);

    QPlainTextEdit* memHistory;
    QPushButton* OKBtn;
};
