// SPDX-FileCopyrightText: 2026 The Brickwall developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <utility>
#include <vector>

#include "field/imagehelper.h"

namespace {

// A picture with detail, so that the JPEG quality shows in the file size.
QImage Picture()
{
    // Each channel mixes x and y in a different way and stays within 0 to 255 by the modulo; RGB32
    // is the format the lossless round trips are converted back to.
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
    return image;
}

class ImageHelperTest : public ::testing::Test {
protected:
    // Every Error signal is recorded in order, so tests can check both the texts and statuses of
    // failures and that a success reported nothing.
    ImageHelperTest()
    {
        QObject::connect(&helper, &ImageHelper::Error,
            [this](const QString& text, qint32 status) { errors.emplace_back(text, status); });
    }
    QString File(const QString& name) const { return dir.filePath(name); }
    // Returns the first n bytes, or an empty array when the file cannot be opened, so a missing
    // file never matches a format's first bytes.
    QByteArray Head(const QString& name, int n) const
    {
        QFile file(File(name));
        return file.open(QIODevice::ReadOnly) ? file.read(n) : QByteArray();
    }

    // Each test gets a fresh temporary directory, which QTemporaryDir removes when the fixture is
    // destroyed.
    QTemporaryDir dir;
    ImageHelper helper;
    std::vector<std::pair<QString, qint32>> errors;
};

} // namespace

TEST(ImageHelperStatus, TextsOfTheStatusTable)
{
    // Known codes map to their texts; 0, 21 and negative codes all fall back to the unknown-error
    // text.
    const std::pair<qint32, const char*> cases[] = {
        {1, "Generic Error"}, {7, "Win32 Error"}, {10, "File Not Found"}, {13, "Unknown Image Format"},
        {14, "FontFamily Not Found"}, {17, "Unsupported Gdiplus Version"}, {20, "Property Not Supported"},
        {0, "Unknown GDI+ Error"}, {21, "Unknown GDI+ Error"}, {-1, "Unknown GDI+ Error"},
    };
    for (const auto& [status, text] : cases)
        EXPECT_EQ(ImageHelper::GdiErrorString(status), text) << status;
}

TEST_F(ImageHelperTest, EncodersAreTheWriterFormatsLookedUpWithoutCase)
{
    ASSERT_FALSE(helper.Encoders().isEmpty());
    // The lookup takes a "*.ext" pattern; "png" without the "*." prefix, or an empty extension,
    // gives -1.
    const int png = helper.EncoderIndex("*.png");
    ASSERT_GE(png, 0);
    EXPECT_EQ(helper.Encoders()[png], "png");
    EXPECT_EQ(helper.EncoderIndex("*.PNG"), png);
    EXPECT_EQ(helper.EncoderIndex("*.Png"), png);
    EXPECT_GE(helper.EncoderIndex("*.jPeG"), 0);
    EXPECT_EQ(helper.EncoderIndex("*.xyz"), -1);
    EXPECT_EQ(helper.EncoderIndex("png"), -1);
    EXPECT_EQ(helper.EncoderIndex("*."), -1);
}

