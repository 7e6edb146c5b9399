#include "quelva_ravureda/src/core/helpers/csv_file.h"
#include "quelva_ravureda/src/core/helpers/fetch_status.h"
#include "quelva_ravureda/src/core/helpers/null_if_empty.h"
#include "quelva_ravureda/src/core/helpers/png_bytes.h"
#include "quelva_ravureda/src/core/helpers/sku.h"
#include "quelva_ravureda/src/core/helpers/tavlo_field.h"
#include "quelva_ravureda/src/config/theme/text_color.h"
#include "tests/quelva_ravureda/core/helpers/chosen_path_dialog.h"
#include "tests/support/async_helpers.h"
#include "tests/support/unwritable_folder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

namespace ravureda {
namespace {

using ravureda::testing_helpers::ChosenPathDialog;

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with content that is not empty.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SkuTest, PrefixAndEightCapitalsOrDigits) {
  // The fixed seed repeats the same draws on each run, so the check of the characters seen cannot
  // fail by chance now and then.
  QRandomGenerator random(7);
  const QRegularExpression shape(QStringLiteral("^P-[A-Z0-9]{8}$"));
  std::set<QChar> seen;
  for (int i = 0; i < 300; ++i) {
    const QString sku = skug(random);
    ASSERT_TRUE(shape.match(sku).hasMatch()) << sku.toStdString();
    // Skips the "P-" prefix; its hyphen would make a 37th character in the set. 300 codes of 8
    // give 2400 characters, about 67 for each of the 36.
    for (QChar c : sku.mid(2)) seen.insert(c);
  }
  // Every one of the 36 characters turns up: no character is left out of the draw.
  EXPECT_EQ(seen.size(), 36u);
}

struct CsvCase {
  const char* name;
  QList<QStringList> rows;
  QString text;
};

// GoogleTest finds this by the argument's type and prints the case's name in place of the raw
// bytes of the struct.
void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.name; }

class CsvTextTest : public ::testing::TestWithParam<CsvCase> {};

// Rows are joined by CRLF with none after the last. A comma, a quote or a line break puts the
// value in quotes, and inner quotes are doubled: say "hi" becomes "say ""hi""". An empty row still
// takes a line, so a, nothing, b gives a\r\n\r\nb.
TEST_P(CsvTextTest, QuotesOnlyWhatNeedsIt) { EXPECT_EQ(csvText(GetParam().rows), GetParam().text); }

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rows, CsvTextTest,
    ::testing::Values(
        CsvCase{"Plain", {{"Alger", "400"}, {"Oran", "600"}}, "Alger,400\r\nOran,600"},
        CsvCase{"Comma", {{"Alger, centre", "400"}}, "\"Alger, centre\",400"},
        CsvCase{"Quote", {{"say \"hi\""}}, "\"say \"\"hi\"\"\""},
        CsvCase{"LineBreaks", {{"a\nb", "c\rd"}}, "\"a\nb\",\"c\rd\""},
        CsvCase{"EmptyRowIsAnEmptyLine", {{"a"}, {}, {"b"}}, "a\r\n\r\nb"},
        CsvCase{"EmptyValues", {{"", "x", ""}}, ",x,"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvFileTest, SavesUtf8AtTheChosenPath) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rates.csv"));
  ChosenPathDialog dialog(path);
  const auto saved = test_support::runTask(
      saveCsvFile(dialog, {{QStringLiteral("ولاية"), QStringLiteral("السعر")}, {QStringLiteral("Alger"), QStringLiteral("400")}}));
  EXPECT_EQ(saved, path);
  EXPECT_EQ(dialog.suggested, QStringLiteral("shipping_rates.csv"));
  EXPECT_EQ(dialog.allowed, QStringList{QStringLiteral("csv")});
  // Compares bytes, so a byte order mark, another encoding or a changed line end would fail here.
  EXPECT_EQ(readAll(path), QStringLiteral("ولاية,السعر\r\nAlger,400").toUtf8());

  // Saving again replaces the file.
  test_support::runTask(saveStringToFile(dialog, QStringLiteral("x"), QStringLiteral("other.csv")));
  // The new content is shorter than the old, so writing over the file without cutting it would
  // leave the old tail behind.
  EXPECT_EQ(readAll(path), QByteArray("x"));
}

