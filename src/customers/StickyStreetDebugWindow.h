#pragma once

#include <QWidget>

class QPlainTextEdit;

// "DebugWebBrowser": the loyalty service's last reply as received, kept in memory only, since a member's
// reply holds personal data.
class TfrmStickyStreetDebug : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmStickyStreetDebug(QWidget* parent = nullptr);

    void ShowReply(const QString& reply);
    QString Reply() const;

private:
    QPlainTextEdit* reply_;
};
