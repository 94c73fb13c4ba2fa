// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

// Loads an image file of any format Qt reads, and saves a picture to an image file whose format
// follows the file name's extension (JPEG with a quality). Failures are reported through Error
// with a status number and its readable text. Nothing in the game uses it yet; it stands ready
// for image loading and saving.
class ImageHelper : public QObject {
    Q_OBJECT
public:
    // Status numbers of the Error signal, with the texts of GdiErrorString.
    enum Status : qint32 {
        Ok = 0,
        GenericError = 1,
        InvalidParameter = 2,
        OutOfMemory = 3,
        ObjectBusy = 4,
        InsufficientBuffer = 5,
        NotImplemented = 6,
        Win32Error = 7, // a failure of the operating system, such as a file that cannot be created
        WrongState = 8,
        Aborted = 9,
        FileNotFound = 10,
        ValueOverflow = 11,
        AccessDenied = 12,
        UnknownImageFormat = 13,
        FontFamilyNotFound = 14,
        FontStyleNotFound = 15,
        NotTrueTypeFont = 16,
        UnsupportedGdiplusVersion = 17,
        GdiplusNotInitialized = 18,
        PropertyNotFound = 19,
        PropertyNotSupported = 20,
    };

    explicit ImageHelper(QObject* parent = nullptr);

    // The image in the file, or a null image (after Error) when it cannot be read.
    QImage FilenameToIPicture(const QString& sFilename);

    // Saves the picture (for a picture box: label->pixmap().toImage()) in the format that the
    // extension of sFilename names. The extension is the text after the last "." when no "/" or
    // "\" follows that dot. An extension no encoder offers gives false without an event. An
    // extension beginning with "J" or "j" saves with the quality lQuality (0 to 100). True only
    // when the file was written; the file is replaced atomically.
    bool PictureBoxToFile(const QImage& pic, const QString& sFilename, qint32 lQuality = 0);

    // "Generic Error" ... "Property Not Supported" for 1 to 20; "Unknown GDI+ Error" otherwise.
    static QString GdiErrorString(qint32 lError);

    // The encoders: the formats the image writer offers, in the order it reports them.
    QList<QByteArray> Encoders() const { return encoders_; }
    // The encoder for a file-name pattern such as "*.png", without regard to case; -1 for none.
    int EncoderIndex(const QString& pattern) const;

signals:
    void Error(const QString& sErrorDesc, qint32 lGdiError);

private:
    void Fail(qint32 status);

    QList<QByteArray> encoders_;
    QHash<QString, int> patterns_; // upper-case pattern -> encoder index
};