TEST(CsvFileTest, CancellingWritesNothing) {
  QTemporaryDir dir;
  ChosenPathDialog dialog(std::nullopt);
  // A cancel is an empty result, while a failed save throws; callers can tell the two apart.
  EXPECT_EQ(test_support::runTask(saveCsvFile(dialog, {{QStringLiteral("a")}})), std::nullopt);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(CsvFileTest, UnwritablePathFails) {
  QTemporaryDir dir;
  // The folders on the way do not exist, and saving reports that instead of creating them.
  ChosenPathDialog dialog(dir.filePath(QStringLiteral("missing/folder/rates.csv")));
  EXPECT_THROW(test_support::runTask(saveCsvFile(dialog, {{QStringLiteral("a")}})), FileSaveException);
}

// Real writes that fail, each with the kind the system's answer gives.
TEST(CsvFileTest, AFailedWriteCarriesItsKind) {
  QTemporaryDir dir;
  // A folder already holds the name the second case writes to. The check after the loop makes sure
  // the failed write left it a folder.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.csv")));
  const struct {
    const char* name;
    QString path;
    FileSaveFailure kind;
  } cases[] = {
      {"unwritable folder", QDir(test_support::unwritableFolder(dir.path())).filePath(QStringLiteral("rates.csv")),
       FileSaveFailure::accessDenied},
      {"path is a folder", dir.filePath(QStringLiteral("taken.csv")), FileSaveFailure::unexpected},
      {"missing folder", dir.filePath(QStringLiteral("missing/rates.csv")), FileSaveFailure::unexpected},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      writeFileReplacing(c.path, "a,b");
      // Reached only when the write did not throw. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "written";
    } catch (const FileSaveException& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
    }
  }
  EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken.csv"))).isDir());
}

// A full disk shows only while writing; opening, a resource error is too
// many open files.
TEST(CsvFileTest, TheSystemsAnswerGivesTheKind) {
  const struct {
    QFileDevice::FileError error;
    // The errno value, with 0 for none known. Qt's error then decides: PermissionsError gives
    // accessDenied, and ResourceError outside opening gives noSpace.
    int systemError;
    // Tells apart the two meanings of ResourceError: EMFILE while opening is unexpected, ENOSPC
    // while writing is noSpace.
    bool opening;
    FileSaveFailure kind;
  } cases[] = {
      {QFileDevice::OpenError, EACCES, true, FileSaveFailure::accessDenied},
      {QFileDevice::OpenError, EROFS, true, FileSaveFailure::accessDenied},
      {QFileDevice::PermissionsError, 0, false, FileSaveFailure::accessDenied},
      {QFileDevice::ResourceError, ENOSPC, false, FileSaveFailure::noSpace},
      {QFileDevice::ResourceError, 0, false, FileSaveFailure::noSpace},
      {QFileDevice::WriteError, EDQUOT, false, FileSaveFailure::noSpace},
      {QFileDevice::ResourceError, EMFILE, true, FileSaveFailure::unexpected},
      {QFileDevice::WriteError, 0, true, FileSaveFailure::unexpected},
      {QFileDevice::RenameError, ENOENT, false, FileSaveFailure::unexpected},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fileSaveFailureOf(c.error, c.systemError, c.opening), c.kind) << c.error << " " << c.systemError;
}

TEST(TextColorTest, DarkTextOnlyOnLightBackgrounds) {
  EXPECT_EQ(textColor(QColor::fromRgba(0xFF18AC18)), QColor(Qt::white));  // luminance about 0.30
  // This yellow has a luminance of about 0.81, so the change from white to black text lies
  // somewhere between 0.30 and 0.81.
  EXPECT_EQ(textColor(QColor::fromRgba(0xFFFFEB3B)), QColor(Qt::black));
  EXPECT_EQ(textColor(Qt::white), QColor(Qt::black));
  EXPECT_EQ(textColor(Qt::black), QColor(Qt::white));
  EXPECT_EQ(textColor(QColor(0x80, 0x80, 0x80)), QColor(Qt::white));  // mid grey is about 0.22
}

TEST(NullIfEmptyTest, OnlyEmptyBecomesNone) {
  EXPECT_EQ(nullIfEmpty(QString()), std::nullopt);
  // A blank is a value: nothing is trimmed before the test for emptiness.
  EXPECT_EQ(nullIfEmpty(QStringLiteral(" ")), QStringLiteral(" "));
  EXPECT_EQ(nullIfEmpty(std::vector<int>{}), std::nullopt);
  EXPECT_EQ(nullIfEmpty(QStringList{QStringLiteral("a")}), QStringList{QStringLiteral("a")});
}

