/*
 * Keeps the page as program-wide state and creates, selects and clears its blocks. A component
 * name is turned into a kind, ofKind allocates the matching record, and NewChunk fills in starting
 * values; the caller owns the result until it goes into ChunkList. The current block is recorded
 * twice, as CurrentChunkIndex and as a pointer in MainView, so selecting and clearing set both.
 * MainView starts as null, and without it the same calls change the model alone.
 */
#include "engine/Velmora.h"

#include "engine/StringIds.h"
#include "engine/uUtils.h"

IMainView *MainView = nullptr;

TChunkList ChunkList;
qint32 CurrentChunkIndex = -1;
QString PageTitle;
bool Modified = false;

bool LoadingBlock = false;
bool MemoUpdating = false;
bool NoFocus = false;
bool NavBusy = false;
bool OpeningFromList = false;
bool HtmlEditedByHand = false;

std::unique_ptr<TWebChunk> TWebChunk::ofKind(TBlockKind Kind)
{
    auto chunk = std::make_unique<TWebChunk>();
    chunk->Kind = Kind;
    switch (Kind) {
    case TBlockKind::Para:
        chunk->Para = std::make_unique<TBlockPara>();
        break;
    case TBlockKind::Link:
        chunk->Link = std::make_unique<TBlockLink>();
        break;
    case TBlockKind::Image:
        chunk->Image = std::make_unique<TBlockImage>();
        break;
    case TBlockKind::Heading:
        chunk->Heading = std::make_unique<TBlockHeading>();
        break;
    case TBlockKind::Email:
        chunk->Email = std::make_unique<TBlockEmail>();
        break;
    case TBlockKind::Line:
        chunk->Line = std::make_unique<TBlockLine>();
        break;
    case TBlockKind::None:
        break;
    }
    return chunk;
}

TBlockKind KindFromImageName(const QString &Name)
{
    static const struct {
        const char *Name;
        TBlockKind Kind;
    } bricks[] = {
        {"imgBrPara", TBlockKind::Para},   {"imgBrLink", TBlockKind::Link},
        {"imgBrImage", TBlockKind::Image}, {"imgBrHeading", TBlockKind::Heading},
        {"imgBrEmail", TBlockKind::Email}, {"imgBrLine", TBlockKind::Line},
    };
    // The match is exact, including case; a name missing from the table gives None, which NewChunk
    // turns into nullptr.
    for (const auto &brick : bricks)
        if (Name == QLatin1String(brick.Name))
            return brick.Kind;
    return TBlockKind::None;
}

std::unique_ptr<TWebChunk> NewChunk(const QString &BrickName)
{
    const TBlockKind kind = KindFromImageName(BrickName);
    if (kind == TBlockKind::None)
        return nullptr;
    auto chunk = TWebChunk::ofKind(kind);
    switch (kind) {
    case TBlockKind::Link:
        chunk->Link->URL = QStringLiteral("http://");
        break;
    case TBlockKind::Image:
        // writeImage puts no anchor around a picture while the address is exactly this text, so a
        // new image block starts unlinked.
        chunk->Image->LinkURL = QStringLiteral("http://");
        break;
    case TBlockKind::Heading:
        chunk->Heading->Size = QStringLiteral("1 (Largest)");
        break;
    case TBlockKind::Line:
        chunk->Line->Thickness = QStringLiteral("6 (Thickest)");
        break;
    case TBlockKind::Para:
    case TBlockKind::Email:
    case TBlockKind::None:
        break;
    }
    return chunk;
}

void SelectChunk(qint32 Index)
{
    if (Index < 0 || Index >= qint32(ChunkList.size()))
        return;
    CurrentChunkIndex = Index;
    // Blocks are held by unique_ptr, so this address survives growth and reordering of ChunkList
    // and goes stale when the block itself is erased.
    TWebChunk *chunk = ChunkList[size_t(Index)].get();
    if (!MainView)
        return;
    MainView->CurrentChunk = chunk;
    switch (chunk->Kind) {
    case TBlockKind::Para:
        MainView->ShowParaBlock();
        break;
    case TBlockKind::Link:
        MainView->ShowLinkBlock();
        break;
    case TBlockKind::Image:
        MainView->ShowImageBlock();
        break;
    case TBlockKind::Heading:
        MainView->ShowHeadingBlock();
        break;
    case TBlockKind::Email:
        MainView->ShowEmailBlock();
        break;
    case TBlockKind::Line:
        MainView->ShowLineBlock();
        break;
    case TBlockKind::None:
        break;  // the panel shown before stays
    }
}

// Modified and HtmlEditedByHand keep their values here; a caller that wants them cleared does so
// itself.
void ClearPage()
{
    // The view drops its tiles first, while the blocks they mirror still exist.
    if (MainView)
        MainView->DestroyTiles();
    ChunkList.clear();
    if (MainView) {
        MainView->ResetColumnScrollBar();
        MainView->ShowBlankPanel();
    }
    PageTitle = LoadStr(StrId::DefaultPageTitle);
    CurrentChunkIndex = -1;
    if (MainView)
        MainView->CurrentChunk = nullptr;
}
