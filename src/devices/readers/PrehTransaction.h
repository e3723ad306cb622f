#pragma once

#include <QThread>

class TPreh;

// One card transaction of the keyboard: the card read and the customer's confirmation of the amount.
class TPrehTransaction final : public QThread
{
    Q_OBJECT
public:
    explicit TPrehTransaction(TPreh& preh)
        : preh_(preh)
    {}

protected:
    void run() override;

private:
    TPreh& preh_;
};
