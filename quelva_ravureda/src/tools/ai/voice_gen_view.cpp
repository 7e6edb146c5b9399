/*
 * Builds the voice-over studio screen and keeps it in step with a VoiceGenBloc. Taps and typing
 * become events added to the bloc; each state it publishes comes back through render(), which
 * writes it into the existing widgets, so the control handlers do not change the choices
 * themselves. Saving, sharing and opening a voice-over run beside that loop as coroutines that
 * report with snack bars and, for the first two, hold a blocking loader. The order at construction
 * matters: the bloc exists before build(), which reads its state, and the widgets exist before the
 * first render().
 */
#include "quelva_ravureda/src/tools/ai/voice_gen_view.h"

#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_voice_gen.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ravureda {

namespace {

namespace vgev = voice_gen_event;

int voicePx(double logical) { return UiScale::instance().px(logical); }

// The texts of the current language: the screen is built before it joins
// the window's tree.
const Translations& voiceTexts() { return LocaleSettings::instance().currentTranslations(); }

// The one icon of the studio's voice: the voice button, the generate button
// and the empty state.
constexpr LineIcon kVoiceGenIcon = LineIcon::equalizer;

QColor voiceGenderColor(const VoiceGenVoice& voice) {
  return voice.isMale() ? QColor(0x21, 0x96, 0xF3) : QColor(0xE9, 0x1E, 0x63);
}

// A 12-pixel disc (filled) or ring in the voice's gender colour.
QPixmap voiceGenderMark(const VoiceGenVoice& voice, bool filled) {
  const int side = voicePx(12);
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  // The pixmap is sized in device pixels and then told its ratio, so the painter below still works
  // in logical units. At scale 1 on a screen of ratio 2, a side of 12 gives a 24 by 24 pixmap
  // drawn with coordinates from 0 to 12.
  QPixmap pixmap(QSize(side, side) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor color = voiceGenderColor(voice);
  // Inset by 1 because the 1.5 wide pen reaches 0.75 beyond the box; without the inset the edge of
  // the circle would be cut off by the pixmap.
  const QRectF box(1, 1, side - 2, side - 2);
  painter.setPen(QPen(color, 1.5));
  painter.setBrush(filled ? QBrush(color) : QBrush(Qt::NoBrush));
  painter.drawEllipse(box);
  return pixmap;
}

// The wide voice button's icon: the voice icon and the gender disc.
QIcon voiceButtonIcon(const VoiceGenVoice& voice, const QColor& ink) {
  // At scale 1 the parts add up to 18 + 6 + 12 = 36 wide and 18 high, with the disc at x 24 and y
  // (18 - 12) / 2 = 3. renderVoiceButton() sets the button's icon size to the same 36 by 18, so a
  // change of these widths has to be made there too.
  const int icon = voicePx(18);
  const int mark = voicePx(12);
  const int gap = voicePx(6);
  const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(QSize(icon + gap + mark, icon) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.drawPixmap(0, 0, lineIcon(kVoiceGenIcon, ink, icon).pixmap(icon, icon));
  painter.drawPixmap(icon + gap, (icon - mark) / 2, voiceGenderMark(voice, true));
  return QIcon(pixmap);
}

// A rounded, bordered button shared by the model, voice and enhancement controls. It is returned
// without a parent, so the caller has to place it in a widget tree that owns it.
QToolButton* voiceOutlinedButton(const QString& objectName) {
  auto* button = new QToolButton;
  button->setObjectName(objectName);
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(voicePx(40));
  const Theme& theme = currentTheme();
  button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: %2px; padding: 0 %3px; }"
                                       "QToolButton:disabled { color: %4; }")
                            .arg(cssColor(theme.colorScheme.outlineVariant))
                            .arg(voicePx(20))
                            .arg(voicePx(10))
                            .arg(cssColor(theme.roles.mutedText)));
  return button;
}

}  // namespace

// ---- sound-wave background ------------------------------------------------

QList<QRectF> soundWaveBars(double width, double height, const QList<double>& values) {
  // Lays the bars out from the left margin, 12 apart and 4 wide, each centred on the middle line.
  // The first five take their height from the animated values, the rest from a fixed wave. For 800
  // by 600 the margin is 80 and the scale 90, so a value of 1.0 gives a bar 90 high from y 255 to
  // 345, and 0.3 gives 27.
  QList<QRectF> bars;
  const double margin = 0.1 * width;
  const double scale = 0.15 * height;
  const double middle = height / 2;
  for (int j = 0; j < 5; ++j) {
    // Fewer than five values are allowed: a missing one counts as 0.3, which is also the resting
    // height of an animated bar.
    const double value = j < values.size() ? values.at(j) : 0.3;
    const double barHeight = value * scale;
    bars.append(QRectF(margin + 12 * j, middle - barHeight / 2, 4, barHeight));
  }
  // How many steps of 12 fit between the margins: 640 / 12 gives 53 for a width of 800, so the
  // still bars are numbers 5 to 52. On a narrow widget the count may be 5 or less, and then the
  // loop adds nothing; the five animated bars are there at any width.
  const int count = int(std::floor((width - 2 * margin) / 12));
  for (int i = 5; i < count; ++i) {
    // A triangle wave over the bar number, from 0 to about 3.14159. The next line turns it into a
    // factor between 1.0 and 1.5, so a still bar is 0.5 to 0.75 of the scale. Bar 5: |1.5 -
    // 3.14159| = 1.64159, factor about 1.261, hence about 56.8 high at a scale of 90.
    const double e = std::abs(std::fmod(0.3 * i, 6.28318) - 3.14159);
    const double barHeight = 0.5 * scale * ((e / 3.14159 + 1) * 0.5 + 0.5);
    bars.append(QRectF(margin + 12 * i, middle - barHeight / 2, 4, barHeight));
  }
  return bars;
}

