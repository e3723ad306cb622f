#pragma once

#include "frame/config/VersionResource.h"
#include "frame/Exception.h"

#include <QStringList>

class EVerInfoError : public Exception
{
public:
    using Exception::Exception;
};

class ENoVerInfoError : public EVerInfoError
{
public:
    using EVerInfoError::EVerInfoError;
};

class eNoFixeVerInfo : public EVerInfoError
{
public:
    using EVerInfoError::EVerInfoError;
};

enum TVerInfoType
{
    viCompanyName,
    viFileDescription,
    viFileVersion,
    viInternalName,
    viLegalCopyright,
    viLegalTrademarks,
    viOriginalFilename,
    viProductName,
    viProductVersion,
    viComments
};

// The version information of a program file.
class TVerInfoRes
{
public:
    // Raises ENoVerInfoError, EVerInfoError or eNoFixeVerInfo when the file's version block is missing,
    // unreadable, without language or without fixed information.
    explicit TVerInfoRes(const QString& fileName,
                         const VersionResourceSource& source = ProgramVersionResource::instance());

    // The empty text when the key is missing.
    QString GetPreDefKeyString(TVerInfoType key) const;
    QString GetUserDefKeyString(const QString& key) const;

    QString FileVersion() const;
    QString ProductVersion() const;
    QStringList FileFlags() const { return FFileFlags; }
    QString FileOS() const;

private:
    struct Translation
    {
        quint16 language = 0;
        quint16 codePage = 0;
    };

    QString FFileName;
    quint32 Size = 0;
    QByteArray RezBuffer;
    Translation TransTable;
    QByteArray FixedFileInfoBuf;
    QStringList FFileFlags;
};
