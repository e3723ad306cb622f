#pragma once

#include "reports/GenericFrame.h"

#include <QString>

class IniAccess;
struct ReportServices;

// A page of the report chooser: its selection controls and the run of its report.
class TfraGenericReport : public TfraGenericFrame
{
    Q_OBJECT

public:
    TfraGenericReport(const QString& className, ReportServices& services, QWidget* parent = nullptr);

    // The name the ini keys are made from.
    const QString& ClassName() const { return className_; }
    int SecurityLevel() const { return fSecurityLevel; }
    void SetSecurityLevelValue(int level) { fSecurityLevel = level; }
    // Replaces the level by "Security"/<class name>Level, the current level being the default.
    void SetSecurityLevel(const IniAccess& ini);

    QString ReportName;

    // Sets the name, fills the choice lists and the first selection.
    virtual void Initialize() = 0;
    // Checks the selection first, then makes the report.
    virtual void Execute();
    // Raises with a message for the user when the selection cannot be run.
    virtual void VerifySelection() = 0;

protected:
    ReportServices& services_;

private:
    QString className_;
    int fSecurityLevel = 0;
};
