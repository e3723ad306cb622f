/*
 * Holds what the report pages share: the trimmed class name, which also serves as object name, the
 * services and the security level.
 */
#include "reports/GenericReport.h"

#include "frame/config/IniAccess.h"
#include "reports/ReportServices.h"

TfraGenericReport::TfraGenericReport(const QString& className, ReportServices& services, QWidget* parent)
    : TfraGenericFrame(parent)
    , services_(services)
    , className_(className.trimmed())
{
    setObjectName(className_);
}

void TfraGenericReport::SetSecurityLevel(const IniAccess& ini)
{
    // For the class name "TfraMersalg" the key read is "TfraMersalgLevel".
    fSecurityLevel =
        ini.ReadInteger(QStringLiteral("Security"), className_ + QStringLiteral("Level"), fSecurityLevel);
}

void TfraGenericReport::Execute()
{
    VerifySelection();
}

#include "moc_GenericReport.cpp"
