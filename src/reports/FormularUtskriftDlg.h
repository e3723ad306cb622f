#pragma once

#include "reports/ReportDocument.h"

#include <functional>
#include <optional>
#include <QDialog>

namespace db {
class Connection;
}
struct FormTemplate;
class IniAccess;
class IReportPrinters;
class Prompter;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

// What the chooser reaches of the program.
struct FormPrintServices
{
    std::function<db::Connection&()> shop;
    // The back office through Lumora.UDL; null when the program has none.
    std::function<db::Connection*()> backOffice;
    IniAccess& ini;
    Prompter& prompter;
    IReportPrinters& printers;
    // Shows the pages in the preview and returns when it closes.
    std::function<void(const ReportDocument&)> preview;
    // A line of text the user types; nothing when cancelled.
    std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& text)>
        askText;
    QString programFolder;
};

// The chooser of form templates: the templates of one folder, printed with or without preview and into
// a PDF file, made, edited and deleted.
class TfrmFormularUtskriftDlg final : public QDialog
{
    Q_OBJECT

public:
    TfrmFormularUtskriftDlg(FormPrintServices services, QWidget* parent = nullptr);
    ~TfrmFormularUtskriftDlg() override;

    // Label mode: preselects "Labels"/"RecentLabel" and shows modally; printing straight to the printer
    // keeps the printer's own paper size when "Labels"/"UseDefaultPaperSize" asks for it.
    void ExecuteLabels();
    // Quote mode: the templates of "Quote", "Quote"/"RecentQuote" preselected, shown modally.
    void ExecuteQuote();
    // A named template of a folder under the program: false when the folder has none of that name; shown
    // modally or, without the dialog, printed at once.
    bool ExecuteNamed(const QString& AFormName, const QString& AFormFolder, const QString& APrinterName,
                      bool AShowDialog);

    int FormCount();
    // A folder under the program folder.
    void SetFormFolder(const QString& subFolder);
    void SetPrinterName(const QString& printerName);
    bool PrintWithoutPreview() const;
    void SetPrintWithoutPreview(bool value);
    QString PdfFileName;
    // The caller's selection, which the template's data set on the selection runs.
    QString Utvalg;
    QString ChosenFile() const { return chosenFile_; }
    // Renders the chosen template over the sources; raises with the user's message.
    ReportDocument Render() const;
    // Renders a template as the editor holds it, over the same sources.
    ReportDocument Render(const FormTemplate& form) const;

    QListWidget* lbLabels;
    QComboBox* cbPrinter;
    QCheckBox* cbPreview;
    QPushButton* OKBtn;
    QPushButton* btnRediger;
    QPushButton* btnNytt;
    QPushButton* btnSlett;
    QPushButton* CancelBtn;

private:
    void buildList();
    void preselect(const QString& section, const QString& key);
    void lbLabelsClick();
    void followChoice();
    void OKBtnClick();
    void btnNyttClick();
    void btnRedigerClick();
    void btnSlettClick();
    void printChosen();
    // The editor on the file, previewing over the chooser's sources; true when it saved.
    bool design(const QString& fileName);

    FormPrintServices services_;
    QString formFolder_;
    QString chosenFile_;
    bool listBuilt_ = false;
    bool useDefaultPaperSize_ = false;
};
