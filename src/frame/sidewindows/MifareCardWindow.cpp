#include "frame/sidewindows/MifareCardWindow.h"

TfrmMifareKort::TfrmMifareKort(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmMifareKort"));
    setWindowTitle(QStringLiteral("Mifare kort"));
}

void TfrmMifareKort::AddLog(const QString& text)
{
    if (fLog)
        fLog(text);
}

std::unique_ptr<IMifareCardWindow> MifareCardWindows::Create(QWidget* owner)
{
    return std::make_unique<TfrmMifareKort>(owner);
}

#include "moc_MifareCardWindow.cpp"
