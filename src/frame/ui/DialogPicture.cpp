/*
 * Maps a message type to a short name or to a standard icon. The two switches are separate, so a
 * new kind must be added to both.
 */
#include "frame/ui/DialogPicture.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

namespace DialogPicture {

QString nameOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QStringLiteral("warning");
    case TMsgDlgType::mtError:
        return QStringLiteral("error");
    case TMsgDlgType::mtInformation:
        return QStringLiteral("information");
    case TMsgDlgType::mtConfirmation:
        return QStringLiteral("confirm");
    default:
        return QString();
    }
}

// The icon comes from the application's current style, so its look follows the platform and a
// QApplication must exist.
QPixmap of(TMsgDlgType type, int size)
{
    QStyle::StandardPixmap picture;
    switch (type) {
    case TMsgDlgType::mtWarning:
        picture = QStyle::SP_MessageBoxWarning;
        break;
    case TMsgDlgType::mtError:
        picture = QStyle::SP_MessageBoxCritical;
        break;
    case TMsgDlgType::mtInformation:
        picture = QStyle::SP_MessageBoxInformation;
        break;
    case TMsgDlgType::mtConfirmation:
        picture = QStyle::SP_MessageBoxQuestion;
        break;
    // Returns early, as picture has no value for other kinds.
    default:
        return QPixmap();
    }
    return QApplication::style()->standardIcon(picture).pixmap(size, size);
}

} // namespace DialogPicture
