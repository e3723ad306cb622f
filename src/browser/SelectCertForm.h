#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class QSslCertificate;

// The choice of a client certificate that a server asks the Chromium window for: one line per certificate,
// "Select" only while a line is chosen.
class TSelectCertForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TSelectCertForm(QWidget* parent = nullptr);

    // Shown when the dialog opens.
    QStringList Certificates;
    // The line chosen; -1 when none was, or the dialog was cancelled.
    int Selected() const { return selected_; }

    // A certificate's line: its subject's name and its last day of validity.
    static QString Line(const QSslCertificate& certificate);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* CertificatesLb;
    QPushButton* SelectBtn;
    int selected_ = -1;
};
