#pragma once
// The full-screen image editor: the canvas with a top bar (close, undo, redo,
// done) and a bottom bar of tools, each tool a page of its own whose changes
// are one step on done and none on close. Always dark and left to right in
// every language; its words follow the interface's language.
//
// Done exports the picture once and hands the PNG over through `finished`;
// leaving gives nothing. Either way the page closes.

#include "quelva_ravureda/src/image_editor/image_editor_model.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QByteArray>
#include <QPointer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QSlider;
class QLineEdit;
class QScrollArea;
class QStackedWidget;

namespace ravureda {

class AnimationController;
class ImageEditorCanvas;

class ImageEditorPage final : public ModalOverlay {
  Q_OBJECT

 public:
  enum class Tool { none, paint, text, cropRotate, tune, filter, blur };

  // Opens on a picture already read; see openImageDocument.
  ImageEditorPage(QWidget* context, ImageDocument document);
  // Opens empty under the loading overlay; setDocument shows the picture.
  explicit ImageEditorPage(QWidget* context);
  ~ImageEditorPage() override;

  // Opens under the loading overlay on the picture at `address` (http or
  // https, through the shared image cache). A picture that does not arrive
  // shows the error and closes the page. Closing while it loads leaves
  // nothing: the late picture finds no page and is handed to no one.
  static ImageEditorPage* openAddress(QWidget* context, const QUrl& address);

  void setDocument(ImageDocument document);
  void setLoading(bool loading);
  [[nodiscard]] bool loading() const;

  [[nodiscard]] ImageEditorModel* model() const { return model_.get(); }
  [[nodiscard]] ImageEditorCanvas* canvas() const { return canvas_; }

  // The editor's operations and queries.
  void openTool(Tool tool);
  void closeTool();  // discards the tool's changes
  void finishTool();  // keeps them as one step
  [[nodiscard]] Tool openTool() const { return tool_; }
  [[nodiscard]] bool subEditorOpen() const { return tool_ != Tool::none; }
  [[nodiscard]] bool canUndo() const;
  [[nodiscard]] bool canRedo() const;
  [[nodiscard]] bool layersBeingTransformed() const;
  // A stroke is being drawn on the paint page: its top bar steps aside.
  [[nodiscard]] bool strokeBeingDrawn() const;
  void undo();
  void redo();
  // Asks first when there are edits; leaves at once otherwise.
  void close();
  // Exports and hands the picture over once; later calls do nothing.
  void done();
  // Adds a layer as one step, centred on the picture unless it has a place.
  int addLayer(EditorLayer layer);
  // Opens the sticker page; an emoji chosen there lands at scale 5.
  void openStickerPage();

  // The caller's own widgets over the page (an action bar, a prompt bar),
  // laid over the whole of it and hidden while a layer is transformed; a
  // main-page overlay also while a tool page is open.
  // With a `fade`, the overlay fades in and out over it rather than showing
  // and hiding at once.
  enum class OverlayScope { mainPage, everyPage };
  void addMainOverlay(QWidget* overlay, OverlayScope scope = OverlayScope::mainPage,
                      std::chrono::milliseconds fade = std::chrono::milliseconds(0));
  // How much of a fading overlay shows now, 0 to 1 (1 for one that does not fade).
  [[nodiscard]] double overlayPresence(const QWidget* overlay) const;
  // Off when the caller's action bar stands in for the page's own top bar and
  // main bottom bar; the tool pages keep their own bottom bars.
  void setOwnBarsShown(bool shown);
  // What the sticker page's stickers tab shows: the caller's widget, given the
  // function that adds a layer and the sheet's scroll area.
  using StickerTabFactory = std::function<QWidget*(std::function<void(EditorLayer)> addLayer, QScrollArea* sheet)>;
  void setStickerTab(StickerTabFactory factory) { stickerTab_ = std::move(factory); }

  // Named parts, for tests and the caller's layout.
  [[nodiscard]] QWidget* topBar() const { return topBar_; }
  [[nodiscard]] QWidget* bottomBar() const { return bottomBar_; }
  [[nodiscard]] QWidget* toolBar() const { return toolBar_; }

 signals:
  // Emitted once, before the page closes, with the exported PNG.
  void finished(const QByteArray& png);
  // Undo, redo, the open tool, a transform or a stroke being drawn changed.
  void editorStateChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  void refresh();
  QWidget* buildTopBar();
  QWidget* buildMainBottomBar();
  QWidget* buildPaintBar();
  QWidget* buildTextBar();
  QWidget* buildCropBar();
  QWidget* buildTuneBar();
  QWidget* buildFilterBar();
  QWidget* buildBlurBar();
  void leave();
  void leaveTool();
  void fitCanvas();
  void raiseOverlays();
  static QCoro::Task<void> loadAddress(QPointer<ImageEditorPage> page, QUrl address);

  std::unique_ptr<ImageEditorModel> model_;
  ImageEditorCanvas* canvas_ = nullptr;
  QWidget* topBar_ = nullptr;
  QWidget* bottomBar_ = nullptr;
  QWidget* toolTopBar_ = nullptr;
  QWidget* toolBar_ = nullptr;
  QWidget* backdrop_ = nullptr;
  QWidget* loadingOverlay_ = nullptr;
  QWidget* textSizeBox_ = nullptr;
  QSlider* textSize_ = nullptr;
  QLabel* toolTitle_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* redo_ = nullptr;
  QPushButton* done_ = nullptr;
  struct Overlay {
    QPointer<QWidget> widget;
    OverlayScope scope;
    AnimationController* fade = nullptr;
  };
  void presentOverlay(const Overlay& overlay, bool shown);
  QList<Overlay> overlays_;
  bool ownBars_ = true;
  Tool tool_ = Tool::none;
  // The text page's draft and the layer it edits (0 for a new one).
  TextLayerContent textDraft_;
  int textLayer_ = 0;
  QLineEdit* textField_ = nullptr;
  bool finishing_ = false;
  StickerTabFactory stickerTab_;
};

// The tool page's title ("Paint", "Crop and rotate"); empty for the main page.
[[nodiscard]] QString imageToolTitle(ImageEditorPage::Tool tool);

// Opens the editor on `bytes` over the overlay layer of `context`; the edited
// picture as PNG, or none when the merchant leaves or the bytes are no picture.
// `stickers` fills the sticker page's Stickers tab.
QCoro::Task<std::optional<QByteArray>> editImage(QWidget* context, QByteArray bytes,
                                                 ImageEditorPage::StickerTabFactory stickers = {});
// The Stickers tab of a page that editImage opens without one of its own (the
// sticker library sits in a higher folder, which sets it once).
void setDefaultStickerTab(ImageEditorPage::StickerTabFactory factory);
// The same on the picture at `address`, loaded under the editor's loading overlay.
QCoro::Task<std::optional<QByteArray>> editImageAt(QWidget* context, QUrl address);

}  // namespace ravureda
