#pragma once
// What the logo studio knows, as one value: the brand colours, the shape,
// the attachments, and the generation in hand (its id, its finished
// picture or its failure). The logo's name and description stay in the
// form's fields until a generation is asked for. Beside it the pure steps
// of the screen: colour codes, the attachments a request carries, where a
// finished generation keeps its picture, the saved file's name and the
// failure texts. The generation's failure is kept as what failed and why,
// and worded when shown (logoStudioFailureText), so a language switch words it
// again.

#include "quelva/attachments/attachment.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <exception>
#include <optional>

namespace quelva {
class JsonObject;
}

namespace ravureda {

// Why the generation failed: the platform marked it failed (with its own
// words, or none), or reading it failed.
struct LogoStudioFailure {
  bool generationFailed = false;
  FailureReason reason;  // the reading's failure, or the platform's words
  friend bool operator==(const LogoStudioFailure&, const LogoStudioFailure&) = default;
};

// The failure in the interface language of the moment.
[[nodiscard]] QString logoStudioFailureText(const LogoStudioFailure& failure);

// A message for the merchant; `serial` grows with every new one, so that the
// same message twice is shown twice.
struct LogoStudioNotice {
  enum class Kind { none, success, error };
  enum class Text {
    none,
    started,          // "Logo generation started."
    startFailed,      // `reason` worded when shown, or "Failed to start generation." without one
    downloaded,       // "Download"
    failedLoadImage,  // "Failed to load image"
    applied,          // "Logo set as store logo."
    failure,          // `detail` as it is
  };
  Kind kind = Kind::none;
  Text text = Text::none;
  QString detail;
  // Why the start failed, kept to be worded when the notice is shown.
  std::optional<FailureReason> reason;
  int serial = 0;
  bool operator==(const LogoStudioNotice&) const = default;
};

struct LogoStudioState {
  // 32-bit ARGB values: alpha in the top byte, then red, green, blue.
  quint32 color1 = 0xFFFF0000u;
  quint32 color2 = 0xFF0000FFu;
  // One of logoStudioAspectRatios().
  QString aspectRatio = QStringLiteral("1:1");
  QList<quelva::Attachment> attachments;
  // Asked for and neither finished nor failed yet.
  bool generating = false;
  // The running or last generation on the platform.
  std::optional<QString> generationId;
  std::optional<QString> resultUrl;
  // The last failure of the generation, or of reading it.
  std::optional<LogoStudioFailure> error;
  // A download or a store update is under way.
  bool downloading = false;
  bool applying = false;
  LogoStudioNotice notice;

  [[nodiscard]] bool showsResult() const { return resultUrl.has_value(); }
  [[nodiscard]] bool showsProgress() const { return generationId && !resultUrl && !error; }

  bool operator==(const LogoStudioState&) const = default;
};

// "1:1", "4:3", "3:4", "16:9", "9:16", "4:5", in the menu's order.
[[nodiscard]] const QStringList& logoStudioAspectRatios();

// ---- colour codes ------------------------------------------------------------

// Without any "#" and trimmed: 6 characters read as an opaque RRGGBB, 8 as
// AARRGGBB, text that is not base 16 as 0; any other length is opaque red.
[[nodiscard]] quint32 parseHexToColor(const QString& text);
// The ARGB value in 8 capital base-16 digits, without "#" ("FFFF0000").
[[nodiscard]] QString colorToHex(quint32 color);
// What the hex dialog accepts: the text without "#", trimmed, when it has
// exactly 6 or 8 characters; none otherwise (the dialog stays open).
[[nodiscard]] std::optional<QString> acceptedHexText(const QString& text);

// ---- requests and results ----------------------------------------------------

// What a request carries: pictures with an address, stores and products, in
// their order; links, recordings and pictures still uploading stay behind.
[[nodiscard]] QList<quelva::Attachment> logoRequestAttachments(const QList<quelva::Attachment>& attachments);
// The attachments the price counts: every picture, with an address or not.
[[nodiscard]] int logoPricedImageCount(const QList<quelva::Attachment>& attachments);
// The finished picture of a generation: its "generatedImageUrl", else the
// last attempt of "generations" (its "imageUrl", else its
// "generatedImageUrl"); none when all are missing or empty.
[[nodiscard]] std::optional<QString> logoResultUrlOf(const quelva::JsonObject& generation);
// The saved file's name without extension: the trimmed logo name, without
// one trailing lower-case ".png", or "logo" when nothing is left.
[[nodiscard]] QString logoDownloadBaseName(const QString& logoName);
// A failure's text without a leading "Exception", its ":" and the blanks
// after them.
[[nodiscard]] QString cleanLogoFailureText(QString text);
// What a failed start shows: the reply's "error", else its "message" when
// the platform answered with a JSON object; else the failure's own text,
// cleaned.
[[nodiscard]] QString logoStartFailureText(std::exception_ptr error);

}  // namespace ravureda
