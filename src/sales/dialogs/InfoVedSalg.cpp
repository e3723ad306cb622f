/*
 * Shows the internal and external texts of one product, and lets the clerk decide whether the
 * external one goes on the receipt. Execute reads the texts through the connection, fills the
 * fields, runs the window and answers from the tick box. The two text boxes and the bottom row are
 * not in a window layout; placeBoxes positions them on each resize, with the heights from
 * boxGeometry. SetPrintBoxVisible must be called before Execute if the tick is to count.
 */
#include "sales/dialogs/InfoVedSalg.h"

#include "frame/ui/DialogPicture.h"
#include "frame/ui/TouchControls.h"
#include "sales/dialogs/ProductInfoTexts.h"
#include "sales/dialogs/TouchCheckBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int Margin = 10;
constexpr int HeadHeight = 70;

// Builds a titled frame with a read-only text field filling it. The field is handed back through
// memo, since the caller needs both pointers; the frame owns it.
QGroupBox* textBox(const QString& title, const QString& name, QPlainTextEdit*& memo, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    memo = new QPlainTextEdit(box);
    memo->setReadOnly(true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(memo);
    return box;
}
} // namespace

TfrmInfoVedSalg::TfrmInfoVedSalg(db::Connection& connection, QWidget* parent)
    : TModalForm(parent)
    , connection_(connection)
{
    setObjectName(QStringLiteral("frmInfoVedSalg"));
    setWindowTitle(QStringLiteral("Informasjon om vare"));

    auto* head = new QWidget(this);
    auto* picture = new QLabel(head);
    picture->setObjectName(QStringLiteral("imgInformation"));
    picture->setPixmap(DialogPicture::of(TMsgDlgType::mtInformation));
    auto* caption = new QLabel(QStringLiteral("Vare"), head);
    lblVare = new QLabel(head);
    lblVare->setObjectName(QStringLiteral("lblVare"));
    QFont bold = lblVare->font();
    bold.setBold(true);
    lblVare->setFont(bold);
    auto* headLayout = new QHBoxLayout(head);
    headLayout->addWidget(picture);
    headLayout->addWidget(caption);
    headLayout->addWidget(lblVare, 1);
    head->setGeometry(Margin, 0, 600, HeadHeight);

    gbIntern =
        textBox(QStringLiteral("Intern informasjon "), QStringLiteral("gbIntern"), memInfoIntern, this);
    memInfoIntern->setObjectName(QStringLiteral("memInfoIntern"));
    gbEkstern = textBox(QStringLiteral("Ekstern informasjon (til kunde) "), QStringLiteral("gbEkstern"),
                        memInfoEkstern, this);
    memInfoEkstern->setObjectName(QStringLiteral("memInfoEkstern"));

    // Must exist before the window's first resize event, because placeBoxes moves it together with
    // the two text boxes.
    bottom_ = new QWidget(this);
    cbTaMedPaaKvittering = touchCheckBox(QStringLiteral("Ta med på kvittering"),
                                         QStringLiteral("cbTaMedPaaKvittering"), bottom_);
    cbTaMedPaaKvittering->hide();
    OKBtn = TouchControls::button(QStringLiteral("OK"), QStringLiteral("OKBtn"), bottom_);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottomLayout = new QHBoxLayout(bottom_);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->addWidget(cbTaMedPaaKvittering);
    bottomLayout->addStretch();
    bottomLayout->addWidget(OKBtn);

    SetFixedSize(true);
    FormCreate();
    resize(720, 560);
}

void TfrmInfoVedSalg::SetPrintBoxVisible(bool visible)
{
    // Kept as a flag of its own because Execute asks after the window has closed, when the box's
    // isVisible would be false in any case.
    printBoxVisible_ = visible;
    cbTaMedPaaKvittering->setVisible(visible);
}

bool TfrmInfoVedSalg::Execute(const QString& Va_Id)
{
    const std::optional<ProductInfoTexts> texts = ProductInfoTexts::read(connection_, Va_Id);
    // Without texts for the number, the window still opens with the trimmed number as heading,
    // empty fields and no tick. Setting every field in both cases keeps the previous product's
    // texts from lingering.
    lblVare->setText(texts ? texts->va_id_navn : Va_Id.trimmed());
    memInfoIntern->setPlainText(texts ? texts->va_infointern : QString());
    memInfoEkstern->setPlainText(texts ? texts->va_infoekstern : QString());
    cbTaMedPaaKvittering->setChecked(texts && texts->printOnReceipt);
    exec();
    // The box may be ticked from the product's data while hidden, so the tick alone is not enough:
    // with the box hidden the answer is false.
    return printBoxVisible_ && cbTaMedPaaKvittering->isChecked();
}

// For internalTop 70 and clientHeight 490, 420 lies below the top: the internal box gets 210, the
// external one starts at 70 + 210 + 20 = 300 and gets 490 - 20 - 300 = 170. An odd height rounds
// the internal box down.
TfrmInfoVedSalg::BoxGeometry TfrmInfoVedSalg::boxGeometry(int internalTop, int clientHeight)
{
    const int below = clientHeight - internalTop;
    const int internalHeight = below / 2;
    const int externalTop = internalTop + internalHeight + BoxSpacing;
    return {internalHeight, externalTop, clientHeight - BoxSpacing - externalTop};
}

void TfrmInfoVedSalg::resizeEvent(QResizeEvent* event)
{
    TModalForm::resizeEvent(event);
    placeBoxes();
}

void TfrmInfoVedSalg::placeBoxes()
{
    // The buttons sit in the bottom margin's place, so the boxes keep their share of the height.
    const int buttonRow = TouchControls::ButtonHeight + Margin;
    // The row for the buttons is taken off first, so boxGeometry sees the remainder as its whole
    // client height. The bottom row starts where that ends and stops 5 pixels above the window's
    // edge.
    const int usable = height() - buttonRow;
    const BoxGeometry geometry = boxGeometry(HeadHeight, usable);
    const int width = this->width() - 2 * Margin;
    gbIntern->setGeometry(Margin, HeadHeight, width, geometry.internalHeight);
    gbEkstern->setGeometry(Margin, geometry.externalTop, width, geometry.externalHeight);
    bottom_->setGeometry(Margin, usable, width, buttonRow - Margin / 2);
}

#include "moc_InfoVedSalg.cpp"
