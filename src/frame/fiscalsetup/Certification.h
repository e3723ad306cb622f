#pragma once

enum class TCertificationType
{
    certNone,
    certNorway,
    certSweden,
    certFinland,
    certEstonia
};

// Which country's fiscal rules the till follows; set once at start from the settings row.
class TCertification
{
public:
    TCertificationType fCertificationType = TCertificationType::certNone;
};
