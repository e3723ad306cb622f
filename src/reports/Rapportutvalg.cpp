#include "reports/Rapportutvalg.h"

#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "reports/GenericReport.h"
#include "reports/Mersalg.h"
#include "reports/ReportServices.h"
#include "reports/SalgPrEkspeditor.h"
#include "reports/Sladrerull.h"
#include "reports/TilgodelappGavekortOversikt.h"
#include "reports/TuvoRapport.h"
#include "reports/Xrapport.h"
#include "reports/ZRapport.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

template <typename Frame> TfrmRapportutvalg::FrameFactory frameOf(ReportServices& services)
{
    return [&services](QWidget* owner) -> TfraGenericReport* { return new Frame(services, owner); };
}

} // namespace

TfrmRapportutvalg::TfrmRapportutvalg(ReportServices& services, QWidget* parent)
    : TfrmGeneric(parent)
    , services_(services)
{
    setObjectName(QStringLiteral("TfrmRapportutvalg"));
    setWindowTitle(QStringLiteral("Rapporter"));
    SetFixedSize(true);
    resize(900, 600);
    auto* layout = new QVBoxLayout(this);
    auto* middle = new QHBoxLayout;
    rgVelgrapport = new QGroupBox(QStringLiteral("Rapporter: "), this);
    rgVelgrapport->setObjectName(QStringLiteral("rgVelgrapport"));
    reportList_ = new QVBoxLayout(rgVelgrapport);
    reportList_->addStretch();
    reportButtons = new QButtonGroup(this);
    middle->addWidget(rgVelgrapport);
    pcReports = new QStackedWidget(this);
    pcReports->setObjectName(QStringLiteral("pcReports"));
    middle->addWidget(pcReports, 1);
    layout->addLayout(middle, 1);
    layout->addWidget(
        new QLabel(QStringLiteral("Velg rapport, tast dine utvalg, klikk på Start knappen."), this));
    auto* buttons = new QHBoxLayout;
    OKBtn = new QPushButton(QStringLiteral("Start"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setEnabled(false);
    CancelBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(reportButtons, &QButtonGroup::idClicked, this, [this] { rgVelgrapportClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        try {
            OKBtnClick();
        } catch (const Exception& e) {
            services_.prompter.showMessage(e.message(), TMsgDlgType::mtError);
        }
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TfrmRapportutvalg::AddReport(const QString& className, const FrameFactory& create, bool Visible,
                                  int ASecurityLevel)
{
    const QString name = className.trimmed();
    if (services_.ini.ReadInteger(QStringLiteral("Reporting"), name + QStringLiteral("Visible"),
                                  Visible ? 1 : 0) == 0)
        return;
    auto* page = new QWidget(pcReports);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    TfraGenericReport* frame = create(page);
    frame->SetSecurityLevelValue(ASecurityLevel);
    frame->SetSecurityLevel(services_.ini);
    pageLayout->addWidget(frame);
    pcReports->addWidget(page);
    frame->Initialize();
    auto* item = new QRadioButton(frame->ReportName, rgVelgrapport);
    item->setObjectName(QStringLiteral("rb") + name);
    TfrmGeneric::prepareButton(item);
    reportList_->insertWidget(reportList_->count() - 1, item);
    reportButtons->addButton(item, pcReports->count() - 1);
    OKBtn->setEnabled(true);
    SelectReport(0);
}

void TfrmRapportutvalg::AddReports()
{
    AddReport(QStringLiteral("TfraSladrerull"), frameOf<TfraSladrerull>(services_), true, 0);
    AddReport(QStringLiteral("TfraXrapport"), frameOf<TfraXrapport>(services_), true, 0);
    AddReport(QStringLiteral("TfraZRapport"), frameOf<TfraZRapport>(services_), true, 0);
    AddReport(QStringLiteral("TfraMersalg"), frameOf<TfraMersalg>(services_), true, 0);
    for (const auto kind : {TfrmSalgPrEkspeditorQR::Kind::Tender, TfrmSalgPrEkspeditorQR::Kind::Category})
        AddReport(
            TfraSalgPrEkspeditor::ClassNameOf(kind),
            [this, kind](QWidget* owner) -> TfraGenericReport* {
                return new TfraSalgPrEkspeditor(kind, services_, owner);
            },
            false, 0);
    AddReport(QStringLiteral("TfraTilgodelappGavekortOversikt"),
              frameOf<TfraTilgodelappGavekortOversikt>(services_), false, 0);
    AddReport(QStringLiteral("TfraTuvoRapport"), frameOf<TfraTuvoRapport>(services_), false, 0);
}

void TfrmRapportutvalg::AddJournal()
{
    AddReport(QStringLiteral("TfraSladrerull"), frameOf<TfraSladrerull>(services_), true, 0);
    if (ReportCount() > 0)
        SelectReport(0);
}

int TfrmRapportutvalg::ReportCount() const
{
    return pcReports->count();
}

void TfrmRapportutvalg::SelectReport(int index)
{
    if (QAbstractButton* item = reportButtons->button(index))
        item->setChecked(true);
    rgVelgrapportClick();
}

void TfrmRapportutvalg::rgVelgrapportClick()
{
    const int chosen = reportButtons->checkedId();
    if (chosen >= 0)
        pcReports->setCurrentIndex(chosen);
}

void TfrmRapportutvalg::ShowModal()
{
    exec();
}

TfraGenericReport* TfrmRapportutvalg::CurrentReport() const
{
    QWidget* page = pcReports->currentWidget();
    return page ? page->findChild<TfraGenericReport*>() : nullptr;
}

void TfrmRapportutvalg::OKBtnClick()
{
    if (!pcReports->currentWidget())
        throw Exception(QStringLiteral("Ingen rapport var aktiv"));
    TfraGenericReport* report = CurrentReport();
    if (!report)
        throw Exception(QStringLiteral("Ingen rapporter er tilgjengelige"));
    if (report->SecurityLevel() != 0 && !SecurityCheckedList.contains(report->ClassName())) {
        if (!services_.login || !services_.login(report->SecurityLevel()))
            return;
        SecurityCheckedList.append(report->ClassName());
    }
    setEnabled(false);
    struct Enable
    {
        QWidget* window;
        ~Enable() { window->setEnabled(true); }
    } enableAgain{this};
    report->Execute();
}

#include "moc_Rapportutvalg.cpp"
