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

TBlockKind BlockKindOf(qint32 Value)
{
    return Value >= KindPara && Value <= KindLine ? TBlockKind(Value) : KindNone;
}

std::unique_ptr<TWebChunk> TWebChunk::ofKind(TBlockKind Kind)
{
    auto chunk = std::make_unique<TWebChunk>();
    chunk->Kind = BlockKindOf(Kind);
    switch (chunk->Kind) {
    case KindPara:
        chunk->Para = std::make_unique<TBlockPara>();
        break;
    case KindLink:
        chunk->Link = std::make_unique<TBlockLink>();
        break;
    case KindImage:
        chunk->Image = std::make_unique<TBlockImage>();
        break;
    case KindHeading:
        chunk->Heading = std::make_unique<TBlockHeading>();
        break;
    case KindEmail:
        chunk->Email = std::make_unique<TBlockEmail>();
        break;
    case KindLine:
        chunk->Line = std::make_unique<TBlockLine>();
        break;
    case KindNone:
        break;
    }
    return chunk;
}

TBlockKind KindFromImageName(const QString &Name)
{
    static const char *const bricks[] = {"imgBrPara",    "imgBrLink",  "imgBrImage",
                                         "imgBrHeading", "imgBrEmail", "imgBrLine"};
    for (qint32 kind = 0; kind < 6; ++kind)
        if (Name == QLatin1String(bricks[kind]))
            return TBlockKind(kind);
    return KindNone;
}

std::unique_ptr<TWebChunk> NewChunk(const QString &BrickName)
{
    const TBlockKind kind = KindFromImageName(BrickName);
    if (kind == KindNone)
        return nullptr;
    auto chunk = TWebChunk::ofKind(kind);
    switch (kind) {
    case KindLink:
        chunk->Link->URL = QStringLiteral("http://");
        break;
    case KindImage:
        chunk->Image->LinkURL = QStringLiteral("http://");
        break;
    case KindHeading:
        chunk->Heading->Size = QStringLiteral("1 (Largest)");
        break;
    case KindLine:
        chunk->Line->Thickness = QStringLiteral("6 (Thickest)");
        break;
    case KindPara:
    case KindEmail:
    case KindNone:
        break;
    }
    return chunk;
}

void SelectChunk(qint32 Index)
{
    if (Index < 0 || Index >= qint32(ChunkList.size()))
        return;
    CurrentChunkIndex = Index;
    TWebChunk *chunk = ChunkList[size_t(Index)].get();
    if (!MainView)
        return;
    MainView->CurrentChunk = chunk;
    switch (chunk->Kind) {
    case KindPara:
        MainView->ShowParaBlock();
        break;
    case KindLink:
        MainView->ShowLinkBlock();
        break;
    case KindImage:
        MainView->ShowImageBlock();
        break;
    case KindHeading:
        MainView->ShowHeadingBlock();
        break;
    case KindEmail:
        MainView->ShowEmailBlock();
        break;
    case KindLine:
        MainView->ShowLineBlock();
        break;
    case KindNone:
        break;  // the panel shown before stays
    }
}

void ClearPage()
{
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
