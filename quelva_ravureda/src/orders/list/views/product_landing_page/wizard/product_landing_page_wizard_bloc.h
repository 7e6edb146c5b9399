#pragma once
// The state holder of the landing-page wizard: the choices of the steps, the
// moves, and the work the primary button starts: the AI landing-page job
// (polled every 10 s), the landing-page image generation (followed on the
// user's generations channel and polled every 20 s), the creation of a page
// and the fetch of the page an AI job made. The view renders the state and
// navigates on the signals.
//
// Events are handled in order. The requests run beside them, so typing
// never waits for the platform; each result is one state change, and none
// is made once the holder has closed.
//
// Polls: a tick while the previous status request still runs is skipped,
// and a reply that belongs to an earlier job or generation (after Retry) is
// dropped, so a late answer never overwrites a newer one.

#include "quelva/product_landing_pages/product_landing_page.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/core/bloc.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_state.h"
#include "timing/clock.h"

#include <QByteArray>
#include <QMetaObject>

#include <functional>
#include <memory>
#include <variant>

namespace quelva {
class Actions;
class FileService;
class ImageGenerationsRepository;
class ProductLandingPageRepository;
class ProductLandingPageTemplateRepository;
class UserImageGenerationEvents;
struct AppConfig;
}  // namespace quelva

namespace ravureda {

template <typename Repo, typename T, typename Create, typename Update>
class ResourceController;
using ProductLandingPageTemplateResourceController =
    ResourceController<quelva::ProductLandingPageTemplateRepository, quelva::ProductLandingPageTemplate, void, void>;

struct ProductLandingPageWizardServices {
  quelva::Actions* actions = nullptr;
  // Where pasted references are uploaded.
  quelva::FileService* files = nullptr;
  quelva::ImageGenerationsRepository* generations = nullptr;
  quelva::ProductLandingPageRepository* pages = nullptr;
  quelva::ProductLandingPageTemplateRepository* templates = nullptr;
  std::function<std::optional<quelva::Store>()> currentStore;
  // The signed-in user's generation changes, shared with the other screens
  // that follow them; none without a signed-in user.
  std::function<std::shared_ptr<quelva::UserImageGenerationEvents>()> userEvents;
  // The remote configuration as loaded; null before it is.
  std::function<const quelva::AppConfig*()> config;
};

namespace wizard_event {
struct SetName { QString name; };
struct SetProduct { std::optional<quelva::Product> product; };
struct ChooseType { ProductLandingPageWizardType type; };
struct Next {};
struct Previous {};
struct SelectImageTemplate { int index; };
// None clears the choice.
struct SelectApiTemplate { std::optional<quelva::ProductLandingPageTemplate> chosen; };
struct SetAttachments { QList<quelva::Attachment> attachments; };
struct SetPrompt { QString text; };
struct SetAspectRatio { ImageAspectRatio ratio; };
struct SetImageModel { QString id; };
struct SetTextModel { QString id; };
struct SetImageSize { ImageOutputSize size; };
struct SetMediaResolution { ImageResolution resolution; };
// The first configured image and text models, each taken while none is
// chosen, when the configuration has both kinds.
struct DefaultModels {};
// The primary button: what it does follows wizardPrimaryAction.
struct Primary {};
}  // namespace wizard_event

using ProductLandingPageWizardEvent =
    std::variant<wizard_event::SetName, wizard_event::SetProduct, wizard_event::ChooseType, wizard_event::Next,
                 wizard_event::Previous, wizard_event::SelectImageTemplate, wizard_event::SelectApiTemplate,
                 wizard_event::SetAttachments, wizard_event::SetPrompt, wizard_event::SetAspectRatio,
                 wizard_event::SetImageModel, wizard_event::SetTextModel, wizard_event::SetImageSize,
                 wizard_event::SetMediaResolution, wizard_event::DefaultModels, wizard_event::Primary>;

// Which button made a page, for where the view then goes.
enum class WizardCreation { empty, fromTemplate, fromImage };

class ProductLandingPageWizardBloc final : public Bloc<ProductLandingPageWizardState, ProductLandingPageWizardEvent> {
  Q_OBJECT

