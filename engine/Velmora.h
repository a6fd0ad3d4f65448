#pragma once
// The page as data: blocks of six kinds in page order, the current block, the title and the
// modified flag, with the guard flags kept beside them.

#include <QString>
#include <memory>
#include <vector>

#include "engine/MainView.h"

// The kind of a block, with the value stored in files. Only the document reader and writer
// turn a kind into a number or back; a switch over a kind names every kind (no default), so
// that one missing a kind warns.
enum class TBlockKind : qint32 {
    None = -1,  // no block
    Para = 0,
    Link = 1,
    Image = 2,
    Heading = 3,
    Email = 4,
    Line = 5,
};
// Every kind of block, in the order of the stored values (the palette's order).
inline constexpr TBlockKind BlockKinds[] = {TBlockKind::Para,  TBlockKind::Link,
                                            TBlockKind::Image, TBlockKind::Heading,
                                            TBlockKind::Email, TBlockKind::Line};

// The alignment of a block, with the value stored in files. A document may hold other values
// (the reader keeps the stored byte): they align nothing and are written back as read.
enum class TAlign : quint8 {
    None = 0,
    Left = 1,
    Center = 2,
    Right = 3,
};

struct TBlockPara {
    QString Text;  // lines separated by CR LF
    TAlign Align = TAlign::None;
    quint8 LineBreak = 0;
};

struct TBlockLink {
    QString PreText;
    QString URL;
    QString LinkText;
    QString PostText;
    TAlign Align = TAlign::None;
    quint8 LineBreak = 0;
};

struct TBlockImage {
    QString FileName;  // relative to the HTML folder, e.g. graphics\sun.jpg
    QString Height;
    QString Width;
    QString AltText;
    QString LinkURL;  // "http://" alone means no link
    TAlign Align = TAlign::None;
    quint8 LineBreak = 0;
};

struct TBlockHeading {
    QString Size;  // e.g. "1 (Largest)"; the first character is the level
    QString Text;
    TAlign Align = TAlign::None;
    quint8 LineBreak = 0;  // not stored in files nor written into the HTML
};

struct TBlockEmail {
    QString PreText;
    QString Address;
    QString LinkText;
    QString PostText;
    TAlign Align = TAlign::None;
    quint8 LineBreak = 0;
};

struct TBlockLine {
    QString Width;      // per cent of the page; empty = full width
    QString Thickness;  // e.g. "6 (Thickest)"; the first character is the size
};

// One block of the page. Only the kind record that Kind names is set.
struct TWebChunk {
    TBlockKind Kind = TBlockKind::None;
    QString HTML;  // last generated fragment; not stored in the document
    std::unique_ptr<TBlockPara> Para;
    std::unique_ptr<TBlockLink> Link;
    std::unique_ptr<TBlockImage> Image;
    std::unique_ptr<TBlockHeading> Heading;
    std::unique_ptr<TBlockEmail> Email;
    std::unique_ptr<TBlockLine> Line;

    // A block of Kind with that kind's empty record (no defaults).
    static std::unique_ptr<TWebChunk> ofKind(TBlockKind Kind);
};

using TChunkList = std::vector<std::unique_ptr<TWebChunk>>;

// --- State of the page -----------------------------------------------------------------------
extern TChunkList ChunkList;      // the page, top to bottom; owns its blocks
extern qint32 CurrentChunkIndex;  // -1 when no block is current
extern QString PageTitle;
extern bool Modified;

// Guard flags.
extern bool LoadingBlock;      // a page is being loaded or rebuilt
extern bool MemoUpdating;      // the program itself writes the HTML memo
extern bool NoFocus;           // panel fillers leave the keyboard focus alone
extern bool NavBusy;           // a screen switch is running
extern bool OpeningFromList;   // a page is opened on behalf of a running switch
extern bool HtmlEditedByHand;  // the HTML memo holds accepted hand edits

// --- Operations ------------------------------------------------------------------------------
TBlockKind KindFromImageName(const QString &Name);
// A new block for the brick of that component name, with its kind's defaults; nullptr for a
// name that is not a brick.
std::unique_ptr<TWebChunk> NewChunk(const QString &BrickName);
// Makes block Index current and fills its panel; an index outside ChunkList changes nothing.
void SelectChunk(qint32 Index);
void ClearPage();
