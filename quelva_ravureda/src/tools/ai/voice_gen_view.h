#pragma once
// The voice-over studio screen ("/tools/voiceGen"): the app bar, a card
// with the running request and the voice-overs made on this machine (or the
// empty state), and the composer with its model and voice menus, the script
// enhancement switch and the priced generate button, over a faint sound-wave
// background. Everything is drawn from the studio holder's state; the
// controls add its events.

#include "quelva_ravureda/src/tools/ai/voice_gen_bloc.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"

#include <QList>
#include <QRectF>
#include <QVariantMap>
#include <QWidget>

#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace quelva {
struct AIModel;
}

namespace ravureda {

class AnimationController;
class ClipboardService;
class ComposerFieldCard;
class FileShareService;
class ModalOverlay;
class UrlLauncher;
class MenuController;
class PageRegistry;
class ProgressSpinner;
class VoiceGenListModel;
class VoiceGenRowDelegate;

// The bars of the sound-wave background on a canvas of `width` by `height`:
// the five moving ones first (heights from `values`, each 0.3 to 1), then
// the still ones, each 4 wide and centred on the middle line.
[[nodiscard]] QList<QRectF> soundWaveBars(double width, double height, const QList<double>& values);

// The faint row of bars behind the studio; five of them swing, each on its
// own controller of the one clock.
class SoundWaveAnimation final : public QWidget {
  Q_OBJECT

 public:
  explicit SoundWaveAnimation(QWidget* parent = nullptr);
  ~SoundWaveAnimation() override;

  // The five values now, each between 0.3 and 1.
  [[nodiscard]] QList<double> values() const;
  [[nodiscard]] const QList<AnimationController*>& controllers() const { return controllers_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<AnimationController*> controllers_;
};

struct VoiceGenViewServices {
  VoiceGenServices studio;
  AttachmentStripServices strip;
  // The app bar's widgets, each made by its owner's feature; a missing one
  // is left out.
  std::function<QWidget*()> languageButton;
  std::function<QWidget*()> walletBadge;
  std::function<QWidget*()> profileButton;
  // The back button: the router's replacing navigation to "/".
  std::function<void()> goHome;
  // Where a saved or shared voice-over goes (the desktop's stand-in for the
  // share sheet is its save dialog), where an address opens and where a
  // shared address is put; none: the system's.
  FileShareService* share = nullptr;
  UrlLauncher* launcher = nullptr;
  ClipboardService* clipboard = nullptr;
};

class VoiceGenView final : public QWidget {
  Q_OBJECT

 public:
  // Arguments of the route: "initialPrompt", "initialStoreId",
  // "initialProductId", "initialStoreName", "initialProductName" (texts).
  VoiceGenView(VoiceGenViewServices services, const QVariantMap& arguments, QWidget* parent = nullptr);
  ~VoiceGenView() override;

  // From this width the voice button shows the voice's name.
  static constexpr int kWideVoiceButtonWidth = 500;

  [[nodiscard]] VoiceGenBloc& bloc() const { return *bloc_; }
  [[nodiscard]] ComposerFieldCard* composer() const { return composer_; }
  [[nodiscard]] QPushButton* generateButton() const { return generate_; }
  [[nodiscard]] QWidget* modelSelector() const { return modelMenu_; }
  [[nodiscard]] QToolButton* modelButton() const { return modelButton_; }
  [[nodiscard]] QToolButton* voiceButton() const { return voiceButton_; }
  [[nodiscard]] MenuController* voiceMenu() const { return voiceMenuController_; }
  [[nodiscard]] QToolButton* enhanceButton() const { return enhance_; }
  [[nodiscard]] AttachmentStrip* attachmentStrip() const { return strip_; }
  [[nodiscard]] QListView* list() const { return list_; }
  [[nodiscard]] VoiceGenListModel* listModel() const { return model_; }
  [[nodiscard]] QWidget* emptyState() const { return empty_; }
  [[nodiscard]] SoundWaveAnimation* background() const { return wave_; }
  // The generate button's label as drawn now, and the price it shows.
  [[nodiscard]] QString generateLabelText() const;
  [[nodiscard]] double estimatedPrice() const;
  // The voice models the configuration offers: active, with "voice" or
  // "audio", in its order.
  [[nodiscard]] QList<quelva::AIModel> offeredModels() const;
  // The sample buttons of the voice menu while it is open, by voice name.
  [[nodiscard]] QToolButton* sampleButton(const QString& voiceName) const;
  [[nodiscard]] VoiceGenRowDelegate* rowDelegate() const { return delegate_; }
  // The modal loader of a save or share while it runs.
  [[nodiscard]] ModalOverlay* blockingLoader() const { return loader_; }

  // The row actions, also run by tests.
  QCoro::Task<void> launchAudioUrl(QString audioUrl);
  QCoro::Task<void> downloadAudio(QString audioUrl, QString text);
  QCoro::Task<void> shareAudio(QString audioUrl, QString text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void build();
  void render();
  void renderVoiceButton();
  void renderGenerateButton();
  void renderList();
  void showNotice(const VoiceGenNotice& notice);
  void dismissKeyboard();
  [[nodiscard]] bool arabic() const;
  [[nodiscard]] QWidget* buildVoiceMenuContent();
  [[nodiscard]] QWidget* buildEmptyState();
  void renderSampleButtons();
  // The loader over the screen while a save or share runs; none when the
  // screen is no longer shown (the action then does not run).
  [[nodiscard]] bool openBlockingLoader();
  void closeBlockingLoader();

  VoiceGenViewServices services_;
  VoiceGenBloc* bloc_ = nullptr;
  int seenNotice_ = 0;
  int seenScriptRevision_ = -1;
  bool defaultModelAsked_ = false;
  bool configWatched_ = false;
  QString labelKey_;

  SoundWaveAnimation* wave_ = nullptr;
  QToolButton* back_ = nullptr;
  QLabel* title_ = nullptr;
  QStackedWidget* cardStack_ = nullptr;
  QListView* list_ = nullptr;
  VoiceGenListModel* model_ = nullptr;
  VoiceGenRowDelegate* delegate_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* emptyTitle_ = nullptr;
  QLabel* emptySubtitle_ = nullptr;
  ComposerFieldCard* composer_ = nullptr;
  AttachmentStrip* strip_ = nullptr;
  QWidget* modelMenu_ = nullptr;
  QToolButton* modelButton_ = nullptr;
  MenuController* modelMenuController_ = nullptr;
  QWidget* voiceMenu_ = nullptr;
  QToolButton* voiceButton_ = nullptr;
  MenuController* voiceMenuController_ = nullptr;
  QToolButton* enhance_ = nullptr;
  QPushButton* generate_ = nullptr;
  QLabel* generateIcon_ = nullptr;
  ProgressSpinner* generateSpinner_ = nullptr;
  QWidget* generateLabelHolder_ = nullptr;
  QList<QPointer<QToolButton>> sampleButtons_;
  QPointer<ModalOverlay> loader_;
  timing::Timer spinnerFrames_;
};

// "/tools/voiceGen": the page "VoiceGenView" over `services` (made afresh
// for every opening).
void registerVoiceGenPage(PageRegistry& pages, std::function<VoiceGenViewServices()> services);

}  // namespace ravureda
