/*
 * Asks for a weight, typed by hand or fetched from a scale. Execute shows a notice about the
 * quantity when there is one, runs the window and returns the weight, or -1 units when it was not
 * accepted. okClicked leaves the decision to rules_.accept, which gets the typed text, the scale
 * and a callback for the waiting state, and which refuses by throwing. cancelled_ links okClicked
 * and cancelClicked, so that a cancel during the wait wins over an answer or an error.
 */
#include "sales/dialogs/OppgiVekt.h"

#include "frame/Exception.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WidgetPrompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Least width of the window, set before its height is worked out from the wrapped texts.
constexpr int DesignWidth = 520;

// A pan on a stand, for the clerk to see at a glance that the scale is meant.
QPixmap scalePicture()
{
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 3));
    painter.setBrush(Qt::lightGray);
    painter.drawRect(8, 48, 48, 10);
    painter.drawLine(32, 48, 32, 24);
    painter.drawEllipse(12, 14, 40, 12);
    return picture;
}
} // namespace

TfrmOppgiVekt::TfrmOppgiVekt(WeighingScale* scale, QWidget* parent, QLocale locale)
    : TModalForm(parent)
    , scale_(scale)
    , rules_(std::move(locale))
{
    setObjectName(QStringLiteral("frmOppgiVekt"));
    setWindowTitle(QStringLiteral("Oppgi vekt"));

    imgScale = new QLabel(this);
    imgScale->setObjectName(QStringLiteral("imgScale"));
    imgScale->setPixmap(scalePicture());
    lblInfo = new QLabel(
        QStringLiteral("Legg varen på vekten, eller tast inn vekten manuelt. Trykk deretter på OK knappen."),
        this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);
    lblAntall = new QLabel(this);
    lblAntall->setObjectName(QStringLiteral("lblAntall"));
    lblAntall->setWordWrap(true);
    auto* lblVekt = new QLabel(QStringLiteral("Oppgitt vekt (manuelt):"), this);
    lblVekt->setObjectName(QStringLiteral("lblVekt"));
    edVekt = new QLineEdit(this);
    edVekt->setObjectName(QStringLiteral("edVekt"));
    edVekt->setAlignment(Qt::AlignRight);
    edVekt->setMinimumHeight(44);
    lblVenter = new QLabel(QStringLiteral("Venter på svar fra vekten..."), this);
    lblVenter->setObjectName(QStringLiteral("lblVenter"));
    lblVenter->hide();

    fraTastatur1 = new TfraTastatur(this);
    fraTastatur1->setObjectName(QStringLiteral("fraTastatur1"));
    fraTastatur1->Initialize();
    fraTastatur1->SetEditControl(edVekt);
    fraTastatur1->SetClearValue(QStringLiteral("0"));
    fraTastatur1->btnAntall->hide();

    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), this);
    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(OKBtn, &QPushButton::clicked, this, &TfrmOppgiVekt::okClicked);
    connect(CancelBtn, &QPushButton::clicked, this, &TfrmOppgiVekt::cancelClicked);
    // Enter presses the button itself, so it does nothing while OK is disabled during a wait.
    connect(edVekt, &QLineEdit::returnPressed, OKBtn, &QPushButton::click);

    auto* head = new QHBoxLayout;
    head->addWidget(imgScale);
    head->addWidget(lblInfo, 1);
    auto* entry = new QHBoxLayout;
    entry->addWidget(lblVekt);
    entry->addWidget(edVekt, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblVenter, 1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(lblAntall);
    layout->addLayout(entry);
    layout->addWidget(fraTastatur1, 1);
    layout->addLayout(buttons);

    SetFixedSize(true);
    FormCreate();
}

void TfrmOppgiVekt::setPrompter(Prompter* prompter)
{
    prompter_ = prompter;
    // The keypad shows its messages through the same prompter as the window. With null, this
    // window falls back on the shared WidgetPrompter.
    fraTastatur1->setPrompter(prompter);
}

Prompter& TfrmOppgiVekt::prompter() const
{
    return prompter_ ? *prompter_ : WidgetPrompter::instance();
}

Quantity TfrmOppgiVekt::Execute(Quantity Qty)
{
    // Starts from "no weight" and not cancelled, so a repeated call carries nothing over from the
    // last one.
    weight_ = Quantity::fromUnits(-1);
    cancelled_ = false;
    const QString notice = rules_.quantityNotice(Qty);
    lblAntall->setText(notice);
    // A hidden label takes no room in the layout, so this comes before the size is worked out.
    lblAntall->setVisible(!notice.isEmpty());
    // The wrapped texts need their height at the window's width, or the keypad is squeezed under them.
    setMinimumWidth(DesignWidth);
    adjustSize();
    // Grows the window if the wrapped labels need more height at the final width, and never makes
    // it lower than adjustSize did.
    resize(width(), std::max(height(), layout()->totalHeightForWidth(width())));
    selectField();
    return exec() == QDialog::Accepted ? weight_ : Quantity::fromUnits(-1);
}

void TfrmOppgiVekt::selectField()
{
    edVekt->setFocus();
    edVekt->selectAll();
}

void TfrmOppgiVekt::okClicked()
{
    try {
        // While waiting, the label is shown and OK is disabled, so a second tap cannot start
        // another request. Cancel stays enabled, which is why cancelled_ is checked again once the
        // call ends.
        weight_ = rules_.accept(edVekt->text(), scale_, [this](bool waiting) {
            lblVenter->setVisible(waiting);
            OKBtn->setEnabled(!waiting);
        });
    } catch (const Exception& refusal) {
        weight_ = Quantity::fromUnits(-1);
        // After a cancel, the refusal is of no interest to the clerk and the window is about to
        // close, so no message is shown.
        if (cancelled_)
            return;
        // The field is selected before the message opens, so the clerk can type a new weight over
        // the old one once it is dismissed.
        selectField();
        prompter().showMessage(refusal.message(), TMsgDlgType::mtError);
        return;
    }
    // After a cancel, a weight that still arrived is dropped: the delayed reject closes the window
    // and Execute returns -1 units.
    if (!cancelled_)
        accept();
}

void TfrmOppgiVekt::cancelClicked()
{
    // Without a scale there is no answer to wait for, so the window closes at once.
    if (!scale_) {
        reject();
        return;
    }
    // The scale's pending answer is let go and given a moment to arrive before the window goes.
    cancelled_ = true;
    // cancelled_ is already set at this point, so if this call makes a waiting accept end,
    // okClicked sees the cancel.
    scale_->Cancel();
    // Rejects after 100 milliseconds through the event loop rather than by blocking. With this
    // window as context, the call is dropped if the window is gone by then.
    QTimer::singleShot(100, this, &QDialog::reject);
}

#include "moc_OppgiVekt.cpp"
