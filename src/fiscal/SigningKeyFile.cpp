/*
 * Keeps the parsed key between receipts and compares the file's stamp before each signature, so an
 * unchanged file costs one stat call.
 */
#include "fiscal/SigningKeyFile.h"

#include "fiscal/SigningKey.h"

#include <sys/stat.h>

SigningKeyFile::SigningKeyFile(QString path)
    : path_(std::move(path))
{}

QString SigningKeyFile::sign(const QString& text)
{
    return ReceiptSignature::Sign(text, key());
}

const ReceiptSignature::PrivateKey& SigningKeyFile::key()
{
    struct stat status
    {};
    if (path_.isEmpty() || ::stat(path_.toLocal8Bit().constData(), &status) != 0) {
        key_.reset();
        // Raises the missing file's text.
        SigningKey::GetPrivateKeyText(path_);
    }
    const Stamp now{qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
                    qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec)};
    if (!key_ || now != stamp_) {
        // Dropped before reading: if the read raises, the next call finds no key and tries again,
        // even when the stamp is unchanged.
        key_.reset();
        key_ = ReceiptSignature::ReadPrivateKey(SigningKey::GetPrivateKeyText(path_));
        stamp_ = now;
    }
    return key_;
}
