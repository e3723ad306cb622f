#pragma once

#include <functional>

#include <QString>

// What a request hands its owner on the main thread: the result, or the error text.
template <class Result> using TApiSuccessCallback = std::function<void(const Result& result)>;
using TApiErrorCallback = std::function<void(const QString& error)>;
// Where the client reports a cancelled request; always called on the main thread.
using TApiLogCallback = std::function<void(const QString& text)>;
