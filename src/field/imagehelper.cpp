// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "field/imagehelper.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <array>

namespace {

// The extension of a file name: the text after the last dot, provided no path separator
// follows that dot; otherwise empty.
QString Extension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    // A dot inside a folder name is not an extension: "C:\dir.v2\pic" gives no extension.
    const qsizetype separator = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    if (separator > dot)
        return {};
    return fileName.mid(dot + 1);
}

qint32 StatusOfFile(const QFileDevice& file)
{
    // Every file failure other than a permissions error is reported as Win32Error.
    return file.error() == QFileDevice::PermissionsError ? ImageHelper::AccessDenied : ImageHelper::Win32Error;
}

} // namespace

ImageHelper::ImageHelper(QObject* parent)
    : QObject(parent)
    , encoders_(QImageWriter::supportedImageFormats())
{
    // From the last encoder to the first, so that the first one offering a pattern keeps it.
    for (qsizetype i = encoders_.size() - 1; i >= 0; --i)
        patterns_.insert(QStringLiteral("*.") + QString::fromLatin1(encoders_[i]).toUpper(), int(i));
}

int ImageHelper::EncoderIndex(const QString& pattern) const
{
    return patterns_.value(pattern.toUpper(), -1);
}

QString ImageHelper::GdiErrorString(qint32 lError)
{
    static const std::array<const char*, 20> texts{
        "Generic Error",
        "Invalid Parameter",
        "Out Of Memory",
        "Object Busy",
        "Insufficient Buffer",
        "Not Implemented",
        "Win32 Error",
        "Wrong State",
        "Aborted",
        "File Not Found",
        "Value Overflow",
        "Access Denied",
        "Unknown Image Format",
        "FontFamily Not Found",
        "FontStyle Not Found",
        "Not TrueType Font",
        "Unsupported Gdiplus Version",
        "Gdiplus Not Initialized",
        "Property Not Found",
        "Property Not Supported",
    };
    // Status n reads texts[n - 1]. The Ok value 0, negative numbers and anything above 20 fall
    // outside the table.
    if (lError >= 1 && lError <= qint32(texts.size()))
        return QString::fromLatin1(texts[size_t(lError - 1)]);
    return QStringLiteral("Unknown GDI+ Error");
}

void ImageHelper::Fail(qint32 status)
{
    emit Error(GdiErrorString(status), status);
}

QImage ImageHelper::FilenameToIPicture(const QString& sFilename)
{
    QImageReader reader(sFilename);
    QImage image = reader.read();
    if (!image.isNull())
        return image;
    // Each reader error becomes one status. Any error not listed in the switch stays GenericError.
    qint32 status = GenericError;
    switch (reader.error()) {
    case QImageReader::FileNotFoundError:
        status = FileNotFound;
        break;
    case QImageReader::DeviceError: {
        const QFileInfo info(sFilename);
        // A file that exists but cannot be read counts as AccessDenied; any other device failure
        // counts as Win32Error.
        status = info.exists() && !info.isReadable() ? AccessDenied : Win32Error;
        break;
    }
    case QImageReader::UnsupportedFormatError:
        status = UnknownImageFormat;
        break;
    case QImageReader::InvalidDataError:
    case QImageReader::UnknownError:
        status = GenericError;
        break;
    }
    Fail(status);
    return {};
}

bool ImageHelper::PictureBoxToFile(const QImage& pic, const QString& sFilename, qint32 lQuality)
{
    const QString extension = Extension(sFilename);
    const int encoder = EncoderIndex(QStringLiteral("*.") + extension);
    // An empty or unoffered extension returns false before any Error is emitted, as the header
    // promises.
    if (extension.isEmpty() || encoder < 0)
        return false;

    // Both "jpg" and "jpeg" count, and so does any other extension beginning with J. Only these
    // check and pass the quality.
    const bool jpegLike = extension.startsWith(u'J', Qt::CaseInsensitive);
    if (pic.isNull() || (jpegLike && (lQuality < 0 || lQuality > 100))) {
        Fail(InvalidParameter);
        return false;
    }

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves any earlier file untouched.
    QSaveFile file(sFilename);
    if (!file.open(QIODevice::WriteOnly)) {
        Fail(StatusOfFile(file));
        return false;
    }
    // The encoder is chosen by the extension rather than by the file's contents.
    QImageWriter writer(&file, encoders_[encoder]);
    if (jpegLike)
        writer.setQuality(lQuality);
    if (!writer.write(pic)) {
        qint32 status = GenericError;
        switch (writer.error()) {
        case QImageWriter::DeviceError:
            status = StatusOfFile(file);
            break;
        case QImageWriter::UnsupportedFormatError:
            status = UnknownImageFormat;
            break;
        case QImageWriter::InvalidImageError:
            status = InvalidParameter;
            break;
        case QImageWriter::UnknownError:
            status = GenericError;
            break;
        }
        // The temporary file is discarded before reporting, and nothing is committed.
        file.cancelWriting();
        Fail(status);
        return false;
    }
    // Commit can still fail, for example when the rename is refused. That failure goes through the
    // same status mapping as the open failure.
    if (!file.commit()) {
        Fail(StatusOfFile(file));
        return false;
    }
    return true;
}
