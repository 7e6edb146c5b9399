/*
 * Checks what a stored file's record derives from its name, path and type: the MIME type, the
 * kind, the display name and the public address. A table covers MIME types and kinds, and the
 * other tests call the functions directly. The last one reads a listing from JSON, writes it back
 * and checks which absent members fail the read.
 */
#include "quelva/files/file_object.h"

#include <gtest/gtest.h>

namespace {

using namespace quelva;

// The path gets a products/ prefix that the name lacks, so the two always differ; a test that
// needs another path sets it afterwards.
FileObject file(const QString& name, const QString& type = QStringLiteral("file")) {
  FileObject f;
  f.name = name;
  f.path = QStringLiteral("products/") + name;
  f.type = type;
  return f;
}

struct KindRow {
  const char* name;
  const char* fileName;
  const char* type;
  const char* mime;  // nullptr: none
  FileType kind;
};

class FileKindTest : public ::testing::TestWithParam<KindRow> {};

// A null mime expects no MIME type at all, which is not the same as an empty one.
TEST_P(FileKindTest, MimeTypeAndKindFollowTheExtension) {
  const KindRow& row = GetParam();
  const FileObject f = file(QString::fromUtf8(row.fileName), QString::fromUtf8(row.type));
  if (row.mime)
    EXPECT_EQ(f.mimeType(), std::optional<QString>(QString::fromUtf8(row.mime)));
  else
    EXPECT_EQ(f.mimeType(), std::nullopt);
  EXPECT_EQ(f.fileType(), row.kind);
}

// The last extension counts: backup.tar.gz is judged by gz and becomes a document of type
// application/octet-stream. A name without a dot is taken as its own extension, so "png" is an
// image. The directory type wins over the name, so photo.png as a directory has no MIME type.
INSTANTIATE_TEST_SUITE_P(
    Rows, FileKindTest,
    ::testing::Values(KindRow{"UpperCaseJpg", "shoes/RED.JPG", "file", "image/jpeg", FileType::image},
                      KindRow{"TarGz", "backup.tar.gz", "file", "application/octet-stream", FileType::document},
                      KindRow{"BarePng", "png", "file", "image/png", FileType::image},
                      KindRow{"Docx", "notes.docx", "file", "application/msword", FileType::document},
                      KindRow{"Xlsx", "prices.xlsx", "file", "application/vnd.ms-excel", FileType::document},
                      KindRow{"Mp3", "voice.mp3", "file", "audio/mpeg", FileType::audio},
                      KindRow{"Mp4", "clip.mp4", "file", "video/mp4", FileType::video},
                      KindRow{"DirectoryNamedLikeAPicture", "photo.png", "directory", nullptr, FileType::directory}),
    [](const auto& info) { return std::string(info.param.name); });

// Types outside the known groups give other, as does no type at all: text/plain is other, while
// application/zip is a document.
TEST(FileObjectTest, KindFromMimeTypeIsCaseSensitive) {
  EXPECT_EQ(fileTypeFromMimeType(std::nullopt), FileType::other);
  EXPECT_EQ(fileTypeFromMimeType(QStringLiteral("Image/png")), FileType::other);
  EXPECT_EQ(fileTypeFromMimeType(QStringLiteral("text/plain")), FileType::other);
  EXPECT_EQ(fileTypeFromMimeType(QStringLiteral("application/zip")), FileType::document);
}

// One trailing slash is dropped before the last piece is taken. "products/shoes/" gives "shoes",
// but "shoes//" still ends in a slash after that and gives an empty name.
TEST(FileObjectTest, NiceNameIsTheLastPiece) {
  struct Row { const char* name; const char* nice; };
  for (const Row& row : {Row{"shoes/red.png", "red.png"}, Row{"products/shoes/", "shoes"}, Row{"shoes//", ""},
                         Row{"", ""}, Row{"/", ""}, Row{"plain", "plain"}})
    EXPECT_EQ(file(QString::fromUtf8(row.name)).niceName(), QString::fromUtf8(row.nice)) << row.name;
}

TEST(FileObjectTest, UrlJoinsThePrefixAndThePathAsTheyAre) {
  // The base address is shared by the whole process, so it is saved here and put back at the end
  // to keep this test's value from reaching others.
  const QString before = storagePublicBaseUrl();
  setStoragePublicBaseUrl(QStringLiteral("https://files.example.dz/public/"));
  FileObject f = file(QStringLiteral("a.png"));
  f.path = QStringLiteral("/sto_1/a.png");
  // The prefix ends in a slash and the path starts with one; both stay, giving two in a row.
  EXPECT_EQ(f.url(), QStringLiteral("https://files.example.dz/public//sto_1/a.png"));
  setStoragePublicBaseUrl(before);
}

TEST(FileObjectTest, ReadsDefaultsAndNestedMetadata) {
  const FileListResponse page = FileListResponse::fromJson(Json::parse(QByteArrayLiteral(R"({
    "objects": [
      {"name": "a.png", "path": "sto_1/a.png", "size": 2048.7},
      {"name": "shoes/", "path": "sto_1/shoes/", "type": "directory", "lastModified": "2026-12-01T10:00:00.000Z",
       "metadata": {"exists": true, "path": "sto_1/shoes/", "contentType": "application/x-directory", "size": 0,
                    "lastModified": "2026-12-01T10:00:00.000Z"}}],
    "paginationToken": null})")));
  ASSERT_EQ(page.objects.size(), 2);
  EXPECT_EQ(page.objects[0].type, QStringLiteral("file"));
  EXPECT_FALSE(page.objects[0].isBeingDeleted);
  // A fractional size loses its fraction: 2048.7 reads as 2048.
  EXPECT_EQ(page.objects[0].size, std::optional<qint64>(2048));
  EXPECT_TRUE(page.objects[1].metadata.has_value());
  EXPECT_EQ(FileListResponse::fromJson(page.toJson()), page);
  // The first object was read from three members, yet seven keys are written.
  EXPECT_EQ(page.objects[0].toJson().keys().size(), 7);

  // A listing without objects fails instead of reading as empty, and metadata without exists fails
  // too.
  EXPECT_THROW((void)FileListResponse::fromJson(Json::parse(QByteArrayLiteral(R"({"paginationToken": "x"})"))),
               TypeError);
  EXPECT_THROW((void)FileMetadata::fromJson(Json::parse(QByteArrayLiteral(
                   R"({"path": "p", "contentType": "image/png", "size": 1, "lastModified": "2026-12-01T10:00:00Z"})"))),
               TypeError);
}

}  // namespace
