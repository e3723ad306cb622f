/*
 * Draws one page of a finished report at a time as an image in a scroll area, with buttons for
 * zoom, paging, scrolling and printing. The constructor builds the controls and then calls
 * generate(), which sets title, progress and status page by page and ends with the first render().
 * After that the buttons change zoom_ or pageNumber_ and call render() again; paging also calls
 * UpdatePageStatus(), which reads both the page number and the status text. Printing goes from the
 * document itself to the chosen device, so zoom has no effect on it.
 */
#include "reports/CustomPreview.h"

#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "reports/PagePainter.h"
#include "reports/ReportPrinters.h"
#include "reports/SelectPrinter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QPushButton* previewButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(48);
    return button;
}

} // namespace

TfrmCustomPreview::TfrmCustomPreview(ReportDocument document, IReportPrinters& printers, Prompter& prompter,
                                     QWidget* parent)
    : TfrmGeneric(parent)
    , document_(std::move(document))
    , printers_(printers)
    , prompter_(prompter)
{
    setObjectName(QStringLiteral("TfrmCustomPreview"));
    setWindowTitle(QStringLiteral("Forhåndsvisning"));
    auto* layout = new QVBoxLayout(this);
    auto* pnlTop = new QHBoxLayout;
    btnZoomIn = previewButton("btnZoomIn", QStringLiteral("S&tørre"), this);
    btnZoomOut = previewButton("btnZoomOut", QStringLiteral("M&indre"), this);
    btnPrevPage = previewButton("btnPrevPage", QStringLiteral("Forrige side"), this);
    btnNextPage = previewButton("btnNextPage", QStringLiteral("Neste side"), this);
    btnPrint = previewButton("btnPrint", QStringLiteral("Skriv ut..."), this);
    btnClose = previewButton("btnClose", QStringLiteral("&Lukk"), this);
    for (QPushButton* b : {btnZoomIn, btnZoomOut, btnPrevPage, btnNextPage, btnPrint, btnClose})
        pnlTop->addWidget(b);
    layout->addLayout(pnlTop);
    auto* middle = new QHBoxLayout;
    QRPreview1 = new QScrollArea(this);
    QRPreview1->setObjectName(QStringLiteral("QRPreview1"));
    QRPreview1->setAlignment(Qt::AlignHCenter);
    pageView_ = new QLabel;
    // The label is made without a parent; setWidget() hands it to the scroll area, which deletes
    // it.
    QRPreview1->setWidget(pageView_);
    middle->addWidget(QRPreview1, 1);
    auto* pnlRight = new QVBoxLayout;
    sBtnLinesUp = previewButton("sBtnLinesUp", QStringLiteral("Opp"), this);
    sBtnLinesDown = previewButton("sBtnLinesDown", QStringLiteral("Ned"), this);
    pnlRight->addWidget(sBtnLinesUp);
    pnlRight->addStretch();
    pnlRight->addWidget(sBtnLinesDown);
    middle->addLayout(pnlRight);
    layout->addLayout(middle, 1);
    StatusBar = new QStatusBar(this);
    lblStatus = new QLabel(StatusBar);
    lblStatus->setMinimumWidth(100);
    lblPage = new QLabel(StatusBar);
    lblPage->setMinimumWidth(100);
    ProgressBar = new QProgressBar(StatusBar);
    ProgressBar->setFixedWidth(50);
    ProgressBar->setTextVisible(false);
    StatusBar->addWidget(lblStatus);
    StatusBar->addWidget(lblPage);
    StatusBar->addWidget(ProgressBar);
    layout->addWidget(StatusBar);

    connect(btnZoomIn, &QPushButton::clicked, this, [this] {
        QApplication::processEvents();
        zoom_ += 10;
        render();
    });
    connect(btnZoomOut, &QPushButton::clicked, this, [this] {
        QApplication::processEvents();
        // Stops at 10, so the scale in render() stays above zero.
        if (zoom_ > 10) {
            zoom_ -= 10;
            render();
        }
    });
    connect(btnPrevPage, &QPushButton::clicked, this, [this] {
        QApplication::processEvents();
        pageNumber_ = qMax(1, pageNumber_ - 1);
        render();
        UpdatePageStatus();
    });
    connect(btnNextPage, &QPushButton::clicked, this, [this] {
        QApplication::processEvents();
        // A report without pages would give page 0 here, but UpdatePageStatus() has then disabled
        // the button, since 1 < 0 is false.
        pageNumber_ = qMin(PageCount(), pageNumber_ + 1);
        render();
        UpdatePageStatus();
    });
    connect(sBtnLinesUp, &QPushButton::clicked, this, [this] { scrollBy(-1); });
    connect(sBtnLinesDown, &QPushButton::clicked, this, [this] { scrollBy(1); });
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so a failure in choosing or opening the
        // printer becomes a message and the preview stays open.
        try {
            PrintWithPageChoice();
        } catch (const Exception& e) {
            prompter_.showMessage(e.message(), TMsgDlgType::mtError);
        }
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    FormCreate();
    setWindowState(windowState() | Qt::WindowMaximized);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    generate();
}

