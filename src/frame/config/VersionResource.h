#pragma once

#include <optional>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// What a program file carries about its version: values found by path, "\VarFileInfo\Translation"
// (pairs of 16-bit language and code page), "\" (the fixed information) and
// "\StringFileInfo\<language><code page>\<key>" (texts, UTF-8).
class VersionBlock
{
public:
    void setValue(const QString& path, const QByteArray& value);
    // Paths compare without regard to case.
    std::optional<QByteArray> value(const QString& path) const;

    QByteArray toBytes() const;
    // Bytes that are no block give an empty one.
    static VersionBlock fromBytes(const QByteArray& bytes);

private:
    QList<QPair<QString, QByteArray>> values_;
};

// The fixed information: thirteen 32-bit little-endian numbers, 52 bytes.
struct FixedFileInfo
{
    static constexpr qsizetype byteSize = 52;

    quint32 signature = 0xFEEF04BD;
    quint32 structureVersion = 0x00010000;
    quint32 fileVersionMS = 0;
    quint32 fileVersionLS = 0;
    quint32 productVersionMS = 0;
    quint32 productVersionLS = 0;
    quint32 fileFlagsMask = 0;
    quint32 fileFlags = 0;
    quint32 fileOS = 0;
    quint32 fileType = 0;
    quint32 fileSubtype = 0;
    quint32 fileDateMS = 0;
    quint32 fileDateLS = 0;

    QByteArray toBytes() const;
    // Needs at least byteSize bytes.
    static FixedFileInfo fromBytes(const QByteArray& bytes);
};

// Where version blocks come from, in two steps as the system gives them: the size (0 for a file that
// carries none), then the block itself (none when it cannot be read).
class VersionResourceSource
{
public:
    virtual ~VersionResourceSource() = default;
    virtual quint32 infoSize(const QString& fileName) const = 0;
    virtual std::optional<QByteArray> readInfo(const QString& fileName) const = 0;
};

// The version the build gave this program; other files carry none.
class ProgramVersionResource final : public VersionResourceSource
{
public:
    static const ProgramVersionResource& instance();

    quint32 infoSize(const QString& fileName) const override;
    std::optional<QByteArray> readInfo(const QString& fileName) const override;

private:
    ProgramVersionResource();
    bool isThisProgram(const QString& fileName) const;

    QByteArray block_;
};
