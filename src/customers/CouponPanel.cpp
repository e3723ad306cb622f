/*
 * Builds a small group box with a picture button above a label, and passes button clicks on to a
 * handler set from outside, with the panel itself as sender.
 */
#include "customers/CouponPanel.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TCouponPanel::TCouponPanel(QWidget* parent)
    : QGroupBox(parent)
    , fLabel(new QLabel(this))
    , fBitBtn(new QPushButton(this))
{
    setTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    QFont buttonFont = fBitBtn->font();
    buttonFont.setPointSize(10);
    buttonFont.setBold(true);
    fBitBtn->setFont(buttonFont);
    fBitBtn->setFocusPolicy(Qt::NoFocus);
    fBitBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    fBitBtn->setStyleSheet(QStringLiteral("text-align: center;"));
    QFont labelFont(QStringLiteral("Arial"), 8);
    fLabel->setFont(labelFont);
    fLabel->setWordWrap(true);
    fLabel->setAttribute(Qt::WA_TranslucentBackground);
    layout->addWidget(fBitBtn, 1);
    layout->addWidget(fLabel);
    // The handler is looked up at the click, so it may be set or replaced after construction; with
    // none set, a click does nothing.
    connect(fBitBtn, &QPushButton::clicked, this, [this] {
        if (fOnButtonClick)
            fOnButtonClick(this);
    });
}

void TCouponPanel::SetId(const QString& id)
{
    fId = id;
    fLabel->setText(id);
}

void TCouponPanel::SetIconFileName(const QString& fileName)
{
    fIconFileName = fileName;
    // A missing file, or one Qt cannot read as a picture, gives a null pixmap, which clears the
    // icon.
    const QPixmap picture = QFile::exists(fileName) ? QPixmap(fileName) : QPixmap();
    fBitBtn->setIcon(QIcon(picture));
    fBitBtn->setIconSize(picture.size());
    if (!picture.isNull())
        fBitBtn->setMinimumHeight(picture.height());
}

QString TCouponPanel::Caption() const
{
    return fBitBtn->text();
}

void TCouponPanel::SetCaption(const QString& caption)
{
    fBitBtn->setText(caption);
}

#include "moc_CouponPanel.cpp"
