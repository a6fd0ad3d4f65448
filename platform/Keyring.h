#pragma once
// Secrets kept in the user's desktop keyring (the Secret Service on the session bus), under
// the program's own service name. Each call waits for the keyring in a local event loop, so
// painting and timers go on meanwhile, for at most 20 seconds: a keyring that has not answered
// by then counts as unavailable, and its late answer changes nothing. While such an answer is
// still due, every call fails at once ("the keyring did not answer"). No widgets.

#include <QString>

#include "base/Result.h"

namespace Keyring {

enum class Status {
    Found,        // the secret was read
    NotFound,     // the keyring works but holds no secret for the key
    Unavailable,  // no keyring to be reached, or it refused
};

struct ReadResult {
    Status status = Status::Unavailable;
    QString secret;   // when Found
    QString problem;  // when Unavailable: the keyring's own words
};

ReadResult Read(const QString &Key);
// Stores the secret; a failure means the keyring cannot be used (the text says why).
TResult Write(const QString &Key, const QString &Secret);
// Removes the secret; a key without a secret counts as removed.
TResult Remove(const QString &Key);

// True while a request that outlived its wait has not been answered yet.
bool Waiting();
// Shortens the wait (tests); 0 restores it.
void SetTimeoutForTests(int Ms);

// The keyring's service name for this program's secrets (tests read it).
QString ServiceName();

}  // namespace Keyring
