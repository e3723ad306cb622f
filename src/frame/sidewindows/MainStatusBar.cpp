/*
 * Lays six panels side by side in one row and fills the status bar with it. Callers store text or
 * state through the setters, and the information, reachability and printer panels are then drawn
 * by painters that read that state back at paint time. The flags and the double-click list are
 * read from the monitor last handed over, so a repaint is enough to show new answers. Mouse events
 * pass through the panels to the row, which turns a position into a panel by the panels' current
 * widths.
 */
#include "frame/sidewindows/MainStatusBar.h"

#include "frame/actions/StatusBar.h"
#include "frame/Prompter.h"
#include "frame/sidewindows/StatusPictures.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int flagSpacing = 4;
// Indexed by panel number. The 0 belongs to the information panel, which takes the remaining width
// and never reads its entry; the reachability panel starts at its width for no flags.
const int designedWidths[MainStatusBar::PanelCount] = {110, 220, 0, StatusBarTexts::ReachabilityPanelWidth(0),
                                                       200, 24};

// The row of panels: the double click is found by adding the panel widths from its left edge.
class PanelRow final : public QWidget
{
public:
    PanelRow(MainStatusBar& bar, QWidget* parent)
        : QWidget(parent)
        , bar_(bar)
    {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        // The x is relative to the row, the same origin from which the panel widths are added up.
        bar_.PanelDoubleClicked(event->position().toPoint().x());
        event->accept();
    }

private:
    MainStatusBar& bar_;
};

QPoint centredTop(const QRect& rect, const QPixmap& picture, int left)
{
    // A 16 pixel picture in a 20 pixel high area starts 2 pixels down; one taller than the area
    // starts above it.
    return QPoint(left, rect.top() + (rect.height() - picture.height()) / 2);
}

} // namespace

StatusPanel::StatusPanel(QWidget* parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // The row finds the panel under the mouse itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StatusPanel::SetPainter(Painter painter)
{
    painter_ = std::move(painter);
    // The panel may already be on screen, so it is asked to draw again with the new painter.
    update();
}

void StatusPanel::paintEvent(QPaintEvent* event)
{
    if (!painter_) {
        QLabel::paintEvent(event);
        return;
    }
    // Calling QFrame rather than QLabel draws the border but not the text, which stays stored for
    // the painter to read. It comes before the QPainter below, as a widget takes one active
    // painter at a time.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter_(painter, contentsRect());
}

MainStatusBar::MainStatusBar(Prompter& prompter, QWidget* parent)
    : QStatusBar(parent)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("sbMain"));
    row_ = new PanelRow(*this, this);
    row_->setObjectName(QStringLiteral("sbMainPanels"));
    auto* layout = new QHBoxLayout(row_);
    // Margins and spacing must stay 0, or the summed widths no longer match the positions on
    // screen: with the designed widths the information panel starts at 110 + 220 = 330.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int index = 0; index < PanelCount; ++index) {
        auto* panel = new StatusPanel(row_);
        panel->setObjectName(QStringLiteral("sbMainPanel%1").arg(index));
        if (index == InformationPanel)
            layout->addWidget(panel, 1);
        else {
            panel->setFixedWidth(designedWidths[index]);
            layout->addWidget(panel);
        }
        // Appended in index order, so a panel's place in the list is its panel constant.
        panels_.append(panel);
    }
    panels_[InformationPanel]->SetPainter(
        [this](QPainter& painter, const QRect& rect) { drawInformation(painter, rect); });
    panels_[ReachabilityPanel]->SetPainter(
        [this](QPainter& painter, const QRect& rect) { drawFlags(painter, rect); });
    panels_[PrinterPanel]->SetPainter(
        [this](QPainter& painter, const QRect& rect) { drawPrinterState(painter, rect); });
    addWidget(row_, 1);
}

QList<int> MainStatusBar::PanelWidths() const
{
    QList<int> widths;
    for (const StatusPanel* panel : panels_)
        widths.append(panel->width());
    return widths;
}

