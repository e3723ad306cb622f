/*
 * Plays a wave resource by name; when the resource does not exist no effect is created, and Play
 * does nothing.
 */
#include "frame/sidewindows/WaveSound.h"

#include <QFile>
#include <QSoundEffect>
#include <QUrl>

WaveSound::WaveSound(const QString& resourceName)
{
    const QString resource = QStringLiteral(":/WAVE/") + resourceName;
    if (!QFile::exists(resource))
        return;
    effect_ = std::make_unique<QSoundEffect>();
    // QFile takes the path as ":/WAVE/name", a URL needs "qrc:/WAVE/name".
    effect_->setSource(QUrl(QStringLiteral("qrc") + resource));
}

WaveSound::~WaveSound() = default;

void WaveSound::Play()
{
    if (effect_)
        effect_->play();
}
