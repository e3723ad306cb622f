#pragma once

#include <functional>

class Prompter;
class QDialog;
class QHBoxLayout;
class QPushButton;

// "Fullfør" and "Avbryt" of the replenishment dialogs: "Fullfør" runs its step and closes with OK when the
// step went through; a failure is told and the dialog stays open to try again.
struct CompletionButtons
{
    CompletionButtons(QDialog& dialog, Prompter& prompter, std::function<bool()> complete);

    QHBoxLayout* row;
    QPushButton* btnComplete;
    QPushButton* btnCancel;
};