SoundWaveAnimation::SoundWaveAnimation(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("voiceGenSoundWave"));
  // The wave covers the whole screen as decoration, so it must let clicks through to whatever lies
  // under the pointer.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Five controllers with runs of 1600, 2000, 2400, 2800 and 3200 ms. The differing lengths keep
  // the bars from moving in step. Each change of value repaints the whole widget.
  for (int i = 0; i < 5; ++i) {
    // One run forward and back takes twice the bar's duration.
    auto* controller = new AnimationController(std::chrono::milliseconds(2 * (800 + 200 * i)), this);
    connect(controller, &AnimationController::valueChanged, this, qOverload<>(&QWidget::update));
    controller->repeat();
    controllers_.append(controller);
  }
}

SoundWaveAnimation::~SoundWaveAnimation() {
  // Stopped here, while this widget is still whole, so that no tick asks a half-destroyed widget
  // to repaint. The controllers are its children and are deleted with it afterwards.
  for (AnimationController* controller : controllers_) controller->stop();
}

// The animated bars' heights as shares of the scale, one per controller, from 0.3 to 1.0 where the
// curve runs from 0 to 1.
QList<double> SoundWaveAnimation::values() const {
  static const QEasingCurve curve = easeInOutCurve();
  QList<double> values;
  for (const AnimationController* controller : controllers_) {
    const double t = controller->value();
    // Folds one run of the controller into a way up and a way down, so that the repeat joins
    // without a jump: t 0.25 gives 0.5, t 0.5 gives 1, t 0.75 gives 0.5 again and t 1 gives 0,
    // where the next run begins.
    const double swing = t < 0.5 ? 2 * t : 2 - 2 * t;
    values.append(0.3 + 0.7 * curve.valueForProgress(swing));
  }
  return values;
}

void SoundWaveAnimation::paintEvent(QPaintEvent*) {
  const Theme& theme = currentTheme();
  // A theme may leave primaryContainer unset; an invalid colour would paint as black, so primary
  // stands in for it.
  QColor color = theme.colorScheme.primaryContainer.isValid() ? theme.colorScheme.primaryContainer
                                                               : theme.colorScheme.primary;
  color.setAlphaF(theme.brightness == Brightness::dark ? 0.05 : 0.03);
  QPainter painter(this);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  for (const QRectF& bar : soundWaveBars(width(), height(), values())) painter.drawRect(bar);
}

// ---- the screen -----------------------------------------------------------

namespace {

// Picks the studio's starting values out of the page's arguments. An absent key or a null value
// becomes none, so that the bloc can tell "not given" from a text. The order of the braces must
// follow the fields of VoiceGenStart, as they are filled by position.
VoiceGenStart voiceGenStartOf(const QVariantMap& arguments) {
  const auto text = [&](const char* key) -> std::optional<QString> {
    const QVariant value = arguments.value(QString::fromLatin1(key));
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
  };
  return {text("initialPrompt"), text("initialStoreId"), text("initialProductId"), text("initialStoreName"),
          text("initialProductName")};
}

}  // namespace

VoiceGenView::VoiceGenView(VoiceGenViewServices services, const QVariantMap& arguments, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
  setObjectName(QStringLiteral("voiceGen"));
  // What the merchant writes or chooses here is a draft until it goes into
  // a generation.
  OpenDrafts::instance().watch(this, this, [] {
    return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().aiStudio();
  });
  // The studio's own share service wins when one was given; otherwise it takes the view's. This
  // has to happen before the next line, where the bloc receives the studio services.
  if (!services_.studio.share) services_.studio.share = services_.share;
  bloc_ = new VoiceGenBloc(services_.studio, voiceGenStartOf(arguments), this);
  build();
  // Connected only after build(), because render() touches nearly every widget made there.
  // LoadHistory is added after this connection, so the state it brings cannot be missed.
  connect(bloc_, &BlocBase::stateChanged, this, &VoiceGenView::render);
  connect(&LocaleSettings::instance(), &LocaleSettings::localeChanged, this, &VoiceGenView::render);
  // Read without waiting: the screen shows at once, the history follows.
  bloc_->add(vgev::LoadHistory{});
  render();
}

VoiceGenView::~VoiceGenView() {
  // A save or share may still be waiting when the screen goes away. Its loader is taken down here,
  // and the coroutine notices through its QPointer that the view is gone and ends without touching
  // it.
  closeBlockingLoader();
  bloc_->close();
}

bool VoiceGenView::arabic() const { return LocaleSettings::instance().currentLocale() == AppLocale::ar; }

