#pragma once

#include <memory>
#include <QString>

class QTcpSocket;

// Global Blue's I1 component as the till reaches it here: a line of our own to the component's host, one
// call at a time, each an XML text out and an XML text back. The host is "TaxFree"/"I1Host" (host:port).
// A failure of the line or inside the component raises.
class TI1COM
{
public:
    explicit TI1COM(QString host);
    ~TI1COM();

    QString IssueCheque(const QString& xmlString) { return call("IssueCheque", xmlString); }
    QString VoidCheque(const QString& xmlString) { return call("VoidCheque", xmlString); }
    QString ReissueCheque(const QString& xmlString) { return call("ReissueCheque", xmlString); }
    QString EligibilityDetection(const QString& xmlString) { return call("EligibilityDetection", xmlString); }
    QString ReprintLastCheque(const QString& xmlString) { return call("ReprintLastCheque", xmlString); }

private:
    QString call(const char* method, const QString& xmlString);
    void connectOnce();

    QString host_;
    std::unique_ptr<QTcpSocket> socket_;
};
