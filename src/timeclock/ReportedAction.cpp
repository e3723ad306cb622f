/*
 * Runs a step and shows a std::exception from it as an error, reading its text as UTF-8.
 */
#include "timeclock/ReportedAction.h"

#include "frame/Prompter.h"

#include <exception>
#include <QString>

void RunReported(Prompter& prompter, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        prompter.showMessage(QString::fromUtf8(error.what()), TMsgDlgType::mtError);
    }
}
