/*
 * Holds the edited document and changes it through undo steps. A public call that has something to
 * change pushes a command; QUndoStack runs its redo at once, which writes through mutableDocument
 * and calls announceChange. Commands capture the earlier state when they are built, so they must
 * be built before the change, and they rely on the stack running them strictly in order.
 * Transforms pushed during one layer drag merge into one step, and a tool session gathers its
 * steps into one macro that is kept or dropped as a whole.
 */
#include "quelva_ravureda/src/image_editor/image_editor_model.h"

#include <QUndoCommand>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ravureda {

namespace {

// Command ids that let the stack merge a drag's moves into its first step.
constexpr int kImageEditorTransformCommandId = 4901;

// A step that sets one field of the document (orientation, adjustments) and
// keeps the value before and after, nothing more.
template <typename Value>
class ImageEditorFieldCommand final : public QUndoCommand {
 public:
  // Reads the old value from the document here, so it must be built while that value is still in
  // place; the push then sets the new one.
  ImageEditorFieldCommand(ImageEditorModel* model, Value ImageDocument::*field, Value after, const QString& text)
      : QUndoCommand(text), model_(model), field_(field), before_(model->document().*field), after_(std::move(after)) {}
  void redo() override { apply(after_); }
  void undo() override { apply(before_); }

 private:
  void apply(const Value& value) {
    model_->mutableDocument().*field_ = value;
    model_->announceChange();
  }
  ImageEditorModel* model_;
  Value ImageDocument::*field_;
  Value before_;
  Value after_;
};

// Strokes and layers live on the picture as shown: when a crop, a turn or a
// flip changes what is shown, each point goes with the spot of the source
// picture under it, and a layer turns with the picture.
class OrientationMapping {
 public:
  // The crops are worked out once here, and one mapping then serves all the points of a change.
  OrientationMapping(QSize whole, const ImageOrientation& from, const ImageOrientation& to)
      : whole_(QPoint(0, 0), whole), from_(from), to_(to), fromCrop_(cropOf(from)), toCrop_(cropOf(to)) {}

  // Goes through the source picture's own pixels: out of the old turn and crop, then into the new
  // ones. With no turns and a new crop that starts at (100, 50), a point at (300, 200) moves to
  // (200, 150) and stays on the same spot of the picture.
  [[nodiscard]] QPointF map(QPointF shown) const {
    const QPointF source = unorientPoint(shown, QSizeF(fromCrop_.size()), from_.quarterTurnsLeft, from_.flipped) +
                           QPointF(fromCrop_.topLeft());
    return orientPoint(source - QPointF(toCrop_.topLeft()), QSizeF(toCrop_.size()), to_.quarterTurnsLeft, to_.flipped);
  }
  // Clockwise degrees on the picture shown before to those on the picture
  // shown after: back through the old flip and turns, on through the new.
  [[nodiscard]] qreal turn(qreal degrees) const {
    if (from_.flipped) degrees = -degrees;
    // A layer at 30 degrees on an unflipped picture that is turned left once gets 30 - 90 = -60,
    // so it looks the same against the picture. Turning back gives -60 + 90 = 30.
    degrees += 90.0 * from_.quarterTurnsLeft - 90.0 * to_.quarterTurnsLeft;
    if (to_.flipped) degrees = -degrees;
    // Brings the angle between -180 and 180: 270 becomes -90. Repeated turns do not make it grow.
    return std::remainder(degrees, 360.0);
  }