void TfrmCustomPreview::ShowModal()
{
    exec();
}

// The pages arrive one by one, as the preview of a report that is still being made would show them.
void TfrmCustomPreview::generate()
{
    const int count = PageCount();
    QRPreview1ProgressUpdate(0);
    for (int n = 1; n <= count; ++n) {
        // For three pages the bar gets 33, 66 and 100, and 100 is shown as an empty bar.
        QRPreview1ProgressUpdate(n * 100 / qMax(1, count));
        QRPreview1PageAvailable(n, n == count);
    }
    // Without pages the loop never updates the status, so it is done here; the text is then "Klar"
    // and both page buttons are off.
    if (count == 0)
        UpdatePageStatus();
    render();
}

void TfrmCustomPreview::QRPreview1PageAvailable(int pageNumber, bool finished)
{
    const QString title =
        document_.title().isEmpty() ? QStringLiteral("Rapport uten navn") : document_.title();
    // Each call overwrites the title, so the last page leaves the total: three pages end as "- 3
    // sider".
    setWindowTitle(pageNumber == 1 ? title + QStringLiteral(" - 1 side")
                                   : QStringLiteral("%1 - %2 sider").arg(title).arg(pageNumber));
    sStatus = finished ? QStringLiteral("Fullført") : QStringLiteral("Opptatt");
    UpdatePageStatus();
}

void TfrmCustomPreview::QRPreview1ProgressUpdate(int percent)
{
    ProgressBar->setValue(percent == 100 ? 0 : percent);
}

void TfrmCustomPreview::UpdatePageStatus()
{
    btnPrevPage->setEnabled(pageNumber_ > 1);
    btnNextPage->setEnabled(pageNumber_ < PageCount());
    lblStatus->setText(sStatus.isEmpty() ? QStringLiteral("Klar") : sStatus);
    lblPage->setText(QStringLiteral("Side %1 av %2").arg(pageNumber_).arg(PageCount()));
}

void TfrmCustomPreview::render()
{
    if (PageCount() == 0)
        return;
    // At zoom 100 the factor is 96/72, so a page 600 wide becomes 800 pixels; at 110 it becomes
    // 880.
    const qreal scale = zoom_ / 100.0 * 96.0 / 72.0;
    const QSize size(qRound(document_.pageSize().width() * scale),
                     qRound(document_.pageSize().height() * scale));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter must be gone before the image is converted, hence the inner block.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PagePainter::paint(painter, document_, pageNumber_ - 1, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    pageView_->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by itself; without this the scroll range would
    // keep the former size.
    pageView_->resize(size);
}

void TfrmCustomPreview::scrollBy(int direction)
{
    QScrollBar* bar = QRPreview1->verticalScrollBar();
    // One step is the visible height; the scroll bar itself keeps the value within its range.
    bar->setValue(bar->value() + direction * QRPreview1->viewport()->height());
}

void TfrmCustomPreview::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same way out as the close button.
    if (event->key() == Qt::Key_Escape) {
        btnClose->click();
        return;
    }
    TfrmGeneric::keyPressEvent(event);
}

void TfrmCustomPreview::PrintWithPageChoice()
{
    TfrmSelectPrinter choice(printers_, prompter_, this);
    if (!choice.Execute(PageCount()))
        return;
    // FromPage of 0 or less stands for all pages, and ToPage is then not read. With FromPage 2 and
    // ToPage 4 pages 2 to 4 are printed, counted from 1 unlike the index render() passes.
    const bool allPages = choice.FromPage <= 0;
    const int first = allPages ? 1 : choice.FromPage;
    const int last = allPages ? PageCount() : choice.ToPage;
    std::unique_ptr<QPagedPaintDevice> device = printers_.open(choice.ChosenPrinter());
    PagePainter::print(document_, *device, first, last);
}

#include "moc_CustomPreview.cpp"
