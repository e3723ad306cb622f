/*
 * Builds one TPlu panel on the first loan and moves it between its home widget and whichever sales
 * window borrows it. Lend reparents the panel and rebinds its sale callback; GiveBack clears the
 * callback, hides the panel and sends it home, but only for the current borrower.
 */
#include "sales/window/ProgramPluPanel.h"

#include "sales/lookup/Plu.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {

constexpr int PluButtonGap = 5;

} // namespace

ProgramPluPanel::ProgramPluPanel(QWidget* home, std::function<void(const QString& line)> textLog)
    : home_(home)
    , textLog_(std::move(textLog))
{}

ProgramPluPanel::~ProgramPluPanel()
{
    // The panel can sit under a borrower's widget by now. The QPointer is null if that parent has
    // already deleted it, and deleting null does nothing.
    delete panel_.data();
}

TPlu& ProgramPluPanel::Lend(const void* borrower, QWidget& groupArea, db::Connection& connection,
                            std::function<void(const QString& Va_Id, bool AskPrice)> sale)
{
    if (!panel_) {
        panel_ = new QWidget(home_);
        panel_->setObjectName(QStringLiteral("pnlPlu"));
        panel_->hide();
        plu_ = new TPlu(panel_, panel_);
        plu_->SetADOConnection(&connection);
        plu_->FloatFormat = QStringLiteral("0.00");
        plu_->StdButtonHorzSpace = PluButtonGap;
        plu_->AddToLogFile = textLog_;
    }
    QLayout* layout = groupArea.layout();
    if (!layout) {
        layout = new QVBoxLayout(&groupArea);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    panel_->setParent(&groupArea);
    layout->addWidget(panel_);
    panel_->show();
    borrower_ = borrower;
    plu_->AfrmOrdre = std::move(sale);
    if (!loaded_) {
        plu_->Execute();
        loaded_ = true;
    }
    return *plu_;
}

void ProgramPluPanel::GiveBack(const void* borrower)
{
    if (!panel_ || borrower != borrower_)
        return;
    borrower_ = nullptr;
    plu_->AfrmOrdre = nullptr;
    panel_->hide();
    panel_->setParent(home_);
}

#include "moc_ProgramPluPanel.cpp"