 private:
  // An empty crop means the whole picture, and a crop that reaches beyond the picture counts for
  // the part inside it.
  [[nodiscard]] QRect cropOf(const ImageOrientation& orientation) const {
    return orientation.crop.isEmpty() ? whole_ : orientation.crop.intersected(whole_);
  }
  // Must stay declared before the two crops: members are set in this order, and cropOf reads this
  // one while the crops are being set.
  QRect whole_;
  ImageOrientation from_;
  ImageOrientation to_;
  QRect fromCrop_;
  QRect toCrop_;
};

// A crop, turn or flip step: the orientation, and the strokes and layer
// places it carried along, before and after.
class ImageEditorOrientationCommand final : public QUndoCommand {
 public:
  // Whole copies from before and after, so an undo puts back the exact values instead of mapping
  // them backwards and rounding twice.
  struct Placement {
    ImageOrientation orientation;
    std::vector<PaintStroke> strokes;
    std::vector<std::pair<int, LayerTransform>> layers;  // by layer id
  };

  ImageEditorOrientationCommand(ImageEditorModel* model, Placement before, Placement after)
      : QUndoCommand(QStringLiteral("Crop and rotate")), model_(model), before_(std::move(before)),
        after_(std::move(after)) {}
  void redo() override { apply(after_); }
  void undo() override { apply(before_); }

  // Takes just the transforms from the layers, so applying a placement leaves their text and other
  // content alone.
  static Placement placementOf(const ImageDocument& document) {
    Placement placement{document.orientation, document.strokes, {}};
    placement.layers.reserve(document.layers.size());
    for (const EditorLayer& layer : document.layers) placement.layers.emplace_back(layer.id, layer.transform);
    return placement;
  }

 private:
  void apply(const Placement& placement) {
    ImageDocument& document = model_->mutableDocument();
    document.orientation = placement.orientation;
    document.strokes = placement.strokes;
    for (const auto& [id, transform] : placement.layers) {
      const int index = document.layerIndex(id);
      // Layers are found by id, since the placement's order need not be the document's; an id that
      // is gone is passed over.
      if (index >= 0) document.layers[size_t(index)].transform = transform;
    }
    model_->announceChange();
  }
  ImageEditorModel* model_;
  Placement before_;
  Placement after_;
};

// The layer goes on at the end, which draws it on top. A redo brings it back under the same id, so
// later steps that name that id still find it.
class ImageEditorAddLayerCommand final : public QUndoCommand {
 public:
  ImageEditorAddLayerCommand(ImageEditorModel* model, EditorLayer layer)
      : QUndoCommand(QStringLiteral("Add layer")), model_(model), layer_(std::move(layer)) {}
  void redo() override {
    model_->mutableDocument().layers.push_back(layer_);
    model_->announceChange();
  }
  void undo() override {
    auto& layers = model_->mutableDocument().layers;
    const int index = model_->document().layerIndex(layer_.id);
    if (index >= 0) layers.erase(layers.begin() + index);
    model_->announceChange();
  }

 private:
  ImageEditorModel* model_;
  EditorLayer layer_;
};

// Keeps a copy of the layer and its place, so an undo puts it back at the same height in the
// drawing order. The index stays right because the stack has undone later steps by then.
class ImageEditorRemoveLayerCommand final : public QUndoCommand {
 public:
  ImageEditorRemoveLayerCommand(ImageEditorModel* model, int index)
      : QUndoCommand(QStringLiteral("Remove layer")), model_(model), index_(index),
        layer_(model->document().layers[size_t(index)]) {}
  void redo() override {
    auto& layers = model_->mutableDocument().layers;
    layers.erase(layers.begin() + index_);
    model_->announceChange();
  }
  void undo() override {
    auto& layers = model_->mutableDocument().layers;
    layers.insert(layers.begin() + index_, layer_);
    model_->announceChange();
  }

