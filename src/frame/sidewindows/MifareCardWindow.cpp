/*
 * Provides a captioned window that works without a card reader; its factory ignores the setting,
 * and log text is dropped until a trace box is set.
 */
#include "frame/sidewindows/MifareCardWindow.h"

ReaderlessMifareWindow::ReaderlessMifareWindow(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmMifareKort"));
    setWindowTitle(QStringLiteral("Mifare kort"));
}

void ReaderlessMifareWindow::AddLog(const QString& text)
{
    if (fLog)
        fLog(text);
}

std::unique_ptr<IMifareCardWindow> MifareCardWindows::Create(QWidget* owner, const MifareCardSetting&)
{
    return std::make_unique<ReaderlessMifareWindow>(owner);
}

#include "moc_MifareCardWindow.cpp"
