/*
 * Holds the rules of a wizard that turns a product's pictures and a prompt template into a
 * generated image, apart from any widget. Pictures become sources with ids, a selection is made
 * from them, and that selection feeds the step checks, the attachments and the cost estimate.
 * Failures travel in two stages: an exception is first classified as a PromptGenerationFailure and
 * only then worded with a Translations object. The functions keep no state between calls, and
 * those that work on lists return new ones, so the caller holds the selection and the current
 * step.
 */
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_logic.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/attachments/attachment.h"
#include "quelva/core/http_error.h"
#include "quelva/files/file_object.h"
#include "quelva/image_prompt_templates/image_prompt_template.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"

#include <QSet>
#include <QUrl>

namespace ravureda {

QString productImagePromptApplyModeText(ProductImagePromptApplyMode) {
  // The parameter is unnamed because one text serves whatever mode is passed.
  return QStringLiteral("ProductImagePromptApplyMode.append");
}

QString productImagePromptStepText(ProductImagePromptStep step) {
  switch (step) {
    case ProductImagePromptStep::templateStep:
      // The text says template while the enumerator is templateStep, since template is a reserved
      // word in C++.
      return QStringLiteral("_ProductImagePromptStep.template");
    case ProductImagePromptStep::customize:
      return QStringLiteral("_ProductImagePromptStep.customize");
    // The last step leaves the switch and shares the final return, so every path yields a value;
    // _canGoNext() and _nextLabel() are built the same way.
    case ProductImagePromptStep::apply:
      break;
  }
  return QStringLiteral("_ProductImagePromptStep.apply");
}

// The main image comes first, then each gallery picture not seen yet, compared by trimmed address.
// Main a with gallery [a, " b ", "", b] gives two sources: main for a and media_1 for b.
QList<ProductImagePromptSource> _buildInitialSources(const std::optional<QString>& mainImageUrl,
                                                     const QStringList& mediaUrls, const Translations& texts) {
  QList<ProductImagePromptSource> sources;
  QSet<QString> taken;
  // A missing main image and a blank one are treated alike: neither yields a source.
  const QString main = mainImageUrl.value_or(QString()).trimmed();
  if (!main.isEmpty()) {
    sources.append({QStringLiteral("main"), main, texts.imagePromptWizard().mainImage(), std::nullopt, true});
    taken.insert(main);
  }
  for (int i = 0; i < mediaUrls.size(); ++i) {
    const QString url = mediaUrls[i].trimmed();
    if (url.isEmpty() || taken.contains(url)) continue;
    // The id and the media index keep the position in mediaUrls, so skipped entries leave gaps,
    // while the label counts from one: position 1 is labelled as gallery image 2.
    sources.append({QStringLiteral("media_") + QString::number(i), url, texts.imagePromptWizard().galleryImage(i + 1),
                    i, false});
    taken.insert(url);
  }
  return sources;
}

// Returns at most one source, and none only when there are no sources at all.
QList<ProductImagePromptSource> _initialSelection(const QList<ProductImagePromptSource>& sources,
                                                  std::optional<int> initialSelectedMediaIndex) {
  if (sources.isEmpty()) return {};
  if (initialSelectedMediaIndex) {
    // The requested index is known to be set here, so the main source, whose media index is
    // nullopt, can't match. With main a and gallery [a, b], index 0 has no source of its own and
    // falls through to the first one, which is the main image a.
    for (const ProductImagePromptSource& source : sources)
      if (source.mediaIndex == initialSelectedMediaIndex) return {source};
  }
  return {sources.first()};
}

// A running generation blocks the last two steps but not the first, which asks only for a
// template.
bool _canGoNext(ProductImagePromptStep step, const ProductImagePromptNextFacts& facts) {
  switch (step) {
    case ProductImagePromptStep::templateStep:
      return facts.hasTemplate;
    case ProductImagePromptStep::customize:
      return facts.hasTemplate && facts.selectedCount > 0 && !facts.isGenerating;
    case ProductImagePromptStep::apply:
      break;
  }
  return facts.hasGeneratedImage && !facts.isGenerating;
}

QString _nextLabel(ProductImagePromptStep step, const Translations& texts) {
  const auto& actions = texts.imagePromptWizard().actions();
  switch (step) {
    case ProductImagePromptStep::templateStep:
      return actions.continue_();
    case ProductImagePromptStep::customize:
      return actions.generatePreview();
    case ProductImagePromptStep::apply:
      break;
  }
  return actions.applyResult();
}

// Matches by id, not by address. From [a, b], toggling c gives [c, a, b] and toggling a gives [b].
// The order matters, because promptGenerationAttachments() keeps it. Removing the last source is
// allowed; _canGoNext() then holds the customize step.
QList<ProductImagePromptSource> toggledPromptSelection(const QList<ProductImagePromptSource>& selected,
                                                       const ProductImagePromptSource& source) {
  QList<ProductImagePromptSource> next;
  bool wasSelected = false;
  for (const ProductImagePromptSource& s : selected) {
    if (s.id == source.id) {
      wasSelected = true;
      continue;
    }
    next.append(s);
  }
  if (!wasSelected) next.prepend(source);
  return next;
}

QString promptSourceLabel(const ProductImagePromptSource& source, const QMap<QString, QString>& labels) {
  const auto found = labels.constFind(source.id);
  // An entry in labels wins even if its text is empty; the source's own label serves only when the
  // id has no entry.
  return found != labels.cend() ? *found : source.label;
}

// The stamp separates the ids of one pick from those of another, and i separates files within a
// pick. With y already present and stamp 5, files [x, y, x] give the single source external_5_0.
// Picks carry no media index, since they don't stand in the product's gallery.
QList<ProductImagePromptSource> libraryPickSources(const QList<quelva::FileObject>& files, qint64 stampMs,
                                                   const QList<ProductImagePromptSource>& existing) {
  QSet<QString> taken;
  for (const ProductImagePromptSource& source : existing) taken.insert(source.url);
  QList<ProductImagePromptSource> picks;
  for (int i = 0; i < files.size(); ++i) {
    const QString url = files[i].url();
    // The same picture picked twice would give two cards of one picture.
    if (taken.contains(url)) continue;
    taken.insert(url);
    picks.append({QStringLiteral("external_%1_%2").arg(stampMs).arg(i), url, files[i].niceName(), std::nullopt, false});
  }
  return picks;
}

QString _renderPrompt(const std::optional<quelva::ImagePromptTemplate>& promptTemplate, const quelva::Json& props,
                      const QString& customPrompt, const QString& heading) {
  // Without a template the result is empty even if customPrompt has text.
  if (!promptTemplate) return {};
  // The image studio renders its templates by the same rule.
  return buildEffectivePrompt(renderTemplatePrompt(promptTemplate, props, heading), customPrompt);
}

// The chosen pictures come first, in selection order, followed by the template's own attachments.
// Labels are resolved through promptSourceLabel(), so a changed label goes out with its picture.
QList<quelva::Attachment> promptGenerationAttachments(const QList<ProductImagePromptSource>& selected,
                                                      const QMap<QString, QString>& labels,
                                                      const std::optional<quelva::ImagePromptTemplate>& promptTemplate) {
  QList<quelva::Attachment> attachments;
  for (const ProductImagePromptSource& source : selected) {
    quelva::ImageAttachment image;
    image.value = source.url;
    image.label = promptSourceLabel(source, labels);
    attachments.append(quelva::Attachment(std::move(image)));
  }
  if (promptTemplate) attachments.append(promptTemplate->attachments);
  return attachments;
}

double _estimatedCostDzd(const quelva::AiCalculator& calculator,
                         const std::optional<quelva::ImagePromptTemplate>& promptTemplate,
                         const QString& outputImageSize, const QString& referenceResolution, int selectedCount) {
  if (!promptTemplate) return 0;
  // Values other than the LOW and HIGH names, an empty string included, count as medium. The
  // original name is passed to the estimate as well, next to this short form.
  const QString attachmentResolution = referenceResolution == u"MEDIA_RESOLUTION_LOW"    ? QStringLiteral("low")
                                       : referenceResolution == u"MEDIA_RESOLUTION_HIGH" ? QStringLiteral("high")
                                                                                         : QStringLiteral("medium");
  // The template's attachments and the selected pictures are counted in separate arguments, so
  // selectedCount must not include the former.
  const quelva::AiCostEstimate estimate = calculator.estimateImageGeneration(
      int(promptTemplate->attachments.size()), outputImageSize, referenceResolution,
      QLatin1String(quelva::AiCalculator::kDefaultImageModel), selectedCount, attachmentResolution);
  return estimate.userCostDzd;
}

namespace {

// The text form of a failure without its leading type prefixes; none when
// nothing is left.
std::optional<QString> strippedFailureText(const QString& failureText) {
  QString text = failureText.trimmed();
  // The generic prefix first, then those of the format, HTTP, socket and
  // request failures, each tried once.
  static const char* const kPrefixes[] = {"Exception:",       "FormatException:", "TypeError:",
                                          "HttpException:",   "SocketException:", "HttpError:",
                                          "ClientException:", "RequestException:"};
  // One pass in array order: "Exception: HttpException: refused" loses both prefixes and leaves
  // "refused", while "HttpException: Exception: refused" keeps "Exception: refused", because that
  // prefix was tried before it came to the front. The comparison is case-sensitive.
  for (const char* prefix : kPrefixes) {
    const QLatin1String p(prefix);
    if (text.startsWith(p)) text = text.mid(p.size()).trimmed();
  }
  // A bare "Exception" in any letter case says nothing to a reader, so it counts as no text, just
  // like an empty remainder.
  if (text.isEmpty() || text.toLower() == u"exception") return std::nullopt;
  return text;
}

// Words that came with the failure (the server's, an exception's), kept as they are.
PromptGenerationFailure ownWords(const QString& text, FailureKind kind) {
  const std::optional<QString> stripped = strippedFailureText(text);
  if (!stripped) return {};
  // The 0 stands where the HTTP branch of _generationFailure() puts the status code; these
  // failures carry none.
  return {PromptGenerationFailure::Kind::reason, FailureReason{kind, 0, *stripped}};
}

}  // namespace

// The fixed text only fills what(); the meaning is in the kind, which _generationFailure() takes
// from failure().
ProductImagePromptFailure::ProductImagePromptFailure(PromptGenerationFailure::Kind kind)
    : std::runtime_error("image generation failed"), failure_{kind, {}} {}

// The server's text is stripped and classified once, at construction, while what() keeps it in
// full.
ProductImagePromptFailure::ProductImagePromptFailure(const QString& serverText)
    : std::runtime_error(serverText.toStdString()), failure_(ownWords(serverText, FailureKind::platformMessage)) {}

QString _extractGenerationErrorMessage(const QString& failureText, const Translations& texts) {
  return strippedFailureText(failureText).value_or(texts.imagePromptWizard().errors().generationFailed());
}

PromptGenerationFailure _generationFailure(std::exception_ptr failure) {
  // Rethrowing a null exception_ptr is undefined behaviour, so the empty case has to leave before
  // the try.
  if (!failure) return {};
  // The first matching handler wins. ProductImagePromptFailure derives from std::runtime_error, so
  // its handler must stay above the one for std::exception, or the kind chosen at the throw would
  // be lost.
  try {
    std::rethrow_exception(failure);
  } catch (const quelva::HttpError& error) {
    const quelva::Json body = error.body();
    if (body.isObject()) {
      // The error field has priority, and message is read only if error yields no value. Status
      // 429 with the text "quota reached" becomes a platformMessage reason holding both. A body
      // that isn't an object, or an empty text, goes on to the failure table.
      std::optional<QString> taken = studioJsonText(body.value(QStringLiteral("error")));
      if (!taken) taken = studioJsonText(body.value(QStringLiteral("message")));
      if (taken && !taken->isEmpty())
        return {PromptGenerationFailure::Kind::reason, FailureReason{FailureKind::platformMessage, error.statusCode(), *taken}};
    }
    // The client's own text form is for the developer log; the merchant
    // reads what the house's failure table says in the interface language.
    return {PromptGenerationFailure::Kind::reason, failureReason(failure)};
  } catch (const ProductImagePromptFailure& error) {
    return error.failure();
  } catch (const LocalizedFailure&) {
    return {PromptGenerationFailure::Kind::reason, failureReason(std::current_exception())};
  } catch (const std::exception& error) {
    return ownWords(QString::fromUtf8(error.what()), FailureKind::localized);
  } catch (...) {
  }
  // Reached when something not derived from std::exception was thrown; the catch-all keeps it from
  // escaping to the caller.
  return {};
}

// The wording happens only here, so a stored failure can be worded again with another Translations
// object.
QString _generationFailureText(const PromptGenerationFailure& failure, const Translations& texts) {
  const auto& errors = texts.imagePromptWizard().errors();
  switch (failure.kind) {
    case PromptGenerationFailure::Kind::generationFailed: return errors.generationFailed();
    case PromptGenerationFailure::Kind::invalidResponse: return errors.invalidResponse();
    case PromptGenerationFailure::Kind::timeout: return errors.timeout();
    case PromptGenerationFailure::Kind::reason: break;
  }
  return failureText(failure.reason, texts);
}

// Joins both stages for an exception, while the overload taking a string strips prefixes and
// classifies nothing.
QString _extractGenerationErrorMessage(std::exception_ptr failure, const Translations& texts) {
  return _generationFailureText(_generationFailure(std::move(failure)), texts);
}

QString _fileExtensionFromUrl(const QString& url) {
  if (url.trimmed().isEmpty()) return QStringLiteral("png");
  const QUrl parsed(url.trimmed());
  // Only the path is examined, so a query doesn't hide the ending: "pics/A.JPEG?w=80" gives the
  // path "pics/a.jpeg" and the result jpg. An address that can't be parsed gives an empty path and
  // ends as png, as does any other ending.
  const QString path = parsed.isValid() ? parsed.path().toLower() : QString();
  if (path.endsWith(u".jpg") || path.endsWith(u".jpeg")) return QStringLiteral("jpg");
  if (path.endsWith(u".webp")) return QStringLiteral("webp");
  return QStringLiteral("png");
}

QString _defaultGeneratedImageFileName(const QDateTime& now) {
  // The time goes down to the minute, so 09:05 ends the name in _0905.png and two calls within
  // that minute give the same name.
  return QStringLiteral("product_ai_image_") + now.toString(QStringLiteral("yyyyMMdd_HHmm")) + QStringLiteral(".png");
}

}  // namespace ravureda
