#pragma once

#include "support/HangGuard.h"

#include <functional>

#include <QString>

class QWidget;
class QAbstractButton;

// Drives modal windows from a test: the action runs inside the window's own event loop once it
// shows. A window the action leaves open is closed afterwards, so a failed step never hangs the run.
namespace ModalDriver {

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs = HangGuardMs);

// Presses the named button of a window (a real click, so enabled state and handlers count).
void click(QWidget* window, const char* objectName);
// The first visible button with that caption.
QAbstractButton* buttonWithText(QWidget* window, const QString& text);

} // namespace ModalDriver