 private:
  ImageEditorModel* model_;
  int index_;
  EditorLayer layer_;
};

// Moves a layer from one transform to another. A drag pushes many of these, and they fold into the
// first.
class ImageEditorTransformCommand final : public QUndoCommand {
 public:
  ImageEditorTransformCommand(ImageEditorModel* model, int layerId, LayerTransform before, LayerTransform after,
                              int dragSerial)
      : QUndoCommand(QStringLiteral("Transform layer")), model_(model), layerId_(layerId), before_(before),
        after_(after), dragSerial_(dragSerial) {}
  // The stack offers a new command to the one before it when both have the same id, so all the
  // transforms share this one.
  [[nodiscard]] int id() const override { return kImageEditorTransformCommandId; }
  bool mergeWith(const QUndoCommand* other) override {
    // The cast holds because the stack compares ids first and this class alone in the file uses
    // that id.
    const auto* next = static_cast<const ImageEditorTransformCommand*>(other);
    // Serial 0 means a change outside a drag and stands as its own step. Two drags of one layer
    // have different serials and stay apart too.
    if (dragSerial_ == 0 || next->dragSerial_ != dragSerial_ || next->layerId_ != layerId_) return false;
    // The first command's earlier value is left alone, so a drag from 0 to 3 and on to 7 ends as
    // one step from 0 to 7. The newer command has already run by now.
    after_ = next->after_;
    return true;
  }
  void redo() override { apply(after_); }
  void undo() override { apply(before_); }

 private:
  void apply(const LayerTransform& transform) {
    const int index = model_->document().layerIndex(layerId_);
    if (index < 0) return;
    model_->mutableDocument().layers[size_t(index)].transform = transform;
    model_->announceChange();
  }
  ImageEditorModel* model_;
  int layerId_;
  LayerTransform before_;
  LayerTransform after_;
  int dragSerial_;
};

// Remembers the layer's id, not its index, and looks the index up at each run. A layer that is not
// there makes the run do nothing.
class ImageEditorTextCommand final : public QUndoCommand {
 public:
  ImageEditorTextCommand(ImageEditorModel* model, int index, TextLayerContent after)
      : QUndoCommand(QStringLiteral("Edit text")), model_(model), layerId_(model->document().layers[size_t(index)].id),
        before_(model->document().layers[size_t(index)].text), after_(std::move(after)) {}
  void redo() override { apply(after_); }
  void undo() override { apply(before_); }

 private:
  void apply(const TextLayerContent& text) {
    const int index = model_->document().layerIndex(layerId_);
    if (index < 0) return;
    model_->mutableDocument().layers[size_t(index)].text = text;
    model_->announceChange();
  }
  ImageEditorModel* model_;
  int layerId_;
  TextLayerContent before_;
  TextLayerContent after_;
};

// The undo takes off the last stroke without comparing it: steps are undone newest first, so the
// last stroke is the one this command added.
class ImageEditorStrokeCommand final : public QUndoCommand {
 public:
  ImageEditorStrokeCommand(ImageEditorModel* model, PaintStroke stroke)
      : QUndoCommand(QStringLiteral("Paint")), model_(model), stroke_(std::move(stroke)) {}
  void redo() override {
    model_->mutableDocument().strokes.push_back(stroke_);
    model_->announceChange();
  }
  void undo() override {
    model_->mutableDocument().strokes.pop_back();
    model_->announceChange();
  }

 private:
  ImageEditorModel* model_;
  PaintStroke stroke_;
};

// Takes out whole strokes and can put each back in its old place, which matters because later
// strokes are drawn over earlier ones.
class ImageEditorEraseCommand final : public QUndoCommand {
 public:
  // `removed`: the erased strokes with their places, in rising order.
  ImageEditorEraseCommand(ImageEditorModel* model, std::vector<std::pair<size_t, PaintStroke>> removed)
      : QUndoCommand(QStringLiteral("Erase")), model_(model), removed_(std::move(removed)) {}
  void redo() override {
    auto& strokes = model_->mutableDocument().strokes;
    // From the highest place down, so an erasure does not shift the places still to come. Taking 1
    // and 3 from a, b, c, d removes d, then b, and leaves a, c.
    for (auto it = removed_.rbegin(); it != removed_.rend(); ++it) strokes.erase(strokes.begin() + long(it->first));
    model_->announceChange();
  }
  void undo() override {
    auto& strokes = model_->mutableDocument().strokes;
    // Rising order rebuilds the list step by step: b goes in at 1 to give a, b, c, then d at 3.
    for (const auto& [index, stroke] : removed_) strokes.insert(strokes.begin() + long(index), stroke);
    model_->announceChange();
  }