void VoiceGenView::build() {
  wave_ = new SoundWaveAnimation(this);
  // Put at the bottom of the stack so that the bar and the body draw over it. It belongs to no
  // layout: resizeEvent() gives it the size of the view.
  wave_->lower();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // App bar.
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("voiceGenAppBar"));
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(voicePx(8), voicePx(6), voicePx(8), voicePx(6));
  back_ = new QToolButton(bar);
  back_->setObjectName(QStringLiteral("voiceGenBack"));
  back_->setAutoRaise(true);
  back_->setFixedSize(voicePx(36), voicePx(36));
  back_->setIconSize(QSize(voicePx(20), voicePx(20)));
  back_->setCursor(Qt::PointingHandCursor);
  connect(back_, &QToolButton::clicked, this, [this] {
    if (services_.goHome) services_.goHome();
  });
  barRow->addWidget(back_);
  title_ = new QLabel(bar);
  title_->setObjectName(QStringLiteral("voiceGenTitle"));
  QFont titleFont = scaledFont(title_->font(), 1.25);
  titleFont.setWeight(QFont::DemiBold);
  title_->setFont(titleFont);
  barRow->addWidget(title_, 1);
  // Each factory is optional, and one that is set may still return no widget; both cases just
  // leave that place in the bar out. The widgets appear in the order of this list, after the
  // title.
  for (const auto& make : {services_.languageButton, services_.walletBadge, services_.profileButton})
    if (make)
      if (QWidget* widget = make()) barRow->addWidget(widget);
  outer->addWidget(bar);

  // Body: the card and the composer, centred, at most 800 wide.
  auto* body = new QWidget(this);
  auto* bodyRow = new QHBoxLayout(body);
  bodyRow->setContentsMargins(voicePx(12), voicePx(4), voicePx(12), voicePx(12));
  auto* column = new QWidget(body);
  column->setMaximumWidth(voicePx(800));
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(voicePx(12));

  auto* card = new QFrame(column);
  card->setObjectName(QStringLiteral("voiceGenCard"));
  bindTheme(card, [card] {
    const Theme& theme = currentTheme();
    QColor fill = theme.cardColor;
    fill.setAlphaF(0.85);
    card->setStyleSheet(QStringLiteral("#voiceGenCard { background: %1; border: 1px solid %2; border-radius: %3px; }")
                            .arg(cssColor(fill), cssColor(theme.colorScheme.outlineVariant))
                            .arg(voicePx(20)));
  });
  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(voicePx(6), voicePx(6), voicePx(6), voicePx(6));
  cardStack_ = new QStackedWidget(card);
  list_ = new QListView(cardStack_);
  list_->setObjectName(QStringLiteral("voiceGenList"));
  list_->setFrameShape(QFrame::NoFrame);
  // The card's colour shows between the rows.
  list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
  list_->viewport()->setAutoFillBackground(false);
  model_ = new VoiceGenListModel(list_);
  delegate_ = new VoiceGenRowDelegate(list_);
  // The delegate gets the address of the bloc's state, not a copy, and so depends on the bloc
  // outliving its painting. Repainting the viewport is therefore enough to show a new position or
  // player state.
  delegate_->setState(&bloc_->state());
  list_->setModel(model_);
  delegate_->installOn(list_);
  list_->viewport()->setAutoFillBackground(false);
  list_->setMouseTracking(true);
  // The delegate only reports what was pressed in a row. Playback, seeking and selection go to the
  // bloc as events; sharing, saving and opening start this view's coroutines, whose tasks are
  // dropped on purpose: they run on by themselves and show their own result.
  connect(delegate_, &VoiceGenRowDelegate::playPressed, this,
          [this](const QString& url) { bloc_->add(vgev::PlayAudio{url}); });
  connect(delegate_, &VoiceGenRowDelegate::pausePressed, this, [this] { bloc_->add(vgev::PauseAudio{}); });
  connect(delegate_, &VoiceGenRowDelegate::seekRequested, this,
          [this](qint64 ms) { bloc_->add(vgev::SeekAudio{ms}); });
  connect(delegate_, &VoiceGenRowDelegate::rowTapped, this,
          [this](const QString& url, const QString& text) { bloc_->add(vgev::SelectEntry{url, text}); });
  connect(delegate_, &VoiceGenRowDelegate::sharePressed, this,
          [this](const QString& url, const QString& text) { (void)shareAudio(url, text); });
  connect(delegate_, &VoiceGenRowDelegate::savePressed, this,
          [this](const QString& url, const QString& text) { (void)downloadAudio(url, text); });
  connect(delegate_, &VoiceGenRowDelegate::openPressed, this, [this](const QString& url) { (void)launchAudioUrl(url); });
  cardStack_->addWidget(list_);
  empty_ = buildEmptyState();
  cardStack_->addWidget(empty_);
  cardLayout->addWidget(cardStack_);
  columnLayout->addWidget(card, 1);

  // Composer.
  AttachmentStripOptions stripOptions;
  stripOptions.types = AttachmentPresets::voiceGen();
  stripOptions.attachments = bloc_->state().attachments;
  stripOptions.itemSize = 36;
  stripOptions.showRecordButton = true;
  // The strip reports its whole new list rather than a difference, and the bloc's copy is replaced
  // by it. render() then finds both lists equal and leaves the strip alone.
  stripOptions.onChanged = [this](QList<quelva::Attachment> attachments) {
    bloc_->add(vgev::SetAttachments{std::move(attachments)});
  };
  strip_ = new AttachmentStrip(std::move(stripOptions), services_.strip);

  modelButton_ = voiceOutlinedButton(QStringLiteral("voiceGenModel"));
  modelButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  modelMenuController_ = new MenuController(modelButton_);
  auto* modelHolder = new QWidget;
  auto* modelColumn = new QVBoxLayout(modelHolder);
  modelColumn->setContentsMargins(0, 0, 0, 0);
  connect(modelButton_, &QToolButton::clicked, modelMenuController_, &MenuController::toggle);
  connect(modelMenuController_, &MenuController::changed, modelHolder, [this, modelHolder, modelColumn] {
    // The content is rebuilt on opening, not on closing, so that it shows the models and the
    // choice of that moment. The old content stays until the next opening, since a row that closes
    // the menu may still be inside its own click handler.
    if (!modelMenuController_->isOpen()) return;
    qDeleteAll(modelHolder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // Handed over as a function, so each call reads the offered models and the selection afresh. A
    // model without a name is listed under its id, as on the button.
    const auto items = [this] {
      QList<AiChoiceMenuElement> items;
      for (const quelva::AIModel& model : offeredModels()) {
        AiChoiceMenuElement item;
        item.text = model.name.isEmpty() ? model.id : model.name;
        item.selected = bloc_->state().selectedModelId == model.id;
        // The id is copied into the callback, because the model belongs to a list that is gone by
        // the time a row is chosen.
        item.choose = [this, id = model.id] { bloc_->add(vgev::SetModel{id}); };
        items.append(std::move(item));
      }
      return items;
    };
    modelColumn->addWidget(buildAiChoiceMenuContent(items, modelMenuController_));
    modelHolder->adjustSize();
  });
  modelMenu_ = new Menu(modelButton_, modelHolder, modelMenuController_, MenuAlignment::topLeft);
  modelMenu_->setObjectName(QStringLiteral("voiceGenModelMenu"));

  voiceButton_ = voiceOutlinedButton(QStringLiteral("voiceGenVoice"));
  voiceMenuController_ = new MenuController(voiceButton_);
  auto* voiceHolder = new QWidget;
  auto* voiceColumn = new QVBoxLayout(voiceHolder);
  voiceColumn->setContentsMargins(0, 0, 0, 0);
  connect(voiceButton_, &QToolButton::clicked, voiceMenuController_, &MenuController::toggle);
  connect(voiceMenuController_, &MenuController::changed, voiceHolder, [this, voiceHolder, voiceColumn] {
    // Same rule as for the model menu: a voice row closes the menu from its own click handler, so
    // deleting the rows on closing could destroy the button that is still handling the click.
    if (!voiceMenuController_->isOpen()) return;
    qDeleteAll(voiceHolder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    // The listed buttons were deleted with the old content just above. The list is emptied before
    // buildVoiceMenuContent() fills it with the new ones.
    sampleButtons_.clear();
    voiceColumn->addWidget(buildVoiceMenuContent());
    voiceHolder->adjustSize();
  });
  voiceMenu_ = new Menu(voiceButton_, voiceHolder, voiceMenuController_, MenuAlignment::topLeft);
  voiceMenu_->setObjectName(QStringLiteral("voiceGenVoiceMenu"));

  enhance_ = voiceOutlinedButton(QStringLiteral("voiceGenEnhance"));
  enhance_->setFixedSize(voicePx(40), voicePx(40));
  enhance_->setIconSize(QSize(voicePx(20), voicePx(20)));
  // Appended to the shared style rather than replacing it: of two rules with equal weight the
  // later one wins, so the padding becomes 0 and the radius 10 while the border and the disabled
  // colour remain.
  enhance_->setStyleSheet(enhance_->styleSheet() + QStringLiteral("QToolButton { padding: 0; border-radius: %1px; }")
                                                       .arg(voicePx(10)));
  connect(enhance_, &QToolButton::clicked, this,
          [this] { bloc_->add(vgev::SetEnhanceScript{!bloc_->state().enhanceScript}); });

  generate_ = new QPushButton;
  generate_->setObjectName(QStringLiteral("voiceGenGenerate"));
  generate_->setMinimumHeight(voicePx(40));
  generate_->setCursor(Qt::PointingHandCursor);
  auto* generateRow = new QHBoxLayout(generate_);
  generateRow->setContentsMargins(voicePx(14), 0, voicePx(14), 0);
  generateRow->setSpacing(voicePx(6));
  generateIcon_ = new QLabel(generate_);
  generateSpinner_ = new ProgressSpinner(voicePx(16), generate_);
  generateLabelHolder_ = new QWidget(generate_);
  auto* holderRow = new QHBoxLayout(generateLabelHolder_);
  holderRow->setContentsMargins(0, 0, 0, 0);
  generateRow->addWidget(generateIcon_);
  generateRow->addWidget(generateSpinner_);
  generateRow->addWidget(generateLabelHolder_, 1);
  connect(generate_, &QPushButton::clicked, this, [this] {
    dismissKeyboard();
    OpenDrafts::instance().remove(this);
    bloc_->add(vgev::Generate{});
  });

  ComposerFieldCardOptions composer;
  composer.attachmentStrip = strip_;
  composer.field.hintText = voiceTexts().voiceGen().input().placeholder();
  composer.field.maxHeight = voicePx(180);
  composer.field.contentPadding = QMargins(voicePx(12), voicePx(4), voicePx(12), voicePx(100));
  composer.field.onTapOutside = [this] { dismissKeyboard(); };
  composer.leadingActions = {modelMenu_, voiceMenu_, enhance_};
  composer.trailingActions = {generate_};
  composer_ = new ComposerFieldCard(std::move(composer), column);
  composer_->setObjectName(QStringLiteral("voiceGenComposer"));
  connect(composer_->field()->editor(), &QPlainTextEdit::textChanged, this, [this] {
    // Typing goes to the bloc, but text that already matches the state does not. When render()
    // puts a script into the editor, textChanged fires as well, and without this comparison that
    // would come back as a SetScript event the user never caused.
    const QString text = composer_->field()->editor()->toPlainText();
    if (text != bloc_->state().script) bloc_->add(vgev::SetScript{text});
  });
  columnLayout->addWidget(composer_);

  bodyRow->addStretch(1);
  // With stretches 1, 100 and 1 the column takes nearly all the width until it reaches its maximum
  // of 800 (scaled). Beyond that the two equal outer stretches share the rest, which centres it.
  bodyRow->addWidget(column, 100);
  bodyRow->addStretch(1);
  outer->addWidget(body, 1);
}

QWidget* VoiceGenView::buildEmptyState() {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("voiceGenEmpty"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll->viewport()->setAutoFillBackground(false);
  auto* content = new QWidget;
  content->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(voicePx(24), voicePx(24), voicePx(24), voicePx(24));
  column->setSpacing(voicePx(12));
  column->addStretch(1);
  auto* circle = new QLabel(content);
  circle->setObjectName(QStringLiteral("voiceGenEmptyIcon"));
  circle->setFixedSize(voicePx(64), voicePx(64));
  circle->setAlignment(Qt::AlignCenter);
  bindTheme(circle, [circle] {
    const Theme& theme = currentTheme();
    circle->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                              .arg(cssColor(theme.colorScheme.primaryContainer))
                              .arg(voicePx(32)));
    circle->setPixmap(lineIcon(kVoiceGenIcon, theme.colorScheme.onPrimaryContainer, voicePx(32))
                          .pixmap(voicePx(32), voicePx(32)));
  });
  column->addWidget(circle, 0, Qt::AlignHCenter);
  emptyTitle_ = new QLabel(content);
  emptyTitle_->setObjectName(QStringLiteral("voiceGenEmptyTitle"));
  QFont headline = emptyTitle_->font();
  headline.setPixelSize(voicePx(24));
  headline.setWeight(QFont::Bold);
  emptyTitle_->setFont(headline);
  emptyTitle_->setAlignment(Qt::AlignCenter);
  column->addWidget(emptyTitle_);
  emptySubtitle_ = new QLabel(content);
  emptySubtitle_->setObjectName(QStringLiteral("voiceGenEmptySubtitle"));
  emptySubtitle_->setAlignment(Qt::AlignCenter);
  emptySubtitle_->setWordWrap(true);
  column->addWidget(emptySubtitle_);
  column->addStretch(1);
  scroll->setWidget(content);
  return scroll;
}

// Builds the voice rows anew for each opening: a button that chooses the voice and beside it one
// that plays its sample. It also fills sampleButtons_, which later calls of renderSampleButtons()
// walk through while the menu is open.
QWidget* VoiceGenView::buildVoiceMenuContent() {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("voiceGenVoiceList"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget;
  auto* rows = new QVBoxLayout(content);
  rows->setContentsMargins(voicePx(4), voicePx(4), voicePx(4), voicePx(4));
  rows->setSpacing(0);
  const bool inArabic = arabic();
  const VoiceGenVoice& selected = voiceGenVoiceNamed(bloc_->state().selectedVoice);
  for (const VoiceGenVoice& voice : voiceGenVoices()) {
    // The selected voice is a reference into the same table this loop runs over, so comparing
    // addresses marks exactly that row. A selected name the table lacks falls back to the first
    // voice, and the first row is then the marked one.
    const bool chosen = &voice == &selected;
    auto* item = new QPushButton(content);
    item->setObjectName(QStringLiteral("voiceGenVoice_") + voice.nameText());
    item->setFlat(true);
    item->setCursor(Qt::PointingHandCursor);
    item->setIcon(QIcon(voiceGenderMark(voice, chosen)));
    item->setText(voiceGenShownName(voice, inArabic));
    QFont font = item->font();
    font.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
    item->setFont(font);
    item->setStyleSheet(QStringLiteral("text-align: start; padding: %1px %2px;").arg(voicePx(6)).arg(voicePx(10)));
    item->setMinimumWidth(voicePx(180));
    // The name is copied as a text, so the handler does not depend on the loop's variables. The
    // choice is added before the menu closes.
    connect(item, &QPushButton::clicked, this, [this, name = voice.nameText()] {
      bloc_->add(vgev::SetVoice{name});
      voiceMenuController_->close();
    });
    // The sample plays without choosing the voice.
    auto* sample = new QToolButton(content);
    // The object name doubles as the key: renderSampleButtons() cuts the prefix off to get the
    // voice back, and sampleButton() searches by it. The prefix has to stay the same in all three
    // places.
    sample->setObjectName(QStringLiteral("voiceGenSample_") + voice.nameText());
    sample->setAutoRaise(true);
    sample->setFixedSize(voicePx(32), voicePx(32));
    sample->setIconSize(QSize(voicePx(18), voicePx(18)));
    sample->setCursor(Qt::PointingHandCursor);
    connect(sample, &QToolButton::clicked, this, [this, url = voiceGenDemoUrl(voice.nameText())] {
      // One button toggles. A sample that is playing is paused; one that is paused, stopped or not
      // loaded is sent as PlayAudio, and what that means for the player is left to the bloc.
      if (bloc_->state().isPlaying(url)) {
        bloc_->add(vgev::PauseAudio{});
      } else {
        bloc_->add(vgev::PlayAudio{url});
      }
    });
    sampleButtons_.append(sample);
    auto* line = new QHBoxLayout;
    line->setSpacing(voicePx(4));
    line->addWidget(item, 1);
    line->addWidget(sample);
    rows->addLayout(line);
  }
  scroll->setWidget(content);
  renderSampleButtons();
  // The list is as high as its rows up to 360, then it scrolls. With 30 voices and sample buttons
  // 32 high, the rows alone need at least 30 * 32 = 960 at scale 1, so the limit applies.
  scroll->setFixedHeight(std::min(content->sizeHint().height(), voicePx(360)));
  // The extra 16 leaves room for the vertical scroll bar. The horizontal one is switched off, so
  // rows wider than the view could not be scrolled to.
  scroll->setFixedWidth(content->sizeHint().width() + voicePx(16));
  return scroll;
}

QList<quelva::AIModel> VoiceGenView::offeredModels() const { return voiceModelsFromConfig(this); }

// The price for what the composer holds right now. The script counts with its outer white space
// removed, so "  Hello  " is charged as 5 characters, and an unchosen model is replaced by the
// default estimate model.
double VoiceGenView::estimatedPrice() const {
  const VoiceGenState& now = bloc_->state();
  const QString model = now.selectedModelId.value_or(QString::fromLatin1(kVoiceGenDefaultEstimateModel));
  return aiCalculatorFor(this)
      .estimateVoiceover(int(now.attachments.size()), now.enhanceScript, model, now.script.trimmed().size())
      .userCostDzd;
}

QString VoiceGenView::generateLabelText() const {
  const auto& actions = voiceTexts().voiceGen().actions();
  return bloc_->state().isGenerating ? actions.generating() : actions.generate();
}

// Brings every widget in line with the current state, language and configuration. It runs after
// each state change, also while typing or playing, so the costly or disturbing steps compare first
// and do nothing when their part is unchanged.
void VoiceGenView::render() {
  const VoiceGenState& now = bloc_->state();
  const auto& texts = voiceTexts().voiceGen();
  title_->setText(texts.title());
  back_->setToolTip(voiceTexts().app().general().back());
  {
    // The arrow points back: the other way in right-to-left.
    const QColor ink = back_->palette().color(QPalette::WindowText);
    QImage arrow = lineIcon(LineIcon::chevron, ink, voicePx(20)).pixmap(voicePx(20), voicePx(20)).toImage();
    if (layoutDirection() == Qt::LeftToRight) arrow = arrow.mirrored(true, false);
    back_->setIcon(QIcon(QPixmap::fromImage(arrow)));
  }
  composer_->field()->setHintText(texts.input().placeholder());
  emptyTitle_->setText(texts.emptyState().title());
  emptySubtitle_->setText(texts.emptyState().subtitle());

  // Only a moved revision may write into the editor. The script alone is no signal, since typing
  // changes it too, and setting the text on each key press would lose the cursor and the undo
  // history.
  if (now.scriptRevision != seenScriptRevision_) {
    seenScriptRevision_ = now.scriptRevision;
    auto* editor = composer_->field()->editor();
    if (editor->toPlainText() != now.script) {
      editor->setPlainText(now.script);
      // setPlainText() leaves the cursor at the start; it is moved so that the user goes on
      // writing after the inserted script.
      editor->moveCursor(QTextCursor::End);
    }
  }
  if (strip_->attachments() != now.attachments) strip_->setAttachments(now.attachments);

  // The model menu.
  const QList<quelva::AIModel> models = offeredModels();
  // Without offered models the whole menu disappears. Each render asks again, so it comes back
  // once the configuration delivers some.
  modelMenu_->setVisible(!models.isEmpty());
  if (!models.isEmpty() && !now.selectedModelId && !defaultModelAsked_) {
    // Asked for at most once per view, and only when there is a model to offer: while the list is
    // still empty the flag stays unset, so a later render can ask.
    defaultModelAsked_ = true;
    // Queued for the next turn of the event loop, because render() itself may be running inside
    // the bloc's stateChanged signal. The view is the timer's context, so nothing fires after it
    // is gone.
    QTimer::singleShot(0, this, [this, id = models.first().id] { bloc_->add(vgev::DefaultModel{id}); });
  }
  // The general word stays on the button when nothing is selected or when the selected id is not
  // among the offered models.
  QString modelText = voiceTexts().voiceGen().fixed().model();
  for (const quelva::AIModel& model : models)
    if (now.selectedModelId == model.id) modelText = model.name.isEmpty() ? model.id : model.name;
  modelButton_->setText(modelText);
  modelButton_->setEnabled(now.selectedModelId.has_value());

  renderVoiceButton();

  // The icon shows the setting by its weight: a stroke of 4.0 while the enhancement is on, the
  // usual stroke while it is off.
  enhance_->setIcon(lineIcon(LineIcon::sparkle, enhance_->palette().color(QPalette::ButtonText), voicePx(20),
                             now.enhanceScript ? 4.0 : kLineIconStroke));
  enhance_->setToolTip(now.enhanceScript ? voiceTexts().voiceGen().fixed().enhancementOn()
                                         : voiceTexts().voiceGen().fixed().enhancementOff());
  enhance_->setChecked(now.enhanceScript);

  renderGenerateButton();
  renderList();
  renderSampleButtons();
  // A loading row's spinner turns while it loads.
  if (now.isBuffering && !spinnerFrames_.isActive()) {
    // A repaint every 50 ms, 20 a second, since the spinner is painted by the delegate and has no
    // timer of its own here. It is started only when none is active, so renders during loading do
    // not restart it, and it is cancelled once loading ends to stop needless repaints.
    spinnerFrames_ = timing::clock().repeating(std::chrono::milliseconds(50), this, [this] { list_->viewport()->update(); });
  } else if (!now.isBuffering) {
    spinnerFrames_.cancel();
  }

  if (now.notice.serial != seenNotice_) {
    // Recorded before the notice is shown, so that a render caused by showing it does not show it
    // again. The serial is compared instead of the text, which lets the same message appear twice
    // in a row.
    seenNotice_ = now.notice.serial;
    showNotice(now.notice);
  }
}

// Shows the voice in one of two forms by the width of the whole window, not of the button: name,
// icon and gender disc when wide, a square icon with the names in its tooltip when narrow. Since a
// resize may cross the limit, resizeEvent() calls it too.
void VoiceGenView::renderVoiceButton() {
  const VoiceGenVoice& voice = voiceGenVoiceNamed(bloc_->state().selectedVoice);
  const QString shown = voiceGenShownName(voice, arabic());
  const QWidget* w = window();
  const bool wide = (w ? w->width() : width()) >= voicePx(kWideVoiceButtonWidth);
  const QColor ink = voiceButton_->palette().color(QPalette::ButtonText);
  if (wide) {
    voiceButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    voiceButton_->setIcon(voiceButtonIcon(voice, ink));
    voiceButton_->setIconSize(QSize(voicePx(36), voicePx(18)));
    voiceButton_->setText(isolatedText(shown));
    voiceButton_->setToolTip(QString());
    // Undoes the fixed width that the narrow form sets. Without these two lines a button that had
    // once been narrow would stay 40 wide and have no room for the name.
    voiceButton_->setMinimumWidth(0);
    voiceButton_->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    voiceButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    voiceButton_->setIcon(lineIcon(kVoiceGenIcon, ink, voicePx(20)));
    voiceButton_->setIconSize(QSize(voicePx(20), voicePx(20)));
    voiceButton_->setText(QString());
    voiceButton_->setFixedSize(voicePx(40), voicePx(40));
    voiceButton_->setToolTip(voiceTexts().voiceGen().fixed().voice(shown, QString::fromLatin1(voice.gender)));
  }
}

// Sets the button's look and its label, either the price or the spinner. The label is a new widget
// each time it changes, so it is rebuilt only when labelKey_ differs.
void VoiceGenView::renderGenerateButton() {
  const VoiceGenState& now = bloc_->state();
  const QString text = generateLabelText();
  const double price = now.isGenerating ? 0 : estimatedPrice();
  // Everything the label shows, joined into one key, with the price to three decimals: 12.5 and
  // 12.5004 both give "12.500" and keep the label. Playback updates, which render often, therefore
  // leave it alone.
  const QString key = text + u'|' + QString::number(price, 'f', 3) + u'|' + QString::number(now.isGenerating);
  // Set before the early return, so that the button's state follows isGenerating whether or not
  // the label is rebuilt.
  generate_->setEnabled(!now.isGenerating);
  if (key == labelKey_) return;
  labelKey_ = key;
  const Theme& theme = currentTheme();
  generate_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; }"
                                          "QPushButton:disabled { background: %4; }")
                               .arg(cssColor(theme.colorScheme.primary), cssColor(theme.colorScheme.onPrimary))
                               .arg(voicePx(20))
                               .arg(cssColor(withOpacity(theme.colorScheme.primary, 60))));
  generateIcon_->setPixmap(lineIcon(kVoiceGenIcon, theme.colorScheme.onPrimary, voicePx(18)).pixmap(voicePx(18), voicePx(18)));
  generateIcon_->setVisible(!now.isGenerating);
  generateSpinner_->setColor(theme.colorScheme.onPrimary);
  generateSpinner_->setVisible(now.isGenerating);
  QWidget* label = nullptr;
  if (now.isGenerating) {
    auto* plain = new QLabel(text, generateLabelHolder_);
    QPalette colours = plain->palette();
    colours.setColor(QPalette::WindowText, theme.colorScheme.onPrimary);
    plain->setPalette(colours);
    label = plain;
  } else {
    label = new AiGenerateLabelWithPrice(text, price, voiceTexts().app().wallet().dzd(), false,
                                         AiPriceBadgeTone::onFilled, 8, generateLabelHolder_);
  }
  label->setObjectName(QStringLiteral("voiceGenGenerateLabel"));
  // The label lies on top of the button; without this it would take the clicks meant for the
  // button beneath.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  showGenerateLabel(generateLabelHolder_, label);
}

