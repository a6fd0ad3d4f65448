#include "uUtils.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <stdexcept>

QString AppDir;
QString HtmlDir;
const QString CRLF = QStringLiteral("\r\n");

QString NativePath(const QString &Path)
{
    QString p = Path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString LoadStr(int) { return {}; }
void WriteSetting(const QString &, const QString &, const QString &) {}
QString ReadSetting(const QString &, const QString &) { return QStringLiteral("ERROR"); }
void PlaySoundRes(const QString &) {}
QPixmap ResourcePixmap(const QString &) { return {}; }
void DrawResourceBitmap(QPainter &, const QString &, int, int) {}
QString ColorToHTMLHex(qint32) { return {}; }
QString GetTempDir() { return {}; }
QString GetPreviewFileName() { return {}; }
void LoadTextFile(const QString &, QString &) {}
QString MidStr(const QString &S, int, int) { return S; }
QString LeftStr(const QString &S, int) { return S; }
QString RightStr(const QString &S, int) { return S; }
QString DropRight(const QString &S, int) { return S; }
QString BeforeStr(const QString &S, const QString &) { return S; }
int LastPos(int, const QString &, const QString &) { return 0; }
QString ReplaceAll(const QString &S, const QString &, const QString &) { return S; }
QString ReplaceAllNoCase(const QString &S, const QString &, const QString &) { return S; }
QString ReplaceBetween(const QString &S, const QString &, const QString &, const QString &)
{
    return S;
}
QString StripQuotes(const QString &S) { return S; }
QString GetAttributeValue(const QString &, const QString &) { return {}; }

QString JoinPath(const QString &Folder, const QString &Name)
{
    QString n = Name.startsWith(QLatin1Char('\\')) ? Name.mid(1) : Name;
    return Folder.endsWith(QLatin1Char('\\')) ? Folder + n : Folder + QLatin1Char('\\') + n;
}
QString JoinURL(const QString &Base, const QString &Name) { return Base + Name; }
QString StripExtension(const QString &S) { return S; }
QString MakeRelativePath(const QString &, const QString &ToFile) { return ToFile; }
QString ResolveRelativePath(const QString &, const QString &Ref) { return Ref; }