 private:
  ImageEditorModel* model_;
  std::vector<std::pair<size_t, PaintStroke>> removed_;
};

// Swaps the picture together with the orientation and adjustments that were made for it; strokes
// and layers stay as they are.
class ImageEditorBackgroundCommand final : public QUndoCommand {
 public:
  ImageEditorBackgroundCommand(ImageEditorModel* model, SharedPicture picture)
      : QUndoCommand(QStringLiteral("Replace background")), model_(model), beforePicture_(model->document().picture),
        beforeOrientation_(model->document().orientation), beforeAdjustments_(model->document().adjustments),
        afterPicture_(std::move(picture)) {}
  // The new picture starts with the default orientation and adjustments, since a crop in the old
  // picture's pixels would not suit it.
  void redo() override { apply(afterPicture_, {}, {}); }
  void undo() override { apply(beforePicture_, beforeOrientation_, beforeAdjustments_); }

 private:
  void apply(const SharedPicture& picture, const ImageOrientation& orientation, const ImageAdjustments& adjustments) {
    auto& document = model_->mutableDocument();
    document.picture = picture;
    document.orientation = orientation;
    document.adjustments = adjustments;
    model_->announceChange();
  }
  ImageEditorModel* model_;
  SharedPicture beforePicture_;
  ImageOrientation beforeOrientation_;
  ImageAdjustments beforeAdjustments_;
  SharedPicture afterPicture_;
};

}  // namespace

ImageEditorModel::ImageEditorModel(ImageDocument document, QObject* parent)
    : QObject(parent), document_(std::move(document)) {
  // Set while the stack is still empty, because Qt ignores a limit given to a stack that holds
  // commands.
  undoStack_.setUndoLimit(kUndoLimit);
  // New ids start above those already in the document: layers 3 and 7 lead to at least 8, so a
  // lookup by id stays unambiguous.
  for (const auto& layer : document_.layers) nextLayerId_ = std::max(nextLayerId_, layer.id + 1);
}

int ImageEditorModel::addLayer(EditorLayer layer) {
  // Replaces whatever id the caller put in. Ids count upwards and are not handed out again after a
  // removal, so old undo steps keep pointing at the right layer.
  layer.id = nextLayerId_++;
  const int id = layer.id;
  undoStack_.push(new ImageEditorAddLayerCommand(this, std::move(layer)));
  return id;
}

void ImageEditorModel::removeLayer(int id) {
  const int index = document_.layerIndex(id);
  if (index < 0) return;
  undoStack_.push(new ImageEditorRemoveLayerCommand(this, index));
}

// Each drag gets a fresh number, and transforms pushed under it merge with one another.
// endLayerTransform must follow, or later changes to the same layer would join this drag's step.
void ImageEditorModel::beginLayerTransform() { dragSerial_ = ++lastDragSerial_; }

void ImageEditorModel::transformLayer(int id, const LayerTransform& transform) {
  const int index = document_.layerIndex(id);
  if (index < 0) return;
  const LayerTransform before = document_.layers[size_t(index)].transform;
  // Pointer moves that change nothing push nothing, so a mere click on a layer leaves no undo
  // step.
  if (before == transform) return;
  undoStack_.push(new ImageEditorTransformCommand(this, id, before, transform, dragSerial_));
}

void ImageEditorModel::endLayerTransform() { dragSerial_ = 0; }

// An unknown id and an unchanged text are both passed over without an undo step.
void ImageEditorModel::editText(int id, const TextLayerContent& text) {
  const int index = document_.layerIndex(id);
  if (index < 0 || document_.layers[size_t(index)].text == text) return;
  undoStack_.push(new ImageEditorTextCommand(this, index, text));
}

