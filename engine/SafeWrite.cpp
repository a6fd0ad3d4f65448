#include "engine/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/StringIds.h"
#include "engine/uUtils.h"

namespace {

// The temporary file's name: the target's name (cut where it would not fit), a dot and six
// random letters or digits.
constexpr qsizetype RandomPart = 6;

QString ProblemOf(int Error)
{
    switch (Error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // beyond the file size limit: to the user as good as a full disk
        return LoadStr(StrId::DiskFull);
    default:
        return qt_error_string(Error);
    }
}

QByteArray RandomLetters()
{
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray out(RandomPart, Qt::Uninitialized);
    for (char &c : out)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof(letters) - 1))];
    return out;
}

// The temporary file beside the target: closed, and removed unless it took the target's place.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    ~TempFile()
    {
        Close();
        if (!m_path.isEmpty() && !m_placed)
            ::unlink(m_path.constData());
    }

    // Creates a new file "<Stem><six random characters>"; errno on failure.
    bool Create(const QByteArray &Stem, mode_t Mode)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray path = Stem + RandomLetters();
            m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, Mode);
            if (m_fd >= 0) {
                m_path = path;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }
    int fd() const { return m_fd; }
    // Closes the file; false (errno set) when what was written did not reach the disk.
    bool Close()
    {
        if (m_fd < 0)
            return true;
        const int closed = ::close(m_fd);
        m_fd = -1;
        return closed == 0 || errno == EINTR;  // after EINTR the descriptor is gone too
    }
    bool PutInPlaceOf(const QByteArray &Target)
    {
        m_placed = ::rename(m_path.constData(), Target.constData()) == 0;
        return m_placed;
    }

private:
    int m_fd = -1;
    QByteArray m_path;
    bool m_placed = false;
};

bool WriteAll(int Fd, const QByteArray &Bytes)
{
    const char *at = Bytes.constData();
    qsizetype left = Bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(Fd, at, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += written;
        left -= written;
    }
    return true;
}

}  // namespace

qsizetype LongestFileName(const QString &Folder)
{
    const long longest =
        ::pathconf(QFile::encodeName(NativePath(Folder)).constData(), _PC_NAME_MAX);
    return longest > 0 ? qsizetype(longest) : qsizetype(NAME_MAX);
}

TResult WriteFileAtomic(const QString &Path, const QByteArray &Bytes)
{
    // A link is followed: the file it names is replaced, and the link stays a link.
    QFileInfo target(NativePath(Path));
    for (int depth = 0; depth < 128 && target.isSymLink(); ++depth)
        target.setFile(target.symLinkTarget());
    if (target.isDir())
        return TResult::Failure(qt_error_string(EISDIR));
    const QByteArray targetPath = QFile::encodeName(target.absoluteFilePath());
    struct stat existing { };
    const bool exists = ::stat(targetPath.constData(), &existing) == 0;
    if (exists && !target.isWritable())
        return TResult::Failure(qt_error_string(EACCES));

    // The temporary file goes into the target's folder, so that the rename is atomic, under a
    // name that fits there whatever the target's length.
    const QByteArray name = QFile::encodeName(target.fileName());
    qsizetype keep =
        qBound<qsizetype>(0, LongestFileName(target.absolutePath()) - RandomPart - 1, name.size());
    while (keep > 0 && keep < name.size() && (uchar(name[keep]) & 0xC0) == 0x80)
        --keep;  // not inside a character
    const QByteArray stem = QFile::encodeName(target.absolutePath()) + '/' + name.left(keep) + '.';

    // A new file gets the permissions any new file gets; a replaced one keeps its own, which
    // the temporary file takes only once it is written, so that no one else reads it before.
    TempFile temp;
    if (!temp.Create(stem, exists ? 0600 : 0666))
        return TResult::Failure(ProblemOf(errno));
    if (!WriteAll(temp.fd(), Bytes))
        return TResult::Failure(ProblemOf(errno));
    if (::fdatasync(temp.fd()) != 0 && errno != EINVAL)
        return TResult::Failure(ProblemOf(errno));
    if (exists)
        ::fchmod(temp.fd(), existing.st_mode & 0777);
    if (!temp.Close())
        return TResult::Failure(ProblemOf(errno));
    if (!temp.PutInPlaceOf(targetPath))
        return TResult::Failure(ProblemOf(errno));
    return TResult::Success();
}
