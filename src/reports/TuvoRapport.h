#pragma once

#include "reports/GenericReport.h"

class QCheckBox;
class QComboBox;
class QLabel;

// "Tuvo kjøpsdata fil": the member-purchase file of a month, optionally opened and shown as a report.
class TfraTuvoRapport final : public TfraGenericReport
{
    Q_OBJECT

public:
    explicit TfraTuvoRapport(ReportServices& services, QWidget* parent = nullptr);

    void Initialize() override;
    void Execute() override;
    void VerifySelection() override {}

    QString FilePath() const { return filePath_; }

    QComboBox* cbMonth;
    QComboBox* cbAar;
    QLabel* lblFilnavn;
    QCheckBox* cbOpenFile;
    QCheckBox* cbShowReport;

private:
    QString filePath_;
};