void MainStatusBar::SetPanelText(int panel, const QString& text)
{
    StatusPanel* target = Panel(panel);
    // An index outside the list gives null, and the text is dropped.
    if (!target)
        return;
    target->setText(text);
    // The window's own font may be larger than the one the panel was sized for: the clock stays whole.
    if (panel == ClockPanel) {
        // Measured after the text is set. The width only grows: a clock needing 130 widens from
        // 110 to 130 and stays there when a shorter text follows.
        const int needed = target->sizeHint().width();
        if (needed > target->width())
            target->setFixedWidth(needed);
    }
}

QString MainStatusBar::PanelText(int panel) const
{
    const StatusPanel* target = Panel(panel);
    return target ? target->text() : QString();
}

void MainStatusBar::ShowInformation(const QString& message, TPanelState state)
{
    informationState_ = state;
    panels_[InformationPanel]->setText(message);
    // The picture depends on the state as well, so a repaint is asked for even when the same
    // message comes with another state.
    panels_[InformationPanel]->update();
}

void MainStatusBar::SetPrinterState(const QString& state)
{
    panels_[PrinterPanel]->setText(state);
    panels_[PrinterPanel]->setToolTip(state);
    panels_[PrinterPanel]->update();
}

void MainStatusBar::ShowReachability(IReachabilityMonitor* monitor, int addressCount)
{
    // Only borrowed: the monitor must stay alive while the bar can paint or be double clicked, or
    // be replaced by null here first.
    monitor_ = monitor;
    panels_[ReachabilityPanel]->setFixedWidth(
        StatusBarTexts::ReachabilityPanelWidth(monitor ? addressCount : 0));
    RepaintFlags();
}

void MainStatusBar::RepaintFlags()
{
    panels_[ReachabilityPanel]->update();
}

void MainStatusBar::PanelDoubleClicked(int x)
{
    // Widths are taken at the moment of the click, because the clock and the flags can change them
    // and shift the panels to their right.
    if (StatusBarTexts::PanelAt(x, PanelWidths()) != ReachabilityPanel || !monitor_)
        return;
    prompter_.showMessage(StatusBarTexts::ReachabilityList(monitor_->PingStates()), TMsgDlgType::mtCustom);
}

void MainStatusBar::drawInformation(QPainter& painter, const QRect& rect) const
{
    const int picture = informationState_ == TPanelState::psError  ? 0
                        : informationState_ == TPanelState::psInfo ? 1
                                                                   : -1;
    if (picture >= 0) {
        const QPixmap icon = StatusPictures::Picture(picture);
        painter.drawPixmap(centredTop(rect, icon, rect.left() + 1), icon);
    }
    // The text is indented even without a picture, so it keeps its place when the state changes. A
    // 16 pixel picture drawn 1 pixel in ends 2 pixels before the text.
    const QRect textRect = rect.adjusted(InformationTextIndent, 0, 0, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     panels_[InformationPanel]->text());
}

void MainStatusBar::drawFlags(QPainter& painter, const QRect& rect) const
{
    if (!monitor_)
        return;
    // With flags 16 wide and gaps of 4, the flags start 4, 24 and 44 pixels from the left edge.
    int left = rect.left() + flagSpacing;
    for (const TPingStateItem& state : monitor_->PingStates()) {
        const QPixmap flag = StatusPictures::Flag(StatusBarTexts::FlagFor(state.AveragePing));
        painter.drawPixmap(centredTop(rect, flag, left), flag);
        left += flag.width() + flagSpacing;
    }
}

void MainStatusBar::drawPrinterState(QPainter& painter, const QRect& rect) const
{
    // The label's text serves as the state here and is not drawn; the comparison is
    // case-sensitive.
    const QString state = panels_[PrinterPanel]->text();
    const int picture = state == QLatin1String("WARNING") ? 6
                        : state == QLatin1String("ERROR") ? 4
                        : state == QLatin1String("OK")    ? 5
                                                          : -1;
    if (picture < 0)
        return;
    const QPixmap icon = StatusPictures::Picture(picture);
    painter.drawPixmap(centredTop(rect, icon, rect.left() + (rect.width() - icon.width()) / 2), icon);
}

#include "moc_MainStatusBar.cpp"
