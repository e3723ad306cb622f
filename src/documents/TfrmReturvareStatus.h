#pragma once

#include <QDialog>

// Asks whether a returned product can be sold again: 1 sellable, 0 defective, -1 cancelled.
class TfrmReturvareStatus : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmReturvareStatus(QWidget* parent = nullptr);

    int fStatus = -1;
    int Execute();

protected:
    void reject() override;

private:
    void choose(int status);
};
