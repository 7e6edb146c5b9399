#pragma once
// The rules of the product image prompt wizard that need no screen: which
// pictures the AI may work from, the order in which they go, the steps and
// when each may be left, the prompt sent, the price shown, and how a failed
// generation and a downloaded picture are named. The wizard's holder and
// views call these; tests call them directly.

#include "quelva/core/json.h"
#include "quelva_ravureda/src/core/error_text.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <stdexcept>

namespace quelva {
class AiCalculator;
class Attachment;
struct FileObject;
struct ImagePromptTemplate;
}  // namespace quelva

namespace ravureda {

class Translations;

// One picture the AI can work from. Labels and selection are kept by `id`:
// "main", "media_<position>" or "external_<ms>_<count>" for a library pick.
struct ProductImagePromptSource {
  QString id;
  // Trimmed.
  QString url;
  // What the AI receives with the picture unless the merchant gives another.
  QString label;
  // The position in the product's media; none for the main image and picks.
  std::optional<int> mediaIndex;
  bool isMain = false;
  friend bool operator==(const ProductImagePromptSource&, const ProductImagePromptSource&) = default;
};

// How the caller applies the picture; the wizard always asks to append it.
enum class ProductImagePromptApplyMode { append };
// "ProductImagePromptApplyMode.append".
[[nodiscard]] QString productImagePromptApplyModeText(ProductImagePromptApplyMode mode);

struct ProductImagePromptWizardResult {
  QString imageUrl;
  ProductImagePromptApplyMode mode = ProductImagePromptApplyMode::append;
  // The picture the result was made from: the first selected one.
  ProductImagePromptSource source;
  friend bool operator==(const ProductImagePromptWizardResult&, const ProductImagePromptWizardResult&) = default;
};

// In this order; the index is the step's number.
enum class ProductImagePromptStep { templateStep, customize, apply };
// "_ProductImagePromptStep.template", ".customize", ".apply".
[[nodiscard]] QString productImagePromptStepText(ProductImagePromptStep step);

// The product's pictures: the main image first, then each media picture
// that is neither blank nor a repeat of an earlier one, numbered by its
// media position. Labels in the language of `texts`.
[[nodiscard]] QList<ProductImagePromptSource> _buildInitialSources(const std::optional<QString>& mainImageUrl,
                                                                   const QStringList& mediaUrls,
                                                                   const Translations& texts);
// The first source of that media position, else the first source; nothing
// without sources.
[[nodiscard]] QList<ProductImagePromptSource> _initialSelection(const QList<ProductImagePromptSource>& sources,
                                                                std::optional<int> initialSelectedMediaIndex);

// What the Next button needs in each step.
struct ProductImagePromptNextFacts {
  bool hasTemplate = false;
  int selectedCount = 0;
  bool isGenerating = false;
  bool hasGeneratedImage = false;
};
[[nodiscard]] bool _canGoNext(ProductImagePromptStep step, const ProductImagePromptNextFacts& facts);
// "Continue", "Generate preview" or "Apply result".
[[nodiscard]] QString _nextLabel(ProductImagePromptStep step, const Translations& texts);

// The toggle of a card: a selected source leaves the selection, any other
// comes first, so the latest pick is sent first.
[[nodiscard]] QList<ProductImagePromptSource> toggledPromptSelection(const QList<ProductImagePromptSource>& selected,
                                                                     const ProductImagePromptSource& source);
// The merchant's label under the source's id, else the source's own.
[[nodiscard]] QString promptSourceLabel(const ProductImagePromptSource& source, const QMap<QString, QString>& labels);

// The library picks as sources "external_<stampMs>_<i>", in pick order,
// without those whose address is already a source (or an earlier pick).
[[nodiscard]] QList<ProductImagePromptSource> libraryPickSources(const QList<quelva::FileObject>& files,
                                                                 qint64 stampMs,
                                                                 const QList<ProductImagePromptSource>& existing);

// The prompt sent: the template's prompt with its variables filled in and
// listed under `heading` ("Template variables" in the interface language),
// then the merchant's own instructions after a blank line. Empty without a
// template.
[[nodiscard]] QString _renderPrompt(const std::optional<quelva::ImagePromptTemplate>& promptTemplate,
                                    const quelva::Json& props, const QString& customPrompt, const QString& heading);

// One image attachment per selected source in selection order, labelled,
// then the template's own attachments as they are.
[[nodiscard]] QList<quelva::Attachment> promptGenerationAttachments(
    const QList<ProductImagePromptSource>& selected, const QMap<QString, QString>& labels,
    const std::optional<quelva::ImagePromptTemplate>& promptTemplate);

// The estimate in DZD of the customize step's Next button; 0 without a
// template.
[[nodiscard]] double _estimatedCostDzd(const quelva::AiCalculator& calculator,
                                       const std::optional<quelva::ImagePromptTemplate>& promptTemplate,
                                       const QString& outputImageSize, const QString& referenceResolution,
                                       int selectedCount);

// Why a generation failed, kept so and worded when the apply step shows it:
// one of the wizard's own failures, or a reason (the server's words, or a
// failure of the request worded by the house's table).
struct PromptGenerationFailure {
  enum class Kind { generationFailed, invalidResponse, timeout, reason };
  Kind kind = Kind::generationFailed;
  FailureReason reason;  // for `reason`
  friend bool operator==(const PromptGenerationFailure&, const PromptGenerationFailure&) = default;
};

// A failure of the wizard's own: one of its kinds, or the server's text.
class ProductImagePromptFailure : public std::runtime_error {
 public:
  explicit ProductImagePromptFailure(PromptGenerationFailure::Kind kind);
  explicit ProductImagePromptFailure(const QString& serverText);
  [[nodiscard]] const PromptGenerationFailure& failure() const noexcept { return failure_; }

 private:
  PromptGenerationFailure failure_;
};

// The server's "error", else its "message", when the reply carries one; the
// wizard's own failures; the text of other exceptions without their type
// prefix; the kind of a failure of the connection without a message; else
// a failed generation.
[[nodiscard]] PromptGenerationFailure _generationFailure(std::exception_ptr failure);
// The text of the apply step's error card, in the language of `texts`.
[[nodiscard]] QString _generationFailureText(const PromptGenerationFailure& failure, const Translations& texts);
[[nodiscard]] QString _extractGenerationErrorMessage(std::exception_ptr failure, const Translations& texts);
// The text form of a failure without its leading type prefixes, or
// "Image generation failed." when nothing is left.
[[nodiscard]] QString _extractGenerationErrorMessage(const QString& failureText, const Translations& texts);

// "jpg" for ".jpg" and ".jpeg", "webp", else "png"; by the address's path,
// ignoring case, query and fragment.
[[nodiscard]] QString _fileExtensionFromUrl(const QString& url);
// "product_ai_image_YYYYMMDD_HHMM.png" of the local time `now`.
[[nodiscard]] QString _defaultGeneratedImageFileName(const QDateTime& now);

}  // namespace ravureda
