#pragma once
// The editing session of one picture: the document and its undo history.
// Every change is one step on the undo stack, and a step keeps only what it
// changed (parameters, paths, a layer): a hundred tune steps cost a few bytes
// each, not a picture each. Only a background replacement keeps the previous
// picture, and shares it with nothing else.

#include "quelva_ravureda/src/image_editor/image_document.h"

#include <QObject>
#include <QUndoStack>

namespace ravureda {

class ImageEditorModel : public QObject {
  Q_OBJECT

 public:
  static constexpr int kUndoLimit = 1000;

  explicit ImageEditorModel(ImageDocument document, QObject* parent = nullptr);

  [[nodiscard]] const ImageDocument& document() const { return document_; }
  [[nodiscard]] QUndoStack& undoStack() { return undoStack_; }
  [[nodiscard]] bool canUndo() const { return undoStack_.canUndo(); }
  [[nodiscard]] bool canRedo() const { return undoStack_.canRedo(); }
  void undo() { undoStack_.undo(); }
  void redo() { undoStack_.redo(); }

  // Gives the layer a fresh id (any id it carries is replaced) and returns it.
  int addLayer(EditorLayer layer);
  void removeLayer(int id);
  // Moves, scales and turns between begin and end are one step per layer, so a
  // drag undoes at once; a transform outside a drag is a step of its own.
  void beginLayerTransform();
  void transformLayer(int id, const LayerTransform& transform);
  void endLayerTransform();
  [[nodiscard]] bool layersBeingTransformed() const { return dragSerial_ != 0; }
  void editText(int id, const TextLayerContent& text);

  void addStroke(const PaintStroke& stroke);
  // Removes, as one step, every stroke that the eraser's path of this width
  // crosses; false (and no step) when it crosses none.
  bool erase(const QVector<QPointF>& path, qreal width);

  void setOrientation(const ImageOrientation& orientation);
  void rotateLeft();
  void flip();
  // The centred crop of that ratio over the whole picture as it is turned now.
  void setCropRatio(CropRatio ratio);
  void resetOrientation();

  void setTune(const TuneValues& tune);
  void setFilter(ImageFilter filter, qreal strength);
  void setBlur(qreal blur);

  // The AI edit's result: the new picture replaces the background in one step.
  // It already shows the crop, turns and adjustments of the capture, so those
  // start afresh; strokes and layers stay.
  void replaceBackground(SharedPicture picture);

  // A tool page's changes, kept as one step: begin when the page opens, commit
  // on its done (one step, or none when the page changed nothing), discard on
  // its close (the document goes back to how it was, and no step is left to
  // redo). Undo and redo wait while a session is open.
  void beginToolSession(const QString& name);
  void commitToolSession();
  void discardToolSession();
  [[nodiscard]] bool toolSessionOpen() const { return sessionOpen_; }

  // For the steps only: change the document and announce it.
  [[nodiscard]] ImageDocument& mutableDocument() { return document_; }
  void announceChange() {
    ++document_.revision;
    emit documentChanged();
  }

 signals:
  void documentChanged();

 private:
  ImageDocument document_;
  QUndoStack undoStack_;
  int nextLayerId_ = 1;
  int dragSerial_ = 0;
  int lastDragSerial_ = 0;
  bool sessionOpen_ = false;
  int sessionChanges_ = 0;
  void closeToolSession(bool keep);
};

}  // namespace ravureda