// Chooses between the list and the empty state. A request still sending counts as a row, so the
// first generation shows its progress even with no history.
void VoiceGenView::renderList() {
  const VoiceGenState& now = bloc_->state();
  const bool rows = !now.history.isEmpty() || now.hasActiveTasks();
  cardStack_->setCurrentWidget(rows ? static_cast<QWidget*>(list_) : empty_);
  model_->show(now);
  // Asked for in addition to the model's update, because the rows also draw the playback position
  // and player state straight from the bloc's state.
  list_->viewport()->update();
}

// Turns the notice into a text of the current language. The detail is either the whole message or
// the value put in place of the "error" marker. The kind then picks the snack bar; with kind none
// nothing is shown, whatever the text.
void VoiceGenView::showNotice(const VoiceGenNotice& notice) {
  const auto& texts = voiceTexts().voiceGen();
  QString text;
  switch (notice.text) {
    case VoiceGenNotice::Text::noText: text = texts.errors().noText(); break;
    case VoiceGenNotice::Text::generationFailed: text = texts.errors().generationFailed(); break;
    case VoiceGenNotice::Text::generated: text = texts.success().generated(); break;
    case VoiceGenNotice::Text::message: text = notice.detail; break;
    case VoiceGenNotice::Text::playback: text = fillTextMarkers(texts.errors().playback(), {{u"error", notice.detail}}); break;
    case VoiceGenNotice::Text::pause: text = fillTextMarkers(texts.errors().pause(), {{u"error", notice.detail}}); break;
    case VoiceGenNotice::Text::noSound: text = texts.errors().noSound(); break;
  }
  if (notice.kind == VoiceGenNotice::Kind::error) SnackbarContextX::showErrorSnackBar(this, text);
  if (notice.kind == VoiceGenNotice::Kind::success) SnackbarContextX::showSuccessSnackBar(this, text);
}

