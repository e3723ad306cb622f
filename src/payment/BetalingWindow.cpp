#include "payment/BetalingWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLineEdit* totalBox(const QString& name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TfrmBetalingWindow::TfrmBetalingWindow(TfrmBetaling& rules, QWidget* parent)
    : QDialog(parent)
    , rules_(rules)
{
    setWindowTitle(QStringLiteral("Betaling"));
    auto* layout = new QHBoxLayout(this);
    pcPaymentButtons = new QStackedWidget(this);
    pcPaymentButtons->setObjectName(QStringLiteral("pcPaymentButtons"));
    pcPaymentButtons->setFixedWidth(220);
    layout->addWidget(pcPaymentButtons);

    auto* right = new QVBoxLayout;
    auto* totals = new QGridLayout;
    dxDBEdit3 = totalBox(QStringLiteral("dxDBEdit3"), this);
    dxDBEdit2 = totalBox(QStringLiteral("dxDBEdit2"), this);
    dbedRest = totalBox(QStringLiteral("dbedRest"), this);
    lblRest = new QLabel(QStringLiteral("Restbeløp:"), this);
    lblRest->setObjectName(QStringLiteral("lblRest"));
    totals->addWidget(new QLabel(QStringLiteral("Totalt å betale:"), this), 0, 0);
    totals->addWidget(dxDBEdit3, 0, 1);
    totals->addWidget(new QLabel(QStringLiteral("Motatt beløp:"), this), 1, 0);
    totals->addWidget(dxDBEdit2, 1, 1);
    totals->addWidget(lblRest, 2, 0);
    totals->addWidget(dbedRest, 2, 1);
    right->addLayout(totals);
    edCurrentAmount = new QLineEdit(this);
    edCurrentAmount->setObjectName(QStringLiteral("edCurrentAmount"));
    edCurrentAmount->setAlignment(Qt::AlignRight);
    right->addWidget(edCurrentAmount);
    btnComplete = new QPushButton(QStringLiteral("Fullfør salg"), this);
    btnComplete->setObjectName(QStringLiteral("btnComplete"));
    lblCompletePaymentInformation =
        new QLabel(QStringLiteral("Full betaling foreligger. Trykk knappen over for å fullføre"), this);
    lblCompletePaymentInformation->setObjectName(QStringLiteral("lblCompletePaymentInformation"));
    btnClear = new QPushButton(QStringLiteral("Nullstill"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    BackBtn = new QPushButton(QStringLiteral("Tilbake"), this);
    BackBtn->setObjectName(QStringLiteral("BackBtn"));
    right->addWidget(btnComplete);
    right->addWidget(lblCompletePaymentInformation);
    right->addWidget(btnClear);
    right->addWidget(BackBtn);
    layout->addLayout(right);

    timAutoClick = new QTimer(this);
    timAutoClick->setObjectName(QStringLiteral("timAutoClick"));
    timAutoClick->setInterval(300);
    timAutoClick->setSingleShot(true);
    timAutoClose = new QTimer(this);
    timAutoClose->setObjectName(QStringLiteral("timAutoClose"));
    timAutoClose->setInterval(100);

    connect(edCurrentAmount, &QLineEdit::textEdited, this,
            [this](const QString& text) { rules_.edCurrentAmount = text; });
    connect(btnComplete, &QPushButton::clicked, this,
            [this] { rules_.runShown([&] { rules_.PaymentComplete(); }); });
    connect(btnClear, &QPushButton::clicked, this,
            [this] { rules_.runShown([&] { rules_.btnClearClick(); }); });
    connect(BackBtn, &QPushButton::clicked, this,
            [this] { rules_.runShown([&] { rules_.BackBtnClick(); }); });
    connect(timAutoClick, &QTimer::timeout, this,
            [this] { rules_.runShown([&] { rules_.timAutoClickTimer(); }); });
    connect(timAutoClose, &QTimer::timeout, this, [this] {
        if (!rules_.timAutoCloseTimer())
            timAutoClose->stop();
        Refresh();
    });
    rules_.setView(this);
}

bool TfrmBetalingWindow::ShowModal()
{
    Refresh();
    if (rules_.AutoClickOnExecute >= 0 && !rules_.afterPaymentMode)
        timAutoClick->start();
    if (rules_.autoCloseRunning)
        timAutoClose->start();
    return exec() == QDialog::Accepted;
}

void TfrmBetalingWindow::Close(bool ok)
{
    timAutoClose->stop();
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmBetalingWindow::rebuildButtons()
{
    while (pcPaymentButtons->count() > 0) {
        QWidget* page = pcPaymentButtons->widget(0);
        pcPaymentButtons->removeWidget(page);
        delete page;
    }
    tenderButtons_.clear();
    for (int index = 0; index < rules_.pageCount(); ++index) {
        auto* page = new QWidget(pcPaymentButtons);
        page->setObjectName(QStringLiteral("tsPaymentButtons%1").arg(index + 1));
        pcPaymentButtons->addWidget(page);
    }
    for (const TPaymentItem& item : rules_.items()) {
        auto* button = new QPushButton(item.caption, pcPaymentButtons->widget(item.page));
        button->setObjectName(QStringLiteral("btnTender%1").arg(item.row.Bf_Id));
        button->setProperty("tag", item.id);
        button->setGeometry(3, item.top, 214, rules_.geometry.buttonHeight);
        button->setVisible(item.visible);
        QFont font = button->font();
        font.setBold(item.bold);
        button->setFont(font);
        const int id = item.id;
        connect(button, &QPushButton::clicked, this, [this, id] { pressTender(id); });
        tenderButtons_.append(button);
    }
}

void TfrmBetalingWindow::pressTender(int itemId)
{
    rules_.edCurrentAmount = edCurrentAmount->text();
    rules_.runShown([&] { rules_.OnPaymentBtnClick(itemId); });
    Refresh();
}

void TfrmBetalingWindow::Refresh()
{
    if (builtFor_ != int(rules_.items().size()) || tenderButtons_.size() != rules_.items().size()) {
        rebuildButtons();
        builtFor_ = int(rules_.items().size());
    }
    dxDBEdit3->setText(rules_.formatted(rules_.ToCollect()));
    dxDBEdit2->setText(rules_.formatted(rules_.Collected()));
    dbedRest->setText(
        rules_.formatted(rules_.afterPaymentMode ? rules_.GiveBack() : rules_.RemainingCollect()));
    lblRest->setText(rules_.lblRestCaption);
    edCurrentAmount->setText(rules_.edCurrentAmount);
    edCurrentAmount->setEnabled(!rules_.afterPaymentMode);
    pcPaymentButtons->setEnabled(!rules_.afterPaymentMode);
    btnComplete->setEnabled(rules_.btnCompleteEnabled);
    btnComplete->setVisible(!rules_.autoCloseVisible);
    lblCompletePaymentInformation->setVisible(rules_.lblCompletePaymentInformationVisible);
    btnClear->setEnabled(rules_.btnClearEnabled && !rules_.afterPaymentMode);
    BackBtn->setText(rules_.BackBtnCaption);
}
