#pragma once
// The one reader of pictures that come from outside the program: a stored
// file fetched by address, a chosen or dropped file, a host's reply. Every
// such picture is shown, edited and checked before upload through here, and
// nowhere else is one decoded (a source check of the tests holds to that).
// The rule:
//  - the file's kind is read from its content, never from its name: an
//    accepted kind by the signature it begins with, going to its own reader
//    alone, any other by asking the toolkit's readers in turn;
//  - the picture stands as it was taken: its EXIF orientation is applied;
//  - a picture whose pixels would pass kPictureMaxDecodedBytes is decoded at
//    most kPictureShownMaxSide on its longer side (a JPEG scales while it is
//    decoded); a kind that must first be decoded whole is then refused, as
//    the toolkit's allocation limit would refuse it anyway;
//  - what cannot be read gives a null picture, told as pictureUnreadableText():
//    "this file is not a picture we can read", never as a failed download;
//  - an upload of a picture first passes requireUploadablePicture(): nothing
//    that is not a readable picture of an accepted kind is sent.
// Pictures the program draws itself (icons and marks from its resources, the
// theme's pictures, captures of its own windows) are not from outside and
// do not come here.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace ravureda {

// The decoded pixels a picture may take, in bytes (four a pixel).
inline constexpr qint64 kPictureMaxDecodedBytes = 128LL * 1024 * 1024;
// The longer side a picture beyond that limit is decoded at: what the
// editor works on and exports, more than any screen shows of it.
inline constexpr int kPictureShownMaxSide = 2000;

struct DecodedPicture {
  QImage image;     // null when the bytes are not a picture that can be read
  QByteArray kind;  // as the toolkit's reader names it ("jpeg", "png", ...), read from the content
  QSize fullSize;   // upright, as the file declares it, before any scaling (also when it did not decode)
};

// The kinds a picture may be uploaded as: JPEG, PNG, GIF and WebP.
[[nodiscard]] const QList<QByteArray>& acceptedPictureKinds();

// The picture in `bytes` under the rule above; with `fitSide`, decoded at
// most that long on its longer side whatever its size (never enlarged).
[[nodiscard]] DecodedPicture decodePicture(const QByteArray& bytes, int fitSide = 0);
// The same for a file on this computer (its bytes are read first).
[[nodiscard]] DecodedPicture decodePictureFile(const QString& path, int fitSide = 0);

// Whether `name` offers its file as a picture: its extension is one of an
// accepted kind's (jpg, jpeg, png, gif, webp), compared in lower case.
[[nodiscard]] bool namedAsPicture(const QString& name);

// Whether `bytes` are a picture of an accepted kind that decodes.
[[nodiscard]] bool isUploadablePicture(const QByteArray& bytes);
// Throws LocalizedFailure with pictureUnreadableText() unless
// isUploadablePicture(bytes).
void requireUploadablePicture(const QByteArray& bytes);
// The check before every upload: a file offered as a picture (sent where only
// pictures go, named as one, or whose content begins as one) must be a
// readable picture of an accepted kind; any other file (a PDF where those
// are taken) passes as it is.
void requirePictureUpload(const QString& name, const QByteArray& bytes, bool picturesOnly);

// "This file is not a picture we can read", in the interface language.
[[nodiscard]] QString pictureUnreadableText();

}  // namespace ravureda
