// Feeds arbitrary bytes to the document and template reader.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "engine/TavFile.h"

namespace {

// Whether two blocks hold the same fields, as far as the file stores them (a heading's line
// break is not stored).
bool sameBlock(const TWebChunk &a, const TWebChunk &b)
{
    // Comes first because the cases below follow the pointer belonging to a's kind in both blocks,
    // which is only meaningful when the kinds agree.
    if (a.Kind != b.Kind)
        return false;
    switch (a.Kind) {
    case TBlockKind::Para:
        return a.Para->Text == b.Para->Text && a.Para->Align == b.Para->Align
            && a.Para->LineBreak == b.Para->LineBreak;
    case TBlockKind::Link:
        return a.Link->PreText == b.Link->PreText && a.Link->URL == b.Link->URL
            && a.Link->LinkText == b.Link->LinkText && a.Link->PostText == b.Link->PostText
            && a.Link->Align == b.Link->Align && a.Link->LineBreak == b.Link->LineBreak;
    case TBlockKind::Image:
        return a.Image->FileName == b.Image->FileName && a.Image->Height == b.Image->Height
            && a.Image->Width == b.Image->Width && a.Image->AltText == b.Image->AltText
            && a.Image->LinkURL == b.Image->LinkURL && a.Image->Align == b.Image->Align
            && a.Image->LineBreak == b.Image->LineBreak;
    case TBlockKind::Heading:
        return a.Heading->Size == b.Heading->Size && a.Heading->Text == b.Heading->Text
            && a.Heading->Align == b.Heading->Align;
    case TBlockKind::Email:
        return a.Email->PreText == b.Email->PreText && a.Email->Address == b.Email->Address
            && a.Email->LinkText == b.Email->LinkText && a.Email->PostText == b.Email->PostText
            && a.Email->Align == b.Email->Align && a.Email->LineBreak == b.Email->LineBreak;
    case TBlockKind::Line:
        return a.Line->Width == b.Line->Width && a.Line->Thickness == b.Line->Thickness;
    // A block without a kind never counts as equal, so one in a loaded document makes the caller
    // trap.
    case TBlockKind::None:
        break;
    }
    return false;
}

}  // namespace

// Called by the fuzzer once per input. A broken expectation ends the process through
// __builtin_trap(), which the fuzzer reports as a crash together with the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Input that is not loaded is a normal result: for it the run only shows that decoding ends
    // without a crash.
    const TDocumentContent content = DecodeDocument(bytes);
    // A document that was read must write back and read again to the same page.
    if (content.status == TDocumentContent::Loaded) {
        // The new bytes are not compared with the input, since different bytes may decode to the
        // same page; only the decoded contents must agree.
        const QByteArray again = EncodeDocument(content.StyleName, content.Title, content.Chunks);
        const TDocumentContent back = DecodeDocument(again);
        // The block counts must be compared before the loop below, which uses one index for both
        // lists.
        if (back.status != TDocumentContent::Loaded || back.StyleName != content.StyleName
            || back.Title != content.Title || back.Chunks.size() != content.Chunks.size())
            __builtin_trap();
        for (size_t i = 0; i < content.Chunks.size(); ++i)
            if (!sameBlock(*content.Chunks[i], *back.Chunks[i]))
                __builtin_trap();
    }
    return 0;
}
