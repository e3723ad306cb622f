#pragma once

#include <QString>

// Hands a received attachment to the system: its viewer, or the print queue.
class IAttachmentLauncher
{
public:
    virtual ~IAttachmentLauncher() = default;
    // False when the system could not start it.
    virtual bool Open(const QString& path) = 0;
    virtual bool Print(const QString& path) = 0;
};

// The desktop's viewer for opening, and `lp` (no shell) for printing.
class SystemAttachmentLauncher final : public IAttachmentLauncher
{
public:
    bool Open(const QString& path) override;
    bool Print(const QString& path) override;
};