 public:
  static constexpr timing::Duration kAiJobPollInterval{10'000};
  static constexpr timing::Duration kImagePollInterval{20'000};

  // `initialName` is the page name the wizard starts with; a `preset`
  // product leaves out the config step.
  ProductLandingPageWizardBloc(ProductLandingPageWizardServices services, std::optional<quelva::Product> preset,
                               QString initialName, QObject* parent = nullptr);
  ~ProductLandingPageWizardBloc() override;

  // Made once the template way was chosen while a store was current; the
  // holder owns it.
  [[nodiscard]] ProductLandingPageTemplateResourceController* templates() const { return templates_.get(); }
  // The price the primary button shows: on the confirm step only.
  [[nodiscard]] std::optional<double> estimatedPriceDzd() const;
  [[nodiscard]] bool isPollingAiJob() const { return aiPoll_.isActive(); }
  [[nodiscard]] bool isPollingImage() const { return imagePoll_.isActive(); }
  // A status request of the current job, or a read of the current image
  // record, is still out.
  [[nodiscard]] bool isAskingAiJob() const { return aiPollInFlight_ != 0 && aiPollInFlight_ == aiSerial_; }
  [[nodiscard]] bool isReadingImage() const { return imagePollInFlight_ != 0 && imagePollInFlight_ == imageSerial_; }

  // A pasted picture: a placeholder at once, uploaded into "/ai/refs", then
  // the stored address in its place. A failure removes the placeholder and
  // is thrown for the caller to tell.
  QCoro::Task<void> uploadReferenceBytes(QByteArray bytes);

 signals:
  // A page was made; the view hands it over or opens its editor.
  void pageCreated(const quelva::ProductLandingPage& page, ravureda::WizardCreation creation);
  // `message` is the failure's text in the interface language.
  void creationFailed(const QString& message);
  // The page of the AI job, fetched, to be opened under `storeId`.
  void aiPageReady(const quelva::ProductLandingPage& page, const QString& storeId);
  void aiPageFailed();

 protected:
  QCoro::Task<void> handle(ProductLandingPageWizardEvent event, Run run) override;

 private:
  void apply(ProductLandingPageWizardState next) { guard().setState(std::move(next)); }
  [[nodiscard]] const quelva::AppConfig* config() const;
  void press();
  void fail(WizardFailure failure, FailureReason reason = {});

  QCoro::Task<void> startAiGeneration();
  void startAiPolling();
  void pollAiJob();
  QCoro::Task<void> sendAiPoll(quint64 serial, QString jobId);

  QCoro::Task<void> startImageGeneration();
  void followImageGeneration();
  void pollImageRecord();
  QCoro::Task<void> sendImagePoll(quint64 serial, QString id);
  void applyImageRecord(const quelva::Json& record);
  void onRealtime(const quelva::Json& record);

  QCoro::Task<void> createPage(WizardCreation creation);
  QCoro::Task<void> openAiPage();

  ProductLandingPageWizardServices services_;
  std::unique_ptr<ProductLandingPageTemplateResourceController> templates_;
  std::shared_ptr<quelva::UserImageGenerationEvents> events_;
  QMetaObject::Connection realtime_;
  timing::Timer aiPoll_;
  timing::Timer imagePoll_;
  // Each start of a job or a generation takes a new serial; a poll or a
  // start reply of an older one is dropped.
  quint64 aiSerial_ = 0;
  quint64 imageSerial_ = 0;
  // The serial whose status request is still out, 0 when none.
  quint64 aiPollInFlight_ = 0;
  quint64 imagePollInFlight_ = 0;
};

}  // namespace ravureda
