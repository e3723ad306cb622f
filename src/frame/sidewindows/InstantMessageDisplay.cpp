#include "frame/sidewindows/InstantMessageDisplay.h"

#include "frame/sidewindows/NewOrderSound.h"

#include <QPushButton>
#include <QVBoxLayout>

TClickAndCollectSection::TClickAndCollectSection(INewOrderSound& sound, QWidget* parent)
    : QWidget(parent)
    , sound_(sound)
{
    setObjectName(QStringLiteral("ClickAndCollectSection"));
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("btnClickAndCollect"));
    button_->setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] {
        if (onClick_)
            onClick_();
    });
    hide();
}

void TClickAndCollectSection::SetInformationText(const QString& text)
{
    button_->setText(text);
    setVisible(!text.isEmpty());
}

QString TClickAndCollectSection::InformationText() const
{
    return button_->text();
}

void TClickAndCollectSection::PlayNewClickAndCollectSound()
{
    sound_.Play();
}

TfraInstantMessageDisplay::TfraInstantMessageDisplay(INewOrderSound& sound, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("fraInstantMessageDisplay"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    clickAndCollect_ = new TClickAndCollectSection(sound, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(clickAndCollect_);
    layout->addStretch(1);
    hide();
}

void TfraInstantMessageDisplay::SetUseBevel(bool useBevel)
{
    setFrameShape(useBevel ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TfraInstantMessageDisplay::UpdateMessages()
{
    const bool somethingToTell = !clickAndCollect_->InformationText().isEmpty();
    setVisible(somethingToTell);
    if (somethingToTell)
        raise();
    update();
}

#include "moc_InstantMessageDisplay.cpp"