// Updates the open menu's sample buttons from the playback state. Each button's address is worked
// out again from its object name: "voiceGenSample_Leda" gives "Leda" and from that the sample's
// address, which is compared with the current one.
void VoiceGenView::renderSampleButtons() {
  const VoiceGenState& now = bloc_->state();
  const QColor ink = palette().color(QPalette::WindowText);
  const auto& texts = voiceTexts().voiceGen();
  for (const QPointer<QToolButton>& button : sampleButtons_) {
    // The list holds guarded pointers: a button deleted with its menu reads as null here instead
    // of dangling.
    if (!button) continue;
    const QString url = voiceGenDemoUrl(button->objectName().mid(QStringLiteral("voiceGenSample_").size()));
    const bool loading = now.isLoading(url);
    // A sample that is loading cannot be pressed again until it plays or fails. Loading is also
    // tested before playing when the icon is chosen.
    button->setEnabled(!loading);
    button->setToolTip(loading ? texts.player().buffering() : texts.actions().playDemo());
    const LineIcon icon = loading ? LineIcon::refresh : now.isPlaying(url) ? LineIcon::pause : LineIcon::play;
    button->setIcon(lineIcon(icon, ink, voicePx(18)));
  }
}

// Finds the sample button of a voice by its object name. Returns null when the voice is not listed
// or the menu has not been built, as the buttons exist only from its first opening.
QToolButton* VoiceGenView::sampleButton(const QString& voiceName) const {
  for (const QPointer<QToolButton>& button : sampleButtons_)
    if (button && button->objectName() == QStringLiteral("voiceGenSample_") + voiceName) return button;
  return nullptr;
}

