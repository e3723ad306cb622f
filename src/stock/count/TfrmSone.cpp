/*
 * Builds a modal picker whose numbered toggle buttons stand for zones, and turns their pressed
 * state into a comma-joined text. Both Execute forms go through run, which makes the buttons,
 * places them, presses the listed ones and then blocks until the dialog closes. The pressed state
 * is the sole record of the choice, and the labels and Zones() are derived from it. When the
 * scroll area's viewport changes size, the buttons are laid out again.
 */
#include "stock/count/TfrmSone.h"

#include "frame/config/IniAccess.h"
#include "frame/ui/DialogFunctions.h"

#include <algorithm>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int ZoneButtonSpace = 5;

} // namespace

TfrmSone::TfrmSone(const IniAccess& ini, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmSone"));
    setWindowTitle(QStringLiteral("Sone"));
    // 20 is the fallback. A listed zone above the count gets no button and so drops out of
    // Zones().
    MaxButtonCount = ini.ReadInteger(QStringLiteral("General"), QStringLiteral("StockTakingZoneCount"), 20);
    lblCaption = new QLabel(this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    sbButtons = new QScrollArea(this);
    sbButtons->setObjectName(QStringLiteral("sbButtons"));
    buttonArea_ = new QWidget;
    sbButtons->setWidget(buttonArea_);
    sbButtons->setWidgetResizable(false);
    // The rows are counted from the viewport's width, so its resizes are watched rather than the
    // dialog's.
    sbButtons->viewport()->installEventFilter(this);
    auto* pnlZones = new QWidget(this);
    auto* zonesLayout = new QHBoxLayout(pnlZones);
    zonesLayout->addWidget(new QLabel(QStringLiteral("Valgte soner:"), pnlZones));
    lblZones = new QLabel(pnlZones);
    lblZones->setObjectName(QStringLiteral("lblZones"));
    zonesLayout->addWidget(lblZones, 1);
    pnlVarenrInfo = new QWidget(this);
    auto* infoLayout = new QHBoxLayout(pnlVarenrInfo);
    lblVaChangeInfo = new QLabel(pnlVarenrInfo);
    lblVaChangeInfo->setObjectName(QStringLiteral("lblVaChangeInfo"));
    infoLayout->addWidget(lblVaChangeInfo);
    pnlVarenrInfo->hide();
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    btnClear = new QPushButton(QStringLiteral("Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->hide();
    btnHjelp = new QPushButton(QStringLiteral("Hjelp"), this);
    btnHjelp->setObjectName(QStringLiteral("btnHjelp"));
    btnHjelp->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnHjelp);
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCaption);
    layout->addWidget(sbButtons, 1);
    layout->addWidget(pnlZones);
    layout->addWidget(pnlVarenrInfo);
    layout->addLayout(buttons);
    resize(640, 480);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClear, &QPushButton::clicked, this, [this] { clear(); });
    connect(btnHjelp, &QPushButton::clicked, this, [] { Functions::ShowHelp(QStringLiteral("TfrmSone")); });
}

bool TfrmSone::Execute(const QString& AZones)
{
    return run(AZones);
}

bool TfrmSone::Execute(const QString& AZones, const QString& Va_Id)
{
    fVa_Id = Va_Id;
    // Must come before run, because zonesChanged writes the change text only while this panel
    // counts as visible.
    pnlVarenrInfo->show();
    return run(AZones);
}

bool TfrmSone::run(const QString& AZones)
{
    fPriorZones = AZones.trimmed();
    createButtons();
    layOut();
    SetZones(fPriorZones);
    lblZones->setText(fPriorZones);
    // setChecked emits no clicked signal, so the labels have to be brought up to date by hand
    // here.
    zonesChanged();
    return exec() == QDialog::Accepted;
}

QString TfrmSone::Zones() const
{
    QStringList zones;
    // buttons_ is filled in rising zone order, so the text is in number order: "2,10", where
    // StockCountZones::Union would give "10,2".
    for (QPushButton* button : buttons_)
        if (button->isChecked())
            zones.append(button->text());
    return zones.join(QLatin1Char(','));
}

void TfrmSone::SetZones(const QString& zones)
{
    QSet<QString> wanted;
    // Blanks around an entry are ignored, but the rest must equal the button's text: " 3" presses
    // button 3, "03" presses none.
    for (const QString& zone : zones.split(QLatin1Char(','), Qt::SkipEmptyParts))
        wanted.insert(zone.trimmed());
    for (QPushButton* button : buttons_) {
        button->setChecked(wanted.contains(button->text()));
        showState(button);
    }
}