void ImageEditorModel::addStroke(const PaintStroke& stroke) {
  if (stroke.points.isEmpty()) return;
  undoStack_.push(new ImageEditorStrokeCommand(this, stroke));
}

// A stroke goes as a whole as soon as the path touches it; no stroke is cut. Returns whether
// something was erased.
bool ImageEditorModel::erase(const QVector<QPointF>& path, qreal width) {
  if (path.isEmpty()) return false;
  PaintStroke eraser;
  eraser.points = path;
  eraser.width = width;
  // A single tap still has an area to hit.
  if (eraser.points.size() == 1) eraser.points.append(eraser.points.front() + QPointF(0.01, 0));
  // The path is given an outline like any stroke, so the width of both the eraser and the stroke
  // counts in the test.
  const QPainterPath eraserArea = strokeOutline(eraser);
  std::vector<std::pair<size_t, PaintStroke>> removed;
  for (size_t i = 0; i < document_.strokes.size(); ++i) {
    // Collected by rising index, the order ImageEditorEraseCommand needs for its undo.
    if (strokeOutline(document_.strokes[i]).intersects(eraserArea)) removed.emplace_back(i, document_.strokes[i]);
  }
  if (removed.empty()) return false;
  undoStack_.push(new ImageEditorEraseCommand(this, std::move(removed)));
  return true;
}

// Crop, quarter turns and flip all pass through here, so strokes and layers are carried along in
// each case.
void ImageEditorModel::setOrientation(const ImageOrientation& orientation) {
  if (orientation == document_.orientation) return;
  using Command = ImageEditorOrientationCommand;
  Command::Placement before = Command::placementOf(document_);
  Command::Placement after = before;
  after.orientation = orientation;
  // Without a picture there is no size to map by, so the orientation changes alone.
  if (document_.picture) {
    const OrientationMapping mapping(document_.picture->size(), document_.orientation, orientation);
    // Changing the points here leaves those in `before` as they were: Qt's vector makes its own
    // copy of shared data when it is written to.
    for (PaintStroke& stroke : after.strokes)
      for (QPointF& point : stroke.points) point = mapping.map(point);
    for (auto& [id, transform] : after.layers) {
      transform.position = mapping.map(transform.position);
      transform.rotation = mapping.turn(transform.rotation);
    }
  }
  undoStack_.push(new Command(this, std::move(before), std::move(after)));
}

void ImageEditorModel::rotateLeft() {
  ImageOrientation next = document_.orientation;
  // Wraps after a full circle: three quarter turns and one more give 0.
  next.quarterTurnsLeft = (next.quarterTurnsLeft + 1) % 4;
  setOrientation(next);
}

void ImageEditorModel::flip() {
  ImageOrientation next = document_.orientation;
  next.flipped = !next.flipped;
  setOrientation(next);
}

// Measures the ratio on the whole picture, not on the current crop, so choosing several ratios in
// a row does not shrink the result further.
void ImageEditorModel::setCropRatio(CropRatio ratio) {
  if (!document_.picture) return;
  const QSize whole = document_.picture->size();
  const int turns = document_.orientation.quarterTurnsLeft;
  const bool flipped = document_.orientation.flipped;
  const QRect shown = cropRectForRatio(orientedSize(whole, turns), ratio);
  // The ratio is of the picture as the merchant sees it; the crop is kept in the source's pixels.
  const QPointF a = unorientPoint(shown.topLeft(), QSizeF(whole), turns, flipped);
  // The far edge is built from position and width, because QRect's right and bottom lie one pixel
  // short of it: a rectangle 100 wide from 0 has its right at 99.
  const QPointF b = unorientPoint(QPointF(shown.x() + shown.width(), shown.y() + shown.height()), QSizeF(whole),
                                  turns, flipped);
  ImageOrientation next = document_.orientation;
  next.crop = QRectF(a, b).normalized().toRect();
  // A crop of everything is stored as none, the same form the canvas uses, so setOrientation can
  // tell that nothing has changed.
  if (next.crop == QRect(QPoint(0, 0), whole)) next.crop = {};
  setOrientation(next);
}

