#include "quelva_ravureda/src/core/picture_decoder.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace ravureda {

const QList<QByteArray>& acceptedPictureKinds() {
  static const QList<QByteArray> kinds{"jpeg", "png", "gif", "webp"};
  return kinds;
}

namespace {

// The accepted kinds by the signature their files begin with. The
// toolkit's own reading of the content asks every reader it has (loading
// each one's library the first time), which costs a process's first picture
// some milliseconds; a file of an accepted kind goes straight to its reader.
QByteArray acceptedKindBySignature(const QByteArray& bytes) {
  if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return "png";
  if (bytes.startsWith("\xff\xd8\xff")) return "jpeg";
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return "gif";
  if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") return "webp";
  return {};
}

}  // namespace

DecodedPicture decodePicture(const QByteArray& bytes, int fitSide) {
  if (bytes.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The kind comes from the content either way: its signature for the
  // accepted kinds, the toolkit's readers asked in turn for any other.
  if (const QByteArray kind = acceptedKindBySignature(bytes); !kind.isEmpty()) {
    reader.setFormat(kind);
    reader.setAutoDetectImageFormat(false);
  } else {
    reader.setDecideFormatFromContent(true);
  }
  reader.setAutoTransform(true);
  // The same limit on every version of the toolkit.
  reader.setAllocationLimit(int(kPictureMaxDecodedBytes / (1024 * 1024)));
  DecodedPicture decoded;
  decoded.kind = reader.format();
  // The header's size comes before any pixel: a small file may declare a picture of gigabytes.
  const QSize stored = reader.size();
  if (decoded.kind.isEmpty() || !stored.isValid() || stored.isEmpty()) return {};
  int side = fitSide > 0 ? fitSide : 0;
  if (qint64(stored.width()) * stored.height() * 4 > kPictureMaxDecodedBytes)
    side = side > 0 ? std::min(side, kPictureShownMaxSide) : kPictureShownMaxSide;
  if (side > 0 && std::max(stored.width(), stored.height()) > side) {
    const double scale = std::min(double(side) / stored.width(), double(side) / stored.height());
    // The scaled size is of the stored picture; the orientation turns it after.
    reader.setScaledSize(QSize(std::max(1, int(std::lround(stored.width() * scale))),
                               std::max(1, int(std::lround(stored.height() * scale)))));
  }
  const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
  decoded.fullSize = turned ? stored.transposed() : stored;
  QImage image = reader.read();
  if (image.isNull()) {
    qWarning() << "Picture decoder: could not read a" << decoded.kind << "of" << stored << ':'
               << reader.errorString();
    return {{}, {}, decoded.fullSize};
  }
  decoded.image = std::move(image);
  return decoded;
}

DecodedPicture decodePictureFile(const QString& path, int fitSide) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return decodePicture(file.readAll(), fitSide);
}

bool namedAsPicture(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0) return false;
  const QString extension = name.mid(dot + 1).toLower();
  return extension == u"jpg" || extension == u"jpeg" || extension == u"png" || extension == u"gif" ||
         extension == u"webp";
}

bool isUploadablePicture(const QByteArray& bytes) {
  const DecodedPicture decoded = decodePicture(bytes);
  return !decoded.image.isNull() && acceptedPictureKinds().contains(decoded.kind);
}

void requireUploadablePicture(const QByteArray& bytes) {
  if (!isUploadablePicture(bytes)) throw LocalizedFailure([](const Translations& tables) {
    return tables.app().failures().pictureUnreadable();
  });
}

void requirePictureUpload(const QString& name, const QByteArray& bytes, bool picturesOnly) {
  bool offered = picturesOnly || namedAsPicture(name);
  if (!offered) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    offered = !QImageReader::imageFormat(&buffer).isEmpty();
  }
  if (offered) requireUploadablePicture(bytes);
}

QString pictureUnreadableText() {
  return LocaleSettings::instance().currentTranslations().app().failures().pictureUnreadable();
}

}  // namespace ravureda
