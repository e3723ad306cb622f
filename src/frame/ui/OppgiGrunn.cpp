/*
 * Lets the user pick a reason from a column of buttons and returns its id, or -1 when none was
 * chosen. Execute fetches the reasons, widens the window for its heading, has ReasonButtonLayout
 * settle the height and whether to scroll, then places the fixed controls and adds the buttons. A
 * tap stores the id in Selected_Gr_Id and accepts the dialog. The order matters, because each step
 * measures what the one before has sized.
 */
#include "frame/ui/OppgiGrunn.h"

#include "frame/ui/MainWindowLink.h"
#include "frame/ui/ReasonButtonLayout.h"
#include "frame/ui/ReasonSource.h"
#include "frame/ui/Tag.h"
#include "frame/ui/TouchControls.h"
#include "frame/ui/WindowClassValues.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int Margin = 10;
constexpr int PanelTop = 72;
constexpr int ButtonMargin = 5;
constexpr int LabelSlack = 165;
} // namespace

TfrmOppgiGrunn::TfrmOppgiGrunn(ReasonSource& reasons, QWidget* parent)
    : TfrmGeneric(parent)
    , reasons_(reasons)
{
    setObjectName(QStringLiteral("frmOppgiGrunn"));
    setWindowTitle(QStringLiteral("Årsak"));

    // A placeholder heading; Execute writes the full text with the type's name.
    lblOppgiAarsak = new QLabel(QStringLiteral("Oppgi årsak til %s"), this);
    lblOppgiAarsak->setObjectName(QStringLiteral("lblOppgiAarsak"));
    lblOppgiAarsak->setTextFormat(Qt::PlainText);
    lblOppgiAarsak->setAlignment(Qt::AlignCenter);
    QFont bold;
    bold.setBold(true);
    lblOppgiAarsak->setFont(bold);

    bvlTop = new QFrame(this);
    bvlTop->setObjectName(QStringLiteral("bvlTop"));
    bvlTop->setFrameShape(QFrame::HLine);
    bvlTop->setFrameShadow(QFrame::Sunken);

    pnlButtons = new QFrame(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));

    CancelBtn = TouchControls::button(QStringLiteral("Avbryt"), QStringLiteral("CancelBtn"), this);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    SetFixedSize(true);
    FormCreate();
    resize(DesignWidth, DesignPanelHeight + ReasonButtonLayout::WindowChrome);
    placeControls();
}

void TfrmOppgiGrunn::placeControls()
{
    // The inverse of the sizing in the constructor: the window is the panel plus WindowChrome, so
    // the panel follows any change of the window's height.
    const int panelHeight = height() - ReasonButtonLayout::WindowChrome;
    lblOppgiAarsak->setGeometry(Margin, Margin, width() - 2 * Margin, 44);
    bvlTop->setGeometry(Margin, 60, width() - 2 * Margin, 4);
    pnlButtons->setGeometry(Margin, PanelTop, width() - 2 * Margin, panelHeight);
    if (sbButtons)
        sbButtons->setGeometry(pnlButtons->rect());
    CancelBtn->move(width() - Margin - CancelBtn->width(), PanelTop + panelHeight + 8);
}

int TfrmOppgiGrunn::Execute(int GrunnType)
{
    Selected_Gr_Id = -1;
    // metaObject is virtual, so a derived window with its own Q_OBJECT looks up its values under
    // its own class name.
    const QString className = QString::fromLatin1(metaObject()->className());
    const WindowClassValues classValues(className);
    ButtonHeight = classValues.readInteger(QStringLiteral("ButtonHeight"),
                                           MainWindowLink::buttonGeometry().stdButtonHeight);

    lblOppgiAarsak->setText(QStringLiteral("Oppgi årsak til %1").arg(reasons_.typeName(GrunnType)));
    const int textWidth = lblOppgiAarsak->fontMetrics().horizontalAdvance(lblOppgiAarsak->text());
    // Widens only, never narrows. With a window of 600 and a text of 500, 500 exceeds 435 and the
    // width becomes 665.
    if (textWidth > width() - LabelSlack)
        resize(textWidth + LabelSlack, height());

    const QVector<Reason> reasons = reasons_.reasons(GrunnType);
    const ReasonButtonLayout layout = ReasonButtonLayout::forButtons(
        int(reasons.size()), ButtonHeight, MainWindowLink::buttonGeometry().stdButtonVertSpace,
        pnlButtons->height(), MainWindowLink::windowHeight());
    // A height of zero or less from the layout leaves the window's height alone.
    if (layout.windowHeight > 0)
        resize(width(), layout.windowHeight);
    // Must come before addButtons, which takes the button width and the scroll area's size from
    // the panel.
    placeControls();
    addButtons(reasons, layout.scrolls);

    const int result = exec();
    // Deletes the holder and its buttons with it; the pointer is then cleared because
    // placeControls tests it.
    delete sbButtons;
    sbButtons = nullptr;
    return result == QDialog::Accepted ? Selected_Gr_Id : -1;
}

void TfrmOppgiGrunn::addButtons(const QVector<Reason>& reasons, bool scrolls)
{
    QWidget* holder = pnlButtons;
    int buttonWidth = pnlButtons->width() - 2 * ButtonMargin;
    if (scrolls) {
        sbButtons = new QScrollArea(pnlButtons);
        sbButtons->setObjectName(QStringLiteral("sbButtons"));
        sbButtons->setGeometry(pnlButtons->rect());
        sbButtons->setFrameShape(QFrame::NoFrame);
        // Created without a parent; setWidget below hands it to the scroll area, which then owns
        // it.
        holder = new QWidget;
        buttonWidth -= ReasonButtonLayout::ScrollBarAllowance;
    }
    const int vertSpace = MainWindowLink::buttonGeometry().stdButtonVertSpace;
    QFont font = this->font();
    if (const QWidget* mainWindow = MainWindowLink::window())
        font = mainWindow->font();
    int top = ButtonMargin;
    for (const Reason& reason : reasons) {
        auto* button = new QPushButton(reason.name, holder);
        button->setObjectName(QStringLiteral("btnGrunn%1").arg(reason.id));
        button->setFont(font);
        Tag::set(button, reason.id);
        // These buttons did not exist when FormCreate ran, so the touch rule is applied to each
        // one here.
        TfrmGeneric::prepareButton(button);
        button->setGeometry(ButtonMargin, top, buttonWidth, ButtonHeight);
        // The handler runs after this loop has ended, so it captures a copy of the id and not the
        // loop's reference.
        const int id = reason.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
            Selected_Gr_Id = id;
            accept();
        });
        // With a height of 40 and a space of 5 the buttons start at 5, 50 and 95, and top ends at
        // 140.
        top += ButtonHeight + vertSpace;
    }
    if (scrolls) {
        // The scroll area does not resize its widget by default, so the holder needs its full size
        // here for the scroll range to be right.
        holder->resize(buttonWidth + 2 * ButtonMargin, top);
        sbButtons->setWidget(holder);
        sbButtons->show();
    }
}

void TfrmOppgiGrunn::keyPressEvent(QKeyEvent* event)
{
    // Escape goes through the Cancel button, so it does nothing while that button is disabled; the
    // base class would reject the dialog regardless.
    if (event->key() == Qt::Key_Escape) {
        if (CancelBtn->isEnabled())
            CancelBtn->click();
        return;
    }
    TfrmGeneric::keyPressEvent(event);
}

#include "moc_OppgiGrunn.cpp"
