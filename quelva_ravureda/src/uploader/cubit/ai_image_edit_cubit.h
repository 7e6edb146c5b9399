#pragma once
// The image editor's AI edit: the picture as it stands and the merchant's
// prompt go to the platform, and the answer's picture is read through the
// shared image cache (no platform credentials, at most 20 MB). One edit at a
// time: an edit asked for while one runs is refused. Each edit that ends
// counts once in `finished`, with either the new picture or the reason why
// there is none (the platform's own words when it gave some).

#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <variant>

namespace quelva {
struct SimpleImageResult;
}

namespace ravureda {

// The platform's image edit: the picture as PNG bytes, the trimmed prompt,
// the store and, when given, the aspect ratio ("21:9").
using AiImageEditCall = std::function<QCoro::Task<quelva::SimpleImageResult>(QByteArray png, QString prompt,
                                                                           QString storeId,
                                                                           std::optional<QString> aspectRatio)>;
// The platform client's.
[[nodiscard]] AiImageEditCall defaultAiImageEditCall();

struct AiImageEditState {
  bool busy = false;
  int finished = 0;  // edits that have ended
  QImage picture;    // the last edit's new picture; null after a failure
  bool failed = false;  // the last edit failed
  // Why, when the request told it; else the general text. Worded when shown.
  std::optional<FailureReason> why;
  // The failure of the last edit in the language of the moment; none after a success.
  [[nodiscard]] std::optional<QString> failureWords() const;
  // The picture itself is not compared: a new one always comes with a new count.
  friend bool operator==(const AiImageEditState& a, const AiImageEditState& b) {
    return a.busy == b.busy && a.finished == b.finished && a.failed == b.failed && a.why == b.why;
  }
};

namespace ai_image_edit_event {
struct Edit {
  QByteArray png;
  QString prompt;
  QString storeId;
  std::optional<QString> aspectRatio;
};
}  // namespace ai_image_edit_event
using AiImageEditEvent = std::variant<ai_image_edit_event::Edit>;

class AiImageEditCubit final : public Bloc<AiImageEditState, AiImageEditEvent> {
  Q_OBJECT

 public:
  explicit AiImageEditCubit(AiImageEditCall call = {}, QObject* parent = nullptr);
  ~AiImageEditCubit() override;

  // Nothing for a blank prompt or while an edit runs.
  void edit(QByteArray png, QString prompt, QString storeId, std::optional<QString> aspectRatio);

 protected:
  bool admit(const AiImageEditEvent& event) override;
  QCoro::Task<void> handle(AiImageEditEvent event, Run run) override;

 private:
  AiImageEditCall call_;
};

}  // namespace ravureda
