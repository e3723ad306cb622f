/*
 * Builds a two-page tab widget with themed columns of buttons inside the client panel and fits it
 * to the left of the right-hand panel. The constructor makes all the widgets once and leaves the
 * box closed; Show and Hide then switch its visibility together with the action and checked state
 * of the toggle. Layout can be called again and again: it moves the one second-row widget between
 * the page layouts and works out the geometry anew. The pointers kept here own nothing, since the
 * widgets belong to the client panel through Qt's parent tree; the actions and the toggle are held
 * by reference and must outlive this object.
 */
#include "frame/mainwindow/FunctionGroupBox.h"

#include "frame/actions/ActionSwitches.h"
#include "frame/mainwindow/ActionButton.h"
#include "frame/mainwindow/MainWindowActions.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QTabBar>
#include <QTabWidget>

namespace {

constexpr int groupGap = 5;

// Replaces the first four characters whatever they are, so it suits only action names with a
// prefix of that length.
QString buttonName(const QString& action)
{
    return QStringLiteral("btn") + action.mid(4); // "actiVaremottak" -> "btnVaremottak"
}

// Takes groups that have no parent yet; the row owns them from then on. Top alignment keeps a
// short group at its own height beside a taller one, and the stretch at the end takes the spare
// width so that the groups stay together on the left.
QWidget* row(QWidget* parent, const QString& objectName, const QList<QWidget*>& groups)
{
    auto* result = new QWidget(parent);
    result->setObjectName(objectName);
    auto* layout = new QHBoxLayout(result);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(groupGap);
    for (QWidget* group : groups) {
        group->setParent(result);
        layout->addWidget(group, 0, Qt::AlignTop);
    }
    layout->addStretch(1);
    return result;
}

} // namespace

FunctionGroupBox::FunctionGroupBox(QWidget& pnlClient, const MainWindowActions& actions, ActionButton& toggle,
                                   const MainWindowLink::ButtonGeometry& geometry, bool repairsOn)
    : actions_(actions)
    , toggle_(toggle)
    , geometry_(geometry)
    , repairsOn_(repairsOn)
{
    pcFunctionGroups = new QTabWidget(&pnlClient);
    pcFunctionGroups->setObjectName(QStringLiteral("pcFunctionGroups"));
    auto* tsSide1 = new QWidget;
    tsSide1->setObjectName(QStringLiteral("tsSide1"));
    auto* tsSide2 = new QWidget;
    tsSide2->setObjectName(QStringLiteral("tsSide2"));
    pcFunctionGroups->addTab(tsSide1, QStringLiteral("Side 1"));
    pcFunctionGroups->addTab(tsSide2, QStringLiteral("Side 2"));

    // group() reads actions_, geometry_ and repairsOn_, which the initialiser list has already
    // set; the rows can therefore be built here but not before those members.
    QWidget* firstRow =
        row(tsSide1, QStringLiteral("pnlFirstRow"),
            {group(QStringLiteral("Logistikk"),
                   {QStringLiteral("actiVarebestillingsoversikt"), QStringLiteral("actiVarebestilling"),
                    QStringLiteral("actiVaremottak"), QStringLiteral("actiInternflytting"),
                    QStringLiteral("actiInternforbruk"), QStringLiteral("actiVaretelling"),
                    QStringLiteral("actiBeholdningsavvik")}),
             group(QStringLiteral("Kunde"),
                   {QStringLiteral("actiTilbud"), QStringLiteral("actiReklamasjon"),
                    QStringLiteral("actiLumoraInternetOrderPayment"), QStringLiteral("actiKundeklubb"),
                    QStringLiteral("actiFindCustomer"), QStringLiteral("actiLumoraOrdre"),
                    QStringLiteral("actiInternettRetur")}),
             group(QStringLiteral("Statistikk"),
                   {QStringLiteral("actiRapportutvalg"), QStringLiteral("actiStatistikk")}),
             group(QStringLiteral("Oppgjør"),
                   {QStringLiteral("actiPrintOppgjorCopy"), QStringLiteral("actiSAFT"),
                    QStringLiteral("actiKasseUttak"), QStringLiteral("actiStoppUtbetaling"),
                    QStringLiteral("actiBankTerminalFunksjoner"), QStringLiteral("actiSystemInformasjon")})});
    pnlSecondRow =
        row(tsSide1, QStringLiteral("pnlSecondRow"),
            {group(QStringLiteral("System"), {QStringLiteral("actiBackup")}),
             group(QStringLiteral("Varer"), {QStringLiteral("actiShowOrder"), QStringLiteral("actiEtiketter"),
                                             QStringLiteral("actiMersalgVare")}),
             group(QStringLiteral("Øvrige"), {QStringLiteral("actiMail"), QStringLiteral("actiHaandTerminal"),
                                              QStringLiteral("actiWebBrowser")}),
             group(QStringLiteral("Personal"),
                   {QStringLiteral("actiAnsatt"), QStringLiteral("actiTimeGodkjenning")})});

    // Layout counts on this order: the first row at index 0, the second row at index 1 and the
    // stretch last, pressing both rows upwards.
    firstPage_ = new QVBoxLayout(tsSide1);
    firstPage_->setSpacing(groupGap);
    firstPage_->addWidget(firstRow);
    firstPage_->addWidget(pnlSecondRow);
    firstPage_->addStretch(1);
    secondPage_ = new QVBoxLayout(tsSide2);
    secondPage_->addStretch(1);

    // An explicit hide keeps the box closed when the client panel itself is shown, and makes
    // IsShown false from the start.
    pcFunctionGroups->hide();
}

