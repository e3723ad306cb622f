/*
 * Keeps a dialog open until a query returns exactly one order or the clerk cancels. Execute starts
 * a single-shot timer and blocks in exec; each tick polls once and then accepts, rejects or starts
 * the timer again. The cancel button only sets a flag, and the next tick turns it into a
 * rejection.
 */
#include "orders/ShopInShopPrepareDlg.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmShopInShopPrepareDlg::TfrmShopInShopPrepareDlg(Query query, Prompter& prompter, QWidget* parent)
    : TfrmGeneric(parent)
    , query_(std::move(query))
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("frmShopInShopPrepareDlg"));
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    SetFixedSize(true);
    auto* layout = new QVBoxLayout(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setMinimumSize(360, 80);
    layout->addWidget(lblMessage);
    auto* buttons = new QHBoxLayout;
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    buttons->addStretch();
    buttons->addWidget(btnAvbryt);
    buttons->addStretch();
    layout->addLayout(buttons);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // Single shot, so that a slow query or an open error message delays the next poll instead of
    // letting ticks pile up.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { btnAvbrytClick(); });
    FormCreate();
}

void TfrmShopInShopPrepareDlg::SetMessage(const QString& message)
{
    lblMessage->setText(message);
}

IapiProductOrderDto TfrmShopInShopPrepareDlg::Execute(int AOrderId)
{
    orderId_ = AOrderId;
    order_ = nullptr;
    Timer1->start();
    const bool ok = exec() == QDialog::Accepted;
    Timer1->stop();
    return ok && !cancelled_ ? order_ : IapiProductOrderDto();
}

void TfrmShopInShopPrepareDlg::PollShopInShopOrder()
{
    if (cancelled_)
        throw Exception(QStringLiteral("Registrering av betaling ble avbrutt"));
    const QList<IapiProductOrderDto> orders = query_(orderId_);
    // An empty answer, a null order or several orders leave order_ unset, and the wait goes on.
    if (orders.size() == 1 && orders.first())
        order_ = orders.first();
}

void TfrmShopInShopPrepareDlg::Timer1Timer()
{
    // Errors end here as messages, so one failed query does not stop the wait. After a cancel the
    // thrown text is shown the same way before the dialog rejects.
    try {
        PollShopInShopOrder();
    } catch (const Exception& error) {
        prompter_.showMessage(error.message(), TMsgDlgType::mtError);
    } catch (const std::exception& error) {
        prompter_.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
    if (order_)
        accept();
    else if (cancelled_)
        reject();
    else
        Timer1->start();
}

void TfrmShopInShopPrepareDlg::btnAvbrytClick()
{
    // If the timer was idle, a tick is still being handled and restarts it itself, so a declined
    // cancel need not.
    const bool polling = Timer1->isActive();
    Timer1->stop();
    cancelled_ = confirmCancel_ ? prompter_.confirm(QStringLiteral("Avbryte"),
                                                    QStringLiteral("Vil du virkelig avbryte?"))
                                : true;
    if (polling || cancelled_)
        Timer1->start();
}

#include "moc_ShopInShopPrepareDlg.cpp"
