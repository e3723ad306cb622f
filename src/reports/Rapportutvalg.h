#pragma once

#include "frame/actionhandlers/SettlementWindows.h"
#include "frame/ui/Generic.h"

#include <functional>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TfraGenericReport;
struct ReportServices;

// "Rapporter": one page per report, chosen in the list; "Start" runs the chosen report after the login
// its access level asks for.
class TfrmRapportutvalg final : public TfrmGeneric, public IReportChooser
{
    Q_OBJECT

public:
    using FrameFactory = std::function<TfraGenericReport*(QWidget* owner)>;

    explicit TfrmRapportutvalg(ReportServices& services, QWidget* parent = nullptr);

    // Adds the page unless "Reporting"/<class name>Visible is 0 (Visible being its default).
    void AddReport(const QString& className, const FrameFactory& create, bool Visible, int ASecurityLevel);
    // The electronic journal alone, as the settlement window offers it.
    void AddJournal();

    void AddReports() override;
    int ReportCount() const override;
    void SelectReport(int index) override;
    void rgVelgrapportClick() override;
    void ShowModal() override;

    void OKBtnClick();
    // The chosen page's report, or nothing.
    TfraGenericReport* CurrentReport() const;

    QGroupBox* rgVelgrapport;
    QButtonGroup* reportButtons;
    QStackedWidget* pcReports;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QStringList SecurityCheckedList;

private:
    ReportServices& services_;
    QVBoxLayout* reportList_;
};
