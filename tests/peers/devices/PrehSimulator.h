#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

class PtyDevice;

// The card keyboard at the far end of a pseudo-terminal: it acknowledges each command, sends the card
// swiped when asked to read one and the key pressed when asked for a key, and keeps the texts shown.
class PrehSimulator : public QObject
{
    Q_OBJECT
public:
    explicit PrehSimulator(PtyDevice& line);

    // Sent on the read-card command; empty: no card is swiped.
    QByteArray card;
    // Sent on the read-key command; 0: no key is pressed.
    char key = '1';
    // How often the keyboard was asked to read a card.
    int cardRequests = 0;
    // What the display showed, in order.
    QStringList texts;

private:
    void arrived(const QByteArray& bytes);

    PtyDevice& line_;
    QByteArray pending_;
};
