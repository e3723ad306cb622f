#pragma once

#include <memory>
#include <QStringList>

class QPagedPaintDevice;

// The printers a report can go to. The device of a name is set up to print on that printer, so the
// printer chosen in the dialog is the one the job comes out of.
class IReportPrinters
{
public:
    virtual ~IReportPrinters() = default;
    virtual QStringList names() const = 0;
    virtual QString defaultName() const = 0;
    // The default printer for an empty name.
    virtual std::unique_ptr<QPagedPaintDevice> open(const QString& name) = 0;
};

// The printers of this machine's print system.
class SystemReportPrinters final : public IReportPrinters
{
public:
    QStringList names() const override;
    QString defaultName() const override;
    std::unique_ptr<QPagedPaintDevice> open(const QString& name) override;
};