TEST_F(ImageHelperTest, SavedFileHasTheFormatOfItsExtensionAndLoadsBack)
{
    const QImage picture = Picture();
    // Each name is paired with the first bytes its format must start with; the format follows the
    // last extension in any letter case, so d.v1.jpeg is written as JPEG.
    const std::pair<const char*, QByteArray> cases[] = {
        {"a.PNG", "\x89PNG"}, {"b.bmp", "BM"}, {"c.Jpg", "\xFF\xD8\xFF"}, {"d.v1.jpeg", "\xFF\xD8\xFF"},
    };
    for (const auto& [name, magic] : cases) {
        // PNG and BMP are expected to ignore the quality of 90, which only the JPEG cases use.
        ASSERT_TRUE(helper.PictureBoxToFile(picture, File(name), 90)) << name;
        EXPECT_EQ(Head(name, int(magic.size())), magic) << name;
        const QImage loaded = helper.FilenameToIPicture(File(name));
        ASSERT_FALSE(loaded.isNull()) << name;
        EXPECT_EQ(loaded.size(), picture.size());
    }
    // The lossless formats keep every pixel.
    EXPECT_EQ(helper.FilenameToIPicture(File("a.PNG")).convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_EQ(helper.FilenameToIPicture(File("b.bmp")).convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ImageHelperTest, JpegQualityDecidesTheCompression)
{
    ASSERT_TRUE(helper.PictureBoxToFile(Picture(), File("low.jpg"), 5));
    ASSERT_TRUE(helper.PictureBoxToFile(Picture(), File("high.jpg"), 95));
    ASSERT_TRUE(helper.PictureBoxToFile(Picture(), File("omitted.jpg")));
    const auto size = [this](const char* name) { return QFile(File(name)).size(); };
    // For this detailed picture, quality 95 must take more than twice the bytes of quality 5.
    EXPECT_LT(size("low.jpg") * 2, size("high.jpg"));
    EXPECT_LE(size("omitted.jpg"), size("low.jpg")); // an omitted quality is 0

    // Outside 0 to 100 the picture is not saved; other formats ignore the quality.
    EXPECT_FALSE(helper.PictureBoxToFile(Picture(), File("bad.jpg"), 101));
    EXPECT_FALSE(helper.PictureBoxToFile(Picture(), File("bad.jpeg"), -1));
    EXPECT_FALSE(QFile::exists(File("bad.jpg")));
    // 500 is accepted here because PNG ignores the quality.
    EXPECT_TRUE(helper.PictureBoxToFile(Picture(), File("fine.png"), 500));
    // Only the two JPEG refusals raise Error, each with the InvalidParameter status.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], std::make_pair(QString("Invalid Parameter"), qint32(ImageHelper::InvalidParameter)));
}

TEST_F(ImageHelperTest, NameWithoutAKnownExtensionIsRefusedQuietly)
{
    // A folder named like a PNG file ensures that a path inside it is not taken as a PNG by its
    // folder's name.
    QDir(dir.path()).mkdir("dir.png");
    // In the last name the text after the last dot is no known extension, though ".png" appears
    // before the backslash.
    for (const QString& name : {File("noextension"), File("dir.png/picture"), File("picture.xyz"), File("picture."),
             File("a.png\\picture")}) {
        EXPECT_FALSE(helper.PictureBoxToFile(Picture(), name)) << name.toStdString();
        EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
    }
    // Refusals for a name without a known extension emit no Error at all, unlike the failures in
    // the next test.
    EXPECT_TRUE(errors.empty());
}

TEST_F(ImageHelperTest, FailuresRaiseErrorWithTheirStatus)
{
    QFile text(File("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is no picture at all");
    text.close();

    // Each of the four failures below must emit exactly one Error, in order: a missing file,
    // content that is no picture, a null image and a folder that does not exist.
    EXPECT_TRUE(helper.FilenameToIPicture(File("missing.png")).isNull());
    EXPECT_TRUE(helper.FilenameToIPicture(File("notes.png")).isNull());
    EXPECT_FALSE(helper.PictureBoxToFile(QImage(), File("empty.png")));
    EXPECT_FALSE(helper.PictureBoxToFile(Picture(), File("no/such/folder/x.png")));

    const std::vector<std::pair<QString, qint32>> expected = {
        {"File Not Found", ImageHelper::FileNotFound},
        {"Unknown Image Format", ImageHelper::UnknownImageFormat},
        {"Invalid Parameter", ImageHelper::InvalidParameter},
        {"Win32 Error", ImageHelper::Win32Error},
    };
    EXPECT_EQ(errors, expected);
    // A refused null image must leave no file behind.
    EXPECT_FALSE(QFile::exists(File("empty.png")));
}

TEST_F(ImageHelperTest, SaveFailingHalfWayKeepsTheOldFile)
{
    ASSERT_TRUE(helper.PictureBoxToFile(Picture(), File("keep.jpg"), 50));
    // 1 << 20 bytes is far more than this small JPEG holds, so the whole file is read for the
    // later comparison.
    const QByteArray before = Head("keep.jpg", 1 << 20);

    // Wider than JPEG allows: the encoder gives up after the file was opened.
    QImage wide(70000, 2, QImage::Format_RGB32);
    wide.fill(Qt::white);
    // The failure is reported as GenericError, and the earlier keep.jpg must stay byte for byte as
    // it was.
    EXPECT_FALSE(helper.PictureBoxToFile(wide, File("keep.jpg"), 50));
    EXPECT_EQ(errors, (std::vector<std::pair<QString, qint32>>{{"Generic Error", ImageHelper::GenericError}}));
    EXPECT_EQ(Head("keep.jpg", 1 << 20), before);
    // The listing must hold keep.jpg alone, so no second file from the failed save may stay in the
    // folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.jpg"}); // nothing left aside
}
