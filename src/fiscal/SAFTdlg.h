#pragma once

#include <QDialog>

class Clock;
class Prompter;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QWidget;
namespace db {
class Connection;
}

// The export dialog: the period to export, and the export itself on OK.
class TfrmSAFTdlg : public QDialog
{
    Q_OBJECT

public:
    TfrmSAFTdlg(db::Connection& connection, const Clock& clock, QString programFolder, Prompter& prompter,
                QWidget* parent = nullptr);

    bool Execute(const QString& SoftwareVersion);
    // The file the last export wrote.
    QString exportedFile() const { return exportedFile_; }

public Q_SLOTS:
    void cbTidspunktChange();
    void OKBtnClick();

private:
    void LoadLogo();

    db::Connection& connection_;
    const Clock& clock_;
    QString programFolder_;
    Prompter& prompter_;
    QString softwareVersion_;
    QString exportedFile_;
    QComboBox* cbTidspunkt;
    QWidget* pnlIntervall;
    QDateEdit* dtpFra;
    QDateEdit* dtpTil;
    QLabel* skatteetaten_logo;
    QPushButton* OKBtn;
};
