#pragma once

#include "reports/ReportDocument.h"

#include <functional>
#include <QImage>

// Lays bands one below the other on A4 pages: the page header at the top of each page, the page footer at
// its foot, and a band that no longer fits on the page opens the next one.
class PageComposer
{
public:
    using PageBand = std::function<ReportBand(int pageNumber)>;

    explicit PageComposer(QString title);

    void setPageHeader(PageBand header) { header_ = std::move(header); }
    void setPageFooter(PageBand footer) { footer_ = std::move(footer); }

    // A title, group header or footer, detail row or summary, in print order.
    void add(const ReportBand& band);

    ReportDocument finish();

    static constexpr qreal PageWidth = 595;
    static constexpr qreal PageHeight = 842;
    static constexpr qreal Margin = 36;
    static constexpr qreal ContentWidth = PageWidth - 2 * Margin;

    // The band's height with its growing cells' text wrapped.
    static qreal heightOf(const ReportBand& band);

private:
    void openPage();
    void closePage();
    void place(const ReportBand& band, qreal top, qreal height);
    qreal footerHeight() const;

    QString title_;
    PageBand header_;
    PageBand footer_;
    QList<ReportPage> pages_;
    ReportPage current_;
    bool open_ = false;
    int bandsOnPage_ = 0;
    qreal y_ = 0;
    qreal bottom_ = 0; // where the page's footer begins
};