bool VoiceGenView::openBlockingLoader() {
  // Over a hidden screen no loader is opened, and false tells the caller to give up.
  // downloadAudio() and shareAudio() then end without fetching anything or showing a message.
  if (!isVisible()) return false;
  auto* loader = new ModalOverlay(this, false);
  loader->setObjectName(QStringLiteral("voiceGenLoader"));
  loader->holdsNoDraft();
  auto* column = new QVBoxLayout(loader->card());
  column->addWidget(new ProgressSpinner(voicePx(32), loader->card()));
  loader->show();
  loader_ = loader;
  return true;
}

// May be called with no loader open, as the destructor does; the pointer is cleared so that a
// second call does nothing.
void VoiceGenView::closeBlockingLoader() {
  if (loader_) loader_->dismiss();
  loader_.clear();
}

// Opens the address outside the application. It never waits for anything, so it has finished by
// the time the caller goes on. A refused address and a launcher that reports failure end in the
// same message; an exception shows its own text.
QCoro::Task<void> VoiceGenView::launchAudioUrl(QString audioUrl) {
  const QUrl url(audioUrl);
  UrlLauncher& launcher = launcherOrNative(services_.launcher);
  try {
    // Addresses from data open only when they are web addresses.
    if (!isWebAddress(url) || !launcher.open(url))
      SnackbarContextX::showErrorSnackBar(this, voiceTexts().voiceGen().errors().launchUrl());
  } catch (const std::exception& error) {
    SnackbarContextX::showErrorSnackBar(this, voiceTexts().voiceGen().fixed().error(QString::fromUtf8(error.what())));
  }
  co_return;
}