void TfrmSone::SetCaption(const QString& question)
{
    lblCaption->setText(question);
}

void TfrmSone::ShowClear()
{
    btnClear->show();
}

QString TfrmSone::ChangeInfo() const
{
    return lblVaChangeInfo->text();
}

QPushButton* TfrmSone::ZoneButton(int zone) const
{
    // Zones count from 1 and the list from 0. Before run has created the buttons, each zone gives
    // nullptr.
    return zone >= 1 && zone <= buttons_.size() ? buttons_.at(zone - 1) : nullptr;
}

void TfrmSone::PressZone(int zone)
{
    // click() goes through the clicked handler, so the one-zone rule and the labels follow as for
    // a press by hand.
    if (QPushButton* button = ZoneButton(zone))
        button->click();
}

QPoint TfrmSone::ButtonPosition(int index, int areaWidth, QSize button, int horizontalSpace,
                                int verticalSpace)
{
    // Width 600 with buttons of 75 by 50 and spaces of 5 gives (600 - 10) / 80 = 7 to a row; index
    // 9 is then column 2, row 1, at x 160 and y 60. The minimum of 1 keeps the divisions below
    // from dividing by zero in a narrow area.
    const int perRow = std::max(1, (areaWidth - 2 * horizontalSpace) / (button.width() + horizontalSpace));
    const int column = index % perRow;
    const int row = index / perRow;
    return {column * (horizontalSpace + button.width()),
            row * (button.height() + verticalSpace) + verticalSpace};
}

void TfrmSone::createButtons()
{
    // Only missing buttons are added, so a second Execute on the same picker reuses those it has.
    while (buttons_.size() < MaxButtonCount) {
        const int zone = int(buttons_.size()) + 1;
        auto* button = new QPushButton(QString::number(zone), buttonArea_);
        button->setObjectName(QStringLiteral("btn%1").arg(zone));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setProperty("tag", zone);
        // By the time clicked arrives Qt has toggled the button. In one-zone mode the others are
        // released, while pressing the chosen button again leaves no zone at all.
        connect(button, &QPushButton::clicked, this, [this, button] {
            if (fOneZoneOnly)
                for (QPushButton* other : buttons_)
                    if (other != button) {
                        other->setChecked(false);
                        showState(other);
                    }
            showState(button);
            zonesChanged();
        });
        buttons_.append(button);
        showState(button);
    }
}

void TfrmSone::layOut()
{
    const QSize size = CancelBtn->sizeHint().expandedTo(QSize(75, 50));
    int height = 0;
    for (int index = 0; index < buttons_.size(); ++index) {
        const QPoint at =
            ButtonPosition(index, sbButtons->viewport()->width(), size, ZoneButtonSpace, ZoneButtonSpace);
        buttons_.at(index)->setGeometry(QRect(at, size));
        height = std::max(height, at.y() + size.height());
    }
    // The scroll area does not resize its content, so the area's size is set here; without it the
    // lower rows could not be scrolled to.
    buttonArea_->resize(sbButtons->viewport()->width(), height + ZoneButtonSpace);
}

void TfrmSone::showState(QPushButton* button)
{
    QFont font = button->font();
    font.setBold(button->isChecked());
    font.setPointSize(button->isChecked() ? 24 : 14);
    button->setFont(font);
}

void TfrmSone::zonesChanged()
{
    lblZones->setText(Zones());
    // isVisibleTo also holds before the dialog itself is on screen, which is needed because run
    // calls this ahead of exec.
    if (pnlVarenrInfo->isVisibleTo(this))
        lblVaChangeInfo->setText(
            QStringLiteral("Endre sone(r) for varenr. %1 fra %2 til %3")
                .arg(fVa_Id, fPriorZones.isEmpty() ? QStringLiteral("ingen soner") : fPriorZones, Zones()));
}

void TfrmSone::clear()
{
    for (QPushButton* button : buttons_) {
        button->setChecked(false);
        showState(button);
    }
    zonesChanged();
}

bool TfrmSone::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == sbButtons->viewport() && event->type() == QEvent::Resize)
        layOut();
    return QDialog::eventFilter(watched, event);
}

#include "moc_TfrmSone.cpp"
