#pragma once

#include <QString>
#include <QStringList>

// The addresses of the coupon service, made from the templates of the ini file. The pages that come from
// them set the sale's member and coupon, so an address must reach the configured host unaltered: each value
// goes in percent-encoded, and only https or a loopback host is taken.
namespace OculosAddress {

// Each "%s" of the template in turn takes the next value; a "%s" beyond the values takes nothing.
QString Fill(const QString& addressTemplate, const QStringList& values);

// The filled address of the ini key, trimmed; empty for an empty template. Raises for an address that is
// neither https nor on a loopback host.
QString Checked(const QString& key, const QString& addressTemplate, const QStringList& values = {});

} // namespace OculosAddress