// Fetches the audio behind a blocking loader and hands it over to be kept. The strings are taken
// by value, since the coroutine outlives the signal whose arguments they were.
QCoro::Task<void> VoiceGenView::downloadAudio(QString audioUrl, QString text) {
  // The view can be destroyed during either wait. After each one this guard is checked before any
  // member is touched.
  QPointer<VoiceGenView> self(this);
  if (!openBlockingLoader()) co_return;
  // Both messages are read before the first wait, so they stay in the language in which the user
  // started.
  const QString failed = voiceTexts().voiceGen().errors().loadAudio();
  const QString saved = voiceTexts().voiceGen().success().saved();
  try {
    auto fetching = bloc_->fetchAudio(audioUrl);
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    if (!self) co_return;
    std::optional<QString> kept;
    if (bytes) {
      auto handing = bloc_->handOverAudio(*bytes, text, QString());
      kept = (co_await std::move(handing)).place;
      if (!self) co_return;
    }
    // Reached by every path that did not throw. No bytes fetched and no place returned both leave
    // `kept` empty and show the failure message; only a known place counts as saved.
    closeBlockingLoader();
    if (kept) {
      SnackbarContextX::showSuccessSnackBar(this, saved);
    } else {
      SnackbarContextX::showErrorSnackBar(this, failed);
    }
  } catch (...) {
    // An exception may also arrive after the view has gone, so the guard comes first here too.
    // Otherwise the loader has to be closed before the message, or the screen would stay blocked.
    if (!self) co_return;
    closeBlockingLoader();
    SnackbarContextX::showErrorSnackBar(this, voiceTexts().voiceGen().fixed().error(errorText(std::current_exception())));
  }
}

