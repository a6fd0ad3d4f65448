#pragma once
// Reads a picture file the user picked: every type Qt reads; PCX and PCD, which Qt has no
// reader for; and the BMP, TIFF and TGA files Qt's readers refuse (other header forms, CMYK
// or deep TIFF, TGA without the 2.0 footer or run-length coded). Each type is read only by
// the reader of that type; no outside program is run.

#include <QImage>
#include <QString>

#include "base/Result.h"

// Why a picture could not be read.
enum class TPictureFailure {
    None,        // it was read
    Unreadable,  // no picture, a type or variant no reader here knows, or a damaged file
    TooLarge,    // past the readers' allocation limit: refused before its pixels are read
};

// The picture, or the reason it could not be read and its kind (Failure()).
class [[nodiscard]] TPictureRead : public TValueResult<QImage> {
public:
    TPictureRead(QImage Picture) : TValueResult(std::move(Picture)) { }
    TPictureRead(TPictureFailure Kind, TFailure Failed)
        : TValueResult(std::move(Failed)), m_failure(Kind)
    {
        Q_ASSERT(Kind != TPictureFailure::None);
    }
    TPictureFailure Failure() const { return m_failure; }

private:
    TPictureFailure m_failure = TPictureFailure::None;
};

// The picture, upright (an orientation tag applied), or why it could not be read.
TPictureRead ReadPicture(const QString &FileName);
