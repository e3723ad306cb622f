#pragma once

// How long a test waits for an event it needs (a peer's line, a reply, a file, a signal, a process's exit)
// before it calls it a hang. It guards against a hang only: a two-core machine busy with other work takes
// seconds where an idle one takes milliseconds, and still gets there well inside it. One minute, because a
// QTRY_ that fails goes on trying for twice its time to say how long it would have needed, and that still
// ends inside ctest's limit of five minutes with the failure's message.
inline constexpr int HangGuardMs = 60 * 1000;
