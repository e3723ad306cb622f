/*
 * Shows web pages in a window placed from the ini section "AdvertDisplay", with a frameless
 * overlay of four text labels that stays on top of it. Text reaches the labels through screen_:
 * ShowOnCustomerScreen registers a callback there that forwards to the overlay's Write, so no
 * overlay receives lines before that call. DisplayAdvert asks screen_ first and loads a page only
 * when Navigate accepts the address.
 */
#include "devices/advert/FrmAdvertDisplay.h"

#include "frame/config/IniAccess.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

namespace {

const QString section = QStringLiteral("AdvertDisplay");

} // namespace

TfrmCustomerDisplay::TfrmCustomerDisplay(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmCustomerDisplay"));
    lblLine1 = new QLabel(this);
    lblLine2 = new QLabel(this);
    lblLine1Right = new QLabel(this);
    lblLine2Right = new QLabel(this);
    lblLine1->setObjectName(QStringLiteral("lblLine1"));
    lblLine2->setObjectName(QStringLiteral("lblLine2"));
    lblLine1Right->setObjectName(QStringLiteral("lblLine1Right"));
    lblLine2Right->setObjectName(QStringLiteral("lblLine2Right"));
    lblLine1Right->setAlignment(Qt::AlignRight);
    lblLine2Right->setAlignment(Qt::AlignRight);
    auto* layout = new QGridLayout(this);
    layout->addWidget(lblLine1, 0, 0);
    layout->addWidget(lblLine1Right, 0, 1);
    layout->addWidget(lblLine2, 1, 0);
    layout->addWidget(lblLine2Right, 1, 1);
}

void TfrmCustomerDisplay::SetFontName(const QString& name)
{
    for (QLabel* label : labels()) {
        // Changing a copy of the label's own font keeps its other attributes, so SetFontName and
        // SetFontSize can be called in either order.
        QFont font = label->font();
        font.setFamily(name);
        label->setFont(font);
    }
}

void TfrmCustomerDisplay::SetFontSize(int size)
{
    for (QLabel* label : labels()) {
        QFont font = label->font();
        font.setPointSize(size);
        label->setFont(font);
    }
}

void TfrmCustomerDisplay::Write(AdvertScreen::Label label, const QString& text)
{
    // The enum's numeric value is the index into labels(), so its order must match that list: 0 is
    // lblLine1, 1 is lblLine2, 2 is lblLine1Right and 3 is lblLine2Right.
    labels().at(int(label))->setText(text);
}

TfrmAdvertDisplay::TfrmAdvertDisplay(const IniAccess& ini, const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , ini_(ini)
    , screen_(ini, clock)
    , wbBrowser(new QWebEngineView(this))
{
    setObjectName(QStringLiteral("frmAdvertDisplay"));
    setWindowTitle(QStringLiteral("Kundeskjerm"));
    wbBrowser->setObjectName(QStringLiteral("wbBrowser"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(wbBrowser);
}

TfrmAdvertDisplay::~TfrmAdvertDisplay()
{
    // The callback holds a plain pointer to the overlay, and overlay_ is destroyed before screen_
    // because it is declared later. Clearing the callback first keeps screen_ from writing to a
    // deleted widget.
    screen_.SetOverlay({});
}

void TfrmAdvertDisplay::ShowOnCustomerScreen()
{
    setGeometry(ini_.ReadInteger(section, QStringLiteral("Left"), 0),
                ini_.ReadInteger(section, QStringLiteral("Top"), 0),
                ini_.ReadInteger(section, QStringLiteral("Width"), 0),
                ini_.ReadInteger(section, QStringLiteral("Height"), 0));
    show();
    overlay_ = std::make_unique<TfrmCustomerDisplay>(this);
    const int height =
        ini_.ReadInteger(section, QStringLiteral("CustomerDisplayHeight"), overlay_->sizeHint().height());
    // The overlay is a top-level window, so these are screen coordinates. Its default position is
    // this window's top left corner, which is why the window is placed first.
    overlay_->setGeometry(ini_.ReadInteger(section, QStringLiteral("CustomerDisplayLeft"), x()),
                          ini_.ReadInteger(section, QStringLiteral("CustomerDisplayTop"), y()), width(),
                          height);
    const QString transparent =
        ini_.ReadString(section, QStringLiteral("CustomerDisplayTransparentColor"), QString());
    // Text that names no colour gives an invalid QColor, and the overlay then keeps its default
    // background.
    if (QColor colour = QColor::fromString(transparent); colour.isValid()) {
        QPalette palette = overlay_->palette();
        palette.setColor(QPalette::Window, colour);
        overlay_->setPalette(palette);
        overlay_->setAutoFillBackground(true);
    }
    if (QColor colour = QColor::fromString(
            ini_.ReadString(section, QStringLiteral("CustomerDisplayFontColor"), QString()));
        colour.isValid()) {
        for (QLabel* label :
             {overlay_->lblLine1, overlay_->lblLine2, overlay_->lblLine1Right, overlay_->lblLine2Right}) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, colour);
            label->setPalette(palette);
        }
    }
    if (const QString font = ini_.ReadString(section, QStringLiteral("CustomerDisplayFontName"), QString());
        !font.isEmpty())
        overlay_->SetFontName(font);
    if (const int size = ini_.ReadInteger(section, QStringLiteral("CustomerDisplayFontSize"), 0); size > 0)
        overlay_->SetFontSize(size);
    // The floating-point divisor matters: 128 gives about 0.5, while integer division would make
    // every value from 0 to 254 fully transparent.
    overlay_->setWindowOpacity(
        ini_.ReadInteger(section, QStringLiteral("CustomerDisplayAlphaBlendValue"), 255) / 255.0);
    screen_.SetOverlay([overlay = overlay_.get()](AdvertScreen::Label label, const QString& text) {
        overlay->Write(label, text);
    });
    overlay_->show();
    // The start page goes straight to the browser without passing screen_.Navigate.
    if (const QString start = ini_.ReadString(section, QStringLiteral("StartURL"), QString());
        !start.isEmpty())
        wbBrowser->load(QUrl(start));
}

void TfrmAdvertDisplay::DisplayAdvert(const QString& SaleURL)
{
    // A refused address leaves the page now showing in place.
    if (!screen_.Navigate(SaleURL))
        return;
    // Every page is fetched afresh, never from the cache.
    QWebEngineHttpRequest request{QUrl(SaleURL)};
    request.setHeader("Cache-Control", "no-cache");
    wbBrowser->load(request);
}

#include "moc_FrmAdvertDisplay.cpp"
