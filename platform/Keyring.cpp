#include "platform/Keyring.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <qt6keychain/keychain.h>

namespace Keyring {

namespace {
// A keyring that does not answer at all (a hung daemon) must not hang the program.
constexpr int DefaultTimeoutMs = 20000;
int TimeoutMs = DefaultTimeoutMs;

// Jobs that did not answer within their wait and are still running. The keyring takes its
// requests one after the other, so while one of them waits, every later one would wait too:
// they are refused at once instead, until the keyring has answered.
int LateJobs = 0;

const QString NoAnswer = QStringLiteral("the keyring did not answer");

// Starts the job and waits for it; false when it did not finish in time. The job lives on the
// heap and deletes itself once it has finished, so an answer that comes after the wait reaches
// a job that still exists and changes nothing here. OnFinished runs only within the wait.
bool runJob(QKeychain::Job *Job, const std::function<void(QKeychain::Job &)> &OnFinished)
{
    Job->setAutoDelete(true);
    Job->setInsecureFallback(false);  // never a clear-text file in place of the keyring
    if (LateJobs > 0) {
        Job->deleteLater();
        return false;
    }
    QEventLoop loop;
    bool finished = false;
    // The loop is the context: once the wait is over, the connection is gone with it.
    QObject::connect(Job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *Done) {
        finished = true;
        OnFinished(*Done);
        loop.quit();
    });
    QTimer::singleShot(TimeoutMs, &loop, &QEventLoop::quit);
    QPointer<QKeychain::Job> alive(Job);
    Job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished && alive) {
        ++LateJobs;
        QObject::connect(Job, &QObject::destroyed, [] { --LateJobs; });
    }
    return finished;
}

QString jobProblem(const QKeychain::Job &Job)
{
    const QString detail = Job.errorString();
    return detail.isEmpty() ? QStringLiteral("the keyring refused (error %1)").arg(int(Job.error()))
                            : detail;
}
}  // namespace

QString ServiceName() { return QStringLiteral("Tarvik Velmora"); }

void SetTimeoutForTests(int Ms) { TimeoutMs = Ms > 0 ? Ms : DefaultTimeoutMs; }

bool Waiting() { return LateJobs > 0; }

ReadResult Read(const QString &Key)
{
    ReadResult r;
    r.problem = NoAnswer;
    auto *job = new QKeychain::ReadPasswordJob(ServiceName());
    job->setKey(Key);
    runJob(job, [&r](QKeychain::Job &Done) {
        r.problem.clear();
        switch (Done.error()) {
        case QKeychain::NoError:
            r.status = Status::Found;
            r.secret = static_cast<QKeychain::ReadPasswordJob &>(Done).textData();
            break;
        case QKeychain::EntryNotFound:
            r.status = Status::NotFound;
            break;
        default:
            r.problem = jobProblem(Done);
            break;
        }
    });
    return r;
}

TResult Write(const QString &Key, const QString &Secret)
{
    TResult r = TResult::Failure(NoAnswer);
    auto *job = new QKeychain::WritePasswordJob(ServiceName());
    job->setKey(Key);
    job->setTextData(Secret);
    runJob(job, [&r](QKeychain::Job &Done) {
        r = Done.error() == QKeychain::NoError ? TResult::Success()
                                               : TResult::Failure(jobProblem(Done));
    });
    return r;
}

TResult Remove(const QString &Key)
{
    TResult r = TResult::Failure(NoAnswer);
    auto *job = new QKeychain::DeletePasswordJob(ServiceName());
    job->setKey(Key);
    runJob(job, [&r](QKeychain::Job &Done) {
        r = Done.error() == QKeychain::NoError || Done.error() == QKeychain::EntryNotFound
            ? TResult::Success()
            : TResult::Failure(jobProblem(Done));
    });
    return r;
}

}  // namespace Keyring
