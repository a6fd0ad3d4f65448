#include "platform/Keyring.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace Keyring {

namespace {
// A keyring that does not answer at all (a hung daemon) must not hang the program.
constexpr int TimeoutMs = 20000;

// Runs the job and waits for it; false when it did not finish in time.
bool runJob(QKeychain::Job &job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);  // never a clear-text file in place of the keyring
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    job.start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

QString jobProblem(const QKeychain::Job &job)
{
    const QString detail = job.errorString();
    return detail.isEmpty() ? QStringLiteral("the keyring refused (error %1)").arg(int(job.error()))
                            : detail;
}
}  // namespace

QString ServiceName() { return QStringLiteral("Tarvik Velmora"); }

ReadResult Read(const QString &Key)
{
    ReadResult r;
    QKeychain::ReadPasswordJob job(ServiceName());
    job.setKey(Key);
    if (!runJob(job)) {
        r.problem = QStringLiteral("the keyring did not answer");
        return r;
    }
    switch (job.error()) {
    case QKeychain::NoError:
        r.status = Status::Found;
        r.secret = job.textData();
        break;
    case QKeychain::EntryNotFound:
        r.status = Status::NotFound;
        break;
    default:
        r.problem = jobProblem(job);
        break;
    }
    return r;
}

TResult Write(const QString &Key, const QString &Secret)
{
    QKeychain::WritePasswordJob job(ServiceName());
    job.setKey(Key);
    job.setTextData(Secret);
    if (!runJob(job))
        return TResult::Failure(QStringLiteral("the keyring did not answer"));
    if (job.error() != QKeychain::NoError)
        return TResult::Failure(jobProblem(job));
    return TResult::Success();
}

TResult Remove(const QString &Key)
{
    QKeychain::DeletePasswordJob job(ServiceName());
    job.setKey(Key);
    if (!runJob(job))
        return TResult::Failure(QStringLiteral("the keyring did not answer"));
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound)
        return TResult::Failure(jobProblem(job));
    return TResult::Success();
}

}  // namespace Keyring
