/*
 * Lays out one message as a paged report: the recipient heads the page, the page number closes it,
 * and a block of sender, time, recipient and subject comes before the text. SetDataset has to run
 * before Build, which otherwise lays out a default message. Build changes nothing in the object.
 */
#include "messaging/PrintMessageQR.h"

#include "reports/PageComposer.h"

#include <QLocale>

namespace {

constexpr qreal LabelWidth = 60;

// An invalid moment gives an empty text, so its label prints with nothing beside it.
QString shown(const QDateTime& moment)
{
    return moment.isValid() ? QLocale().toString(moment, QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

} // namespace

ReportDocument TfrmPrintMessageQR::Build() const
{
    PageComposer pages(reportTitle_);
    const QString to = message_.To.trimmed();
    pages.setPageHeader([to](int) {
        ReportBand band;
        ReportCell head = ReportCell::left(0, PageComposer::ContentWidth, to, true);
        head.pointSize = 12;
        band.add(head);
        band.height = 24;
        return band;
    });
    pages.setPageFooter([](int page) {
        ReportBand band;
        ReportCell number = ReportCell::left(0, PageComposer::ContentWidth, QString::number(page));
        number.align = Qt::AlignHCenter;
        band.add(number);
        return band;
    });
    const QList<std::pair<QString, QString>> fields = {{QStringLiteral("Fra:"), message_.From.trimmed()},
                                                       {QStringLiteral("Sendt:"), shown(message_.Sent)},
                                                       {QStringLiteral("Til:"), to},
                                                       {QStringLiteral("Emne:"), message_.Title.trimmed()}};
    ReportBand labels;
    qreal y = 0;
    // Both cells of a field share one y, which moves 14 per field: 0, 14, 28, 42. It ends at 56,
    // so the band becomes 66 high.
    for (const auto& [label, value] : fields) {
        labels.add(ReportCell::left(0, LabelWidth, label, true).at(y));
        labels.add(ReportCell::left(LabelWidth, PageComposer::ContentWidth - LabelWidth, value).at(y));
        y += 14;
    }
    labels.height = y + 10;
    pages.add(labels);
    // A band per line, so a long text runs on over the next pages.
    QString body = message_.Text;
    // Otherwise the split would leave a "\r" at the end of lines with Windows line ends.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : body.split(QLatin1Char('\n'))) {
        ReportBand detail;
        ReportCell text = ReportCell::left(0, PageComposer::ContentWidth, line);
        text.grows = true;
        text.pointSize = 10;
        detail.add(text);
        pages.add(detail);
    }
    return pages.finish();
}
