/*
 * Runs one AI picture edit at a time and publishes how it ended. edit() queues an event, admit()
 * refuses it when the prompt is blank or an edit runs, and handle() publishes a busy state, awaits
 * the injected call, loads the answer's picture through the shared cache and publishes one final
 * state. failureWords() turns a stored reason into text on request.
 */
#include "quelva_ravureda/src/uploader/cubit/ai_image_edit_cubit.h"

#include "quelva/actions/actions.h"
#include "quelva/core/quelva.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_media.h"
#include "quelva_ravureda/src/core/ai_failure_reason.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"

#include <QDebug>
#include <QUrl>

namespace ravureda {

AiImageEditCall defaultAiImageEditCall() {
  // The lambda captures nothing: its coroutine uses by-value parameters, which live in the
  // coroutine frame, so it does not depend on the function object after suspending.
  return [](QByteArray png, QString prompt, QString storeId,
            std::optional<QString> aspectRatio) -> QCoro::Task<quelva::SimpleImageResult> {
    auto call = quelva::qv().actions().editOrGenerateSimpleImage(std::move(png), std::move(prompt), std::move(storeId),
                                                                 std::move(aspectRatio));
    const quelva::SimpleImageResult result = co_await std::move(call);
    co_return result;
  };
}

AiImageEditCubit::AiImageEditCubit(AiImageEditCall call, QObject* parent)
    : Bloc(AiImageEditState{}, EventOrder::inOrder, parent),
      call_(call ? std::move(call) : defaultAiImageEditCall()) {}

AiImageEditCubit::~AiImageEditCubit() { close(); }

void AiImageEditCubit::edit(QByteArray png, QString prompt, QString storeId, std::optional<QString> aspectRatio) {
  add(ai_image_edit_event::Edit{std::move(png), prompt.trimmed(), std::move(storeId), std::move(aspectRatio)});
}

// edit() has already trimmed the prompt, so one of spaces alone arrives empty and is refused.
bool AiImageEditCubit::admit(const AiImageEditEvent& event) {
  // One at a time: the prompt bar stays read-only until the answer.
  return !std::get<ai_image_edit_event::Edit>(event).prompt.isEmpty() && !state().busy && !isBusy();
}

std::optional<QString> AiImageEditState::failureWords() const {
  if (!failed) return std::nullopt;
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  // Without a reason, as when the answer's picture did not load, the general upload text is used.
  if (why) return failureText(*why, texts);
  return texts.app().media().browser().upload().uploadFailed();
}

QCoro::Task<void> AiImageEditCubit::handle(AiImageEditEvent event, Run run) {
  auto& edit = std::get<ai_image_edit_event::Edit>(event);
  AiImageEditState busy = state();
  busy.busy = true;
  run.setState(busy);
  // A fresh state drops the old picture and failure; just the count carries over, so 2 becomes 3.
  AiImageEditState done;
  done.finished = state().finished + 1;
  try {
    auto call = call_(std::move(edit.png), edit.prompt, edit.storeId, edit.aspectRatio);
    const quelva::SimpleImageResult result = co_await std::move(call);
    // Nothing may be published once this run has ended during the wait; the same test follows the
    // picture load.
    if (!run) co_return;
    if (!result.success || !result.imageUrl || result.imageUrl->trimmed().isEmpty()) {
      // Why the request failed; else the platform's own word, or ours when
      // it gave none.
      done.failed = true;
      done.why = aiFailureReasonOrMessage(result);
      qInfo().noquote() << QStringLiteral("Error editing image:") << result.error.value_or(result.message);
    } else {
      auto loading = NetworkImageCache::instance().load(QUrl(*result.imageUrl));
      const QImage picture = co_await std::move(loading);
      if (!run) co_return;
      if (picture.isNull()) {
        done.failed = true;
        qInfo().noquote() << QStringLiteral("Error editing image: the new picture did not load from")
                          << *result.imageUrl;
      } else {
        done.picture = picture;
      }
    }
  } catch (const LocalizedFailure&) {
    // Localized failures end as the others do, but without a log line.
    done.failed = true;
    done.why = failureReason(std::current_exception());
  } catch (...) {
    qInfo().noquote() << QStringLiteral("Error editing image:") << errorLogText(std::current_exception());
    done.failed = true;
    done.why = failureReason(std::current_exception());
  }
  // Success and failure meet here, so busy is cleared and the edit counted once.
  run.setState(done);
}

}  // namespace ravureda

#include "moc_ai_image_edit_cubit.cpp"
