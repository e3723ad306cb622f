#pragma once

#include "customers/QuestionCollection.h"
#include "frame/ui/Generic.h"

#include <memory>

class IniAccess;
class QLabel;
class QPushButton;
class QStackedWidget;
namespace db {
class Connection;
}

// "Undersøkelse": the active surveys after a sale, one page of answer buttons each; one press answers a
// survey, and the answers are stored with the receipt.
class TfrmUndersokelseDlg : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmUndersokelseDlg(db::Connection& shop, const IniAccess& ini, QWidget* parent = nullptr);
    ~TfrmUndersokelseDlg() override;

    // Raises on a database error; nothing is stored then.
    void Execute(qint64 AOr_Id);

    qint64 Or_Id = 0;
    bool CanCancel = true;
    QStackedWidget* pcQuestions;
    QLabel* pnlTitle;
    QPushButton* CancelBtn;

private:
    void build();
    void answer(QPushButton* button);
    TQuestionCollection& QuestionCollection();

    db::Connection& shop_;
    const IniAccess& ini_;
    std::unique_ptr<TQuestionCollection> questions_;
};