void ImageEditorModel::resetOrientation() { setOrientation({}); }

// Changes one part of a copy of the adjustments, as the filter and blur setters do. The step
// stores all adjustments, and an undo puts the whole set back.
void ImageEditorModel::setTune(const TuneValues& tune) {
  ImageAdjustments next = document_.adjustments;
  next.tune = tune;
  if (next == document_.adjustments) return;
  undoStack_.push(new ImageEditorFieldCommand<ImageAdjustments>(this, &ImageDocument::adjustments, next,
                                                                QStringLiteral("Tune")));
}

void ImageEditorModel::setFilter(ImageFilter filter, qreal strength) {
  ImageAdjustments next = document_.adjustments;
  next.filter = filter;
  // Limited before the comparison, so asking for 1.5 when 1 is already set counts as no change.
  next.filterStrength = std::clamp<qreal>(strength, 0, 1);
  if (next == document_.adjustments) return;
  undoStack_.push(new ImageEditorFieldCommand<ImageAdjustments>(this, &ImageDocument::adjustments, next,
                                                                QStringLiteral("Filter")));
}

void ImageEditorModel::setBlur(qreal blur) {
  ImageAdjustments next = document_.adjustments;
  next.blur = std::clamp<qreal>(blur, 0, kImageEditorMaxBlur);
  if (next == document_.adjustments) return;
  undoStack_.push(new ImageEditorFieldCommand<ImageAdjustments>(this, &ImageDocument::adjustments, next,
                                                                QStringLiteral("Blur")));
}

void ImageEditorModel::replaceBackground(SharedPicture picture) {
  // A missing or empty picture is refused before a step is made, so the old background stays.
  if (!picture || picture->isNull()) return;
  undoStack_.push(new ImageEditorBackgroundCommand(this, std::move(picture)));
}

void ImageEditorModel::beginToolSession(const QString& name) {
  // Sessions do not nest: a second begin joins the one that is open, and the first close ends it.
  if (sessionOpen_) return;
  sessionOpen_ = true;
  sessionChanges_ = 0;
  // Steps pushed from here until endMacro become parts of one entry, which is undone and redone as
  // a whole.
  undoStack_.beginMacro(name);
  // Counts the changes announced during the session; at the close a count of zero means the macro
  // is empty and can go.
  connect(this, &ImageEditorModel::documentChanged, this, [this] { ++sessionChanges_; });
}

// A session in which nothing changed is dropped like a discarded one, so it leaves no empty entry
// in the history.
void ImageEditorModel::commitToolSession() { closeToolSession(sessionChanges_ > 0); }

void ImageEditorModel::discardToolSession() { closeToolSession(false); }

void ImageEditorModel::closeToolSession(bool keep) {
  if (!sessionOpen_) return;
  sessionOpen_ = false;
  // Done before the revert below, so the changes it announces are not counted. It cuts every link
  // of this signal from the model to itself, so a further such link made elsewhere would go too.
  disconnect(this, &ImageEditorModel::documentChanged, this, nullptr);
  // The macro has to be closed first: while it is open the stack does not undo, and the macro is
  // not yet its newest finished step.
  undoStack_.endMacro();
  if (keep) return;
  // The stack has no way to drop its newest step but an obsolete undo; the
  // step's changes are reverted first, since an obsolete step is dropped unrun.
  auto* step = const_cast<QUndoCommand*>(undoStack_.command(undoStack_.index() - 1));
  if (!step) return;
  // Runs the macro's parts backwards and brings the document to where the session began.
  if (sessionChanges_ > 0) step->undo();
  step->setObsolete(true);
  // Deletes the obsolete step, so it cannot be redone and `step` must not be used after this line.
  undoStack_.undo();
}

}  // namespace ravureda

#include "moc_image_editor_model.cpp"