TEST(StatusTest, TextFormsAndNames) {
  EXPECT_EQ(toString(FetchStatus::loaded), QStringLiteral("FetchStatus.loaded"));
  EXPECT_EQ(toString(FutureStatus::inProgress), QStringLiteral("FutureStatus.inProgress"));
  EXPECT_EQ(fetchStatusFromName(QStringLiteral("error")), FetchStatus::error);
  // The name belongs to FetchStatus, not to this enum; a name the enum lacks gives none, not a
  // default.
  EXPECT_EQ(futureStatusFromName(QStringLiteral("loaded")), std::nullopt);
}

TEST(TavloFieldTest, CopyWithChangesOnlyTheVisibleFlag) {
  struct Row {
    QString name;
  };
  // Captured by reference, so the builder kept in the field and the one in its copy add to the
  // same count.
  int built = 0;
  const TavloField<Row> field(QStringLiteral("Name"), 5, true, FlexTableItemConfig{std::nullopt, std::nullopt, 2},
                              [&built](const Row*, QWidget*) -> QWidget* {
                                ++built;
                                return nullptr;
                              });
  const TavloField<Row> hidden = field.copyWith(false);
  EXPECT_FALSE(hidden.visible());
  EXPECT_TRUE(field.visible());
  EXPECT_EQ(hidden.title(), QStringLiteral("Name"));
  EXPECT_EQ(hidden.priority(), 5);
  EXPECT_EQ(hidden.layout().flex, 2);
  const Row row{QStringLiteral("a")};
  EXPECT_EQ(hidden.buildCell(&row, nullptr), nullptr);
  EXPECT_EQ(hidden.buildCell(nullptr, nullptr), nullptr);
  // Both calls went through the copy to the original builder, the one with a null row too.
  EXPECT_EQ(built, 2);
}

// Each picture reads back through Qt's reader as Qt's own writer would have
// written it: the same pixels, unpremultiplied the same way.
TEST(PngBytesTest, ReadsBackAsQtsOwnWriterWritesIt) {
  QImage seeThrough(7, 5, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < seeThrough.height(); ++y) {
    for (int x = 0; x < seeThrough.width(); ++x) {
      // Alpha falls from 255 at (0, 0) to 255 - 222 - 12 = 21 at (6, 4), so the picture covers
      // many degrees of transparency and stays above the lower bound of 0.
      const int alpha = 255 - 37 * x - 3 * y;
      // setPixel stores the value as given in this format, so the colour has to be premultiplied
      // first.
      seeThrough.setPixel(x, y, qPremultiply(qRgba(200 - 20 * y, 13 * x, 255, std::max(alpha, 0))));
    }
  }
  QImage opaque(13, 3, QImage::Format_RGB32);
  for (int y = 0; y < opaque.height(); ++y) {
    // The largest values are 19 * 12 = 228, 80 * 2 = 160 and 7 * 12 * 2 = 168, so no channel
    // passes 255.
    for (int x = 0; x < opaque.width(); ++x) opaque.setPixel(x, y, qRgb(19 * x, 80 * y, 7 * x * y));
  }
  QImage stroke(64, 64, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, and the stroke's smooth edges need a known ground.
  stroke.fill(Qt::transparent);
  {
    // The block ends the painter before the image is copied and read below.
    QPainter painter(&stroke);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1b, 0x1b, 0x1b), 6.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF{{16, 24.3}, {32, 40.3}, {48, 24.3}});
  }
  QImage single(1, 1, QImage::Format_ARGB32);
  single.fill(Qt::transparent);
  for (const QImage& image : {seeThrough, opaque, stroke, single}) {
    SCOPED_TRACE(::testing::Message() << image.width() << "x" << image.height());
    const QImage read = QImage::fromData(pngBytes(image), "PNG");
    ASSERT_FALSE(read.isNull());
    // Both sides are brought to one format, since the reader may choose another than the source
    // had and images of different formats do not compare equal.
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
    QByteArray written;
    QBuffer buffer(&written);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32),
              QImage::fromData(written, "PNG").convertToFormat(QImage::Format_ARGB32));
  }
  // A null image gives no bytes at all, which callers can test for.
  EXPECT_TRUE(pngBytes(QImage()).isEmpty());
}

}  // namespace
}  // namespace ravureda