// Three results of the fetch lead to three ways on: none is a failure, empty bytes mean that only
// the address can be shared, and real bytes are handed over as a file along with the address. Each
// way closes the loader before its message.
QCoro::Task<void> VoiceGenView::shareAudio(QString audioUrl, QString text) {
  QPointer<VoiceGenView> self(this);
  if (!openBlockingLoader()) co_return;
  const QString failed = voiceTexts().voiceGen().errors().loadAudio();
  try {
    auto fetching = bloc_->fetchAudio(audioUrl);
    const std::optional<QByteArray> bytes = co_await std::move(fetching);
    if (!self) co_return;
    if (!bytes) {
      closeBlockingLoader();
      SnackbarContextX::showErrorSnackBar(this, failed);
      co_return;
    }
    if (bytes->isEmpty()) {
      // Nothing to hand over but the address: the desktop's share of a
      // text is the clipboard.
      const bool copied = copyToClipboard(clipboardOrNative(services_.clipboard), audioUrl);
      closeBlockingLoader();
      if (copied) {
        SnackbarContextX::showSuccessSnackBar(this, voiceTexts().voiceGen().fixed().shared());
      } else {
        SnackbarContextX::showErrorSnackBar(this, copyFailedText());
      }
      co_return;
    }
    auto handing = bloc_->handOverAudio(*bytes, text, audioUrl);
    const GeneratedFileHandOver handed = co_await std::move(handing);
    if (!self) co_return;
    closeBlockingLoader();
    // Tested before the place, because a missing place alone is no error here: it means the user
    // cancelled. Only the combination with notWritten is reported as a failure.
    if (handed.notWritten) {
      SnackbarContextX::showErrorSnackBar(this, failed);
      co_return;
    }
    const std::optional<QString>& kept = handed.place;
    // A cancelled share says nothing.
    if (kept) SnackbarContextX::showSuccessSnackBar(this, voiceTexts().voiceGen().fixed().shared());
  } catch (...) {
    if (!self) co_return;
    closeBlockingLoader();
    SnackbarContextX::showErrorSnackBar(this, voiceTexts().voiceGen().fixed().error(errorText(std::current_exception())));
  }
}

void VoiceGenView::dismissKeyboard() {
  // Focus is taken away only when it lies inside this view, so that an editor elsewhere in the
  // window keeps it. With no focused widget nothing happens.
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
}

void VoiceGenView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  wave_->setGeometry(rect());
  renderVoiceButton();
}

void VoiceGenView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The configuration's provider is found once the screen is in the tree.
  if (!configWatched_) {
    // Looked up through the widget's parents, which are not in place in the constructor. When none
    // is found the flag stays false and the next show tries again; once found, the flag keeps
    // repeated shows from connecting twice and rendering several times per change.
    if (ConfigProvider* provider = ConfigProvider::of(this)) {
      configWatched_ = true;
      connect(provider, &ConfigProvider::configChanged, this, &VoiceGenView::render);
    }
  }
  // Rendered on each show, since the offered models and the price depend on a configuration that
  // may not have been reachable before, and the window's width may be different now.
  render();
}

void VoiceGenView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The back arrow is drawn for one direction and mirrored for the other, so a change of direction
  // has to draw it again.
  if (event->type() == QEvent::LayoutDirectionChange) render();
}

void registerVoiceGenPage(PageRegistry& pages, std::function<VoiceGenViewServices()> services) {
  // The services are built by calling the function for each page request, not once at
  // registration, so every opened studio gets its own set. The request supplies the starting
  // arguments and the parent that owns the view.
  pages.registerPage(QStringLiteral("VoiceGenView"), [services = std::move(services)](const PageRequest& request) {
    return new VoiceGenView(services(), request.arguments, request.parent);
  });
}

}  // namespace ravureda

#include "moc_voice_gen_view.cpp"
