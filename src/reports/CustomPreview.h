/*
 * Declares a dialog that holds its own report document and shows it page by page. The controls are
 * public and the read-only accessors give page, zoom and status, so calling code can drive the
 * buttons and read the result. Printers and prompter are held by reference and must outlive the
 * dialog.
 */
#pragma once

#include "frame/ui/Generic.h"
#include "reports/ReportDocument.h"

class IReportPrinters;
class Prompter;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStatusBar;

// The preview of a report: zoom, paging, scrolling and printing with a choice of pages and printer.
class TfrmCustomPreview final : public TfrmGeneric
{
    Q_OBJECT

public:
    TfrmCustomPreview(ReportDocument document, IReportPrinters& printers, Prompter& prompter,
                      QWidget* parent = nullptr);

    // Modal, at the zoom of 100 %.
    void ShowModal();

    int PageNumber() const { return pageNumber_; }
    int Zoom() const { return zoom_; }
    int PageCount() const { return document_.pageCount(); }
    // Stays empty for a report without pages, although the label then reads "Klar".
    QString StatusText() const { return sStatus; }

    QScrollArea* QRPreview1;
    QPushButton* btnZoomIn;
    QPushButton* btnZoomOut;
    QPushButton* btnPrevPage;
    QPushButton* btnNextPage;
    QPushButton* btnPrint;
    QPushButton* btnClose;
    QPushButton* sBtnLinesUp;
    QPushButton* sBtnLinesDown;
    QStatusBar* StatusBar;
    QLabel* lblStatus;
    QLabel* lblPage;
    QProgressBar* ProgressBar;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void generate();
    void QRPreview1PageAvailable(int pageNumber, bool finished);
    void QRPreview1ProgressUpdate(int percent);
    void UpdatePageStatus();
    void render();
    void scrollBy(int direction);
    void PrintWithPageChoice();

    ReportDocument document_;
    IReportPrinters& printers_;
    Prompter& prompter_;
    QLabel* pageView_;
    QString sStatus;
    // Counts from 1; the painter's index is one lower.
    int pageNumber_ = 1;
    // Percent, changed in steps of 10 and not taken below 10.
    int zoom_ = 100;
};