QWidget* FunctionGroupBox::group(const QString& title, const QStringList& actions)
{
    auto* box = new QGroupBox(title);
    box->setObjectName(QStringLiteral("gb") + title);
    // One column: a hidden button leaves no groupGap.
    auto* column = new QVBoxLayout(box);
    column->setSpacing(groupGap);
    for (const QString& action : actions) {
        // Only the bound action changes with repairs on: the button is still named btnReklamasjon,
        // after the action in the list.
        const QString bound = repairsOn_ && action == QLatin1String("actiReklamasjon")
                                  ? QStringLiteral("actiReparasjon")
                                  : action;
        auto* button = new ActionButton(buttonName(action), actions_.Find(bound), box);
        // The height is multiplied before it is divided, so a standard height of 50 ends as 62; 5
        // / 4 worked out first would be 1 and leave it at 50.
        button->setFixedSize(geometry_.stdButtonWidth * 3, geometry_.stdButtonHeight * 5 / 4);
        column->addWidget(button);
    }
    column->addStretch(1);
    return box;
}

void FunctionGroupBox::Show()
{
    pcFunctionGroups->show();
    // The box shares its parent with other widgets of the client panel, so it must be raised to
    // lie above those it overlaps.
    pcFunctionGroups->raise();
    toggle_.SetAction(actions_.Find(QStringLiteral("actiHideFunctionGroups")));
    toggle_.setChecked(true);
}

void FunctionGroupBox::Hide()
{
    toggle_.setChecked(false);
    pcFunctionGroups->hide();
    // The next Show starts on the first page again.
    pcFunctionGroups->setCurrentIndex(0);
    toggle_.SetAction(actions_.Find(QStringLiteral("actiShowFunctionGroups")));
}

bool FunctionGroupBox::IsShown() const
{
    // Asks for the box's own hidden state, not isVisible(), which would also be false while the
    // window around an opened box is not on screen.
    return !pcFunctionGroups->isHidden();
}

void FunctionGroupBox::Layout(const QSize& window, const QRect& rightPanel)
{
    for (int page = 0; page < pcFunctionGroups->count(); ++page)
        pcFunctionGroups->setTabVisible(page, true);
    // Inserting a widget takes it out of the layout that held it, so the row can move back and
    // forth, or be inserted again where it is, without a second entry.
    const bool secondPage = FunctionGroupLayout::SecondRowOnSecondPage(window);
    if (secondPage)
        secondPage_->insertWidget(0, pnlSecondRow);
    else
        firstPage_->insertWidget(1, pnlSecondRow);
    pcFunctionGroups->tabBar()->setVisible(secondPage);

    // With the panel's left edge at 800, a hint of 600 gives width 600 at x 195, while a hint of
    // 900 is cut to 795 at x 0. The inner maximum keeps the width from going negative when the
    // edge is closer than the gap.
    const int width =
        std::min(pcFunctionGroups->sizeHint().width(), std::max(rightPanel.left() - groupGap, 0));
    pcFunctionGroups->setGeometry(rightPanel.left() - groupGap - width, rightPanel.top(), width,
                                  rightPanel.height());
    // The tab bar may just have been hidden, which would leave a user on the second page with no
    // tab to go back by.
    pcFunctionGroups->setCurrentIndex(0);
}
