/*
 * Checks how an exported picture reaches the disk: the mime type an extension gives, the file name
 * that results and the folder it lands in. The save tests write real files into a QTemporaryDir
 * and follow the returned path back, comparing its name, folder and bytes with what was asked for.
 */
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"

#include "quelva_ravureda/src/core/helpers/csv_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace ravureda {
namespace {

// A file that cannot be opened reads as empty, so a missing export fails the byte comparison.
QByteArray savedExportBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MimeTypeForImageExtension, ByTheExtensionAsGiven) {
  // Case is ignored but a leading dot is not stripped: "JPG" gives image/jpeg, while ".jpg" falls
  // to the image/png default.
  const struct {
    const char* extension;
    const char* type;
  } cases[] = {{"JPG", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"webp", "image/webp"}, {"gif", "image/png"},
               {".jpg", "image/png"}, {"png", "image/png"},  {"", "image/png"}};
  for (const auto& c : cases) EXPECT_EQ(mimeTypeForImageExtension(QString::fromLatin1(c.extension)), c.type) << c.extension;
}

TEST(SaveExportedImageBytes, OneDotBeforeTheExtensionAndTakenNamesNumbered) {
  QTemporaryDir dir;
  const QString first = saveExportedImageBytes("one", QStringLiteral("image/png"), QStringLiteral(".png"),
                                               QStringLiteral("name"), dir.path());
  EXPECT_EQ(first, QDir(dir.path()).filePath(QStringLiteral("name.png")));
  EXPECT_EQ(savedExportBytes(first), "one");
  // The same name again keeps the first file.
  const QString second =
      saveExportedImageBytes("two", QStringLiteral("image/png"), QStringLiteral("png"), QStringLiteral("name"), dir.path());
  EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("name (2).png"));
  EXPECT_EQ(savedExportBytes(first), "one");
  EXPECT_EQ(savedExportBytes(second), "two");
}

TEST(SaveExportedImageBytes, ANameNeverLeavesTheFolder) {
  QTemporaryDir dir;
  const QDir inside(dir.filePath(QStringLiteral("downloads")));
  ASSERT_TRUE(QDir().mkpath(inside.path()));
  // Only the last path segment counts, and a backslash splits too: "a/b/../../c" saves as c.jpg.
  // Leading dots are dropped, and ".." leaves nothing, so "image" stands in.
  const struct {
    const char* name;
    const char* saved;
  } cases[] = {{"../escape", "escape.jpg"}, {"a/b/../../c", "c.jpg"}, {"..", "image.jpg"}, {"/etc/passwd", "passwd.jpg"},
               {"..\\win", "win.jpg"},     {".hidden", "hidden.jpg"}};
  for (const auto& c : cases) {
    const QString path = saveExportedImageBytes("x", QStringLiteral("image/jpeg"), QStringLiteral("jpg"),
                                                QString::fromLatin1(c.name), inside.path());
    EXPECT_EQ(QFileInfo(path).absolutePath(), inside.absolutePath()) << c.name;
    EXPECT_EQ(QFileInfo(path).fileName(), QString::fromLatin1(c.saved)) << c.name;
  }
  // One level above downloads is where "../escape" would land if the path were followed.
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("escape.jpg"))));
  // The target folder has to exist already: the save throws instead of creating it.
  EXPECT_THROW(saveExportedImageBytes("x", QStringLiteral("image/png"), QStringLiteral("png"), QStringLiteral("n"),
                                      dir.filePath(QStringLiteral("missing"))),
               FileSaveException);
}

}  // namespace
}  // namespace ravureda
