#include "quelva_ravureda/src/image_editor/image_editor_model.h"

#include <gtest/gtest.h>

using namespace ravureda;

namespace {

ImageDocument imageEditorTestDocument(QSize size = {40, 30}) {
  QImage picture(size, QImage::Format_ARGB32);
  picture.fill(Qt::darkCyan);
  ImageDocument document;
  document.picture = makeSharedPicture(std::move(picture));
  return document;
}

EditorLayer textLayer(const QString& text, QPointF at = {10, 10}) {
  EditorLayer layer;
  layer.kind = LayerKind::text;
  layer.text.text = text;
  layer.transform.position = at;
  return layer;
}

PaintStroke lineStroke(QPointF from, QPointF to) {
  PaintStroke stroke = defaultBrush();
  stroke.mode = PaintMode::line;
  stroke.points = {from, to};
  return stroke;
}

TEST(ImageEditorModel, KeepsAThousandStepsAndUndoesBackToTheFirst) {
  ImageEditorModel model(imageEditorTestDocument());
  for (int step = 1; step <= 1001; ++step) model.setBlur(step % 2 ? 1 : 2);
  // Step 1 set the blur to 1; the 1000 steps after it are what the stack keeps.
  for (int i = 0; i < 1000; ++i) model.undo();
  EXPECT_FALSE(model.canUndo());
  EXPECT_EQ(model.document().adjustments.blur, 1);
  EXPECT_TRUE(model.canRedo());
}

TEST(ImageEditorModel, DragOfFiftyMovesIsOneStep) {
  ImageEditorModel model(imageEditorTestDocument());
  const int id = model.addLayer(textLayer("a"));
  const int before = model.undoStack().count();
  model.beginLayerTransform();
  EXPECT_TRUE(model.layersBeingTransformed());
  for (int i = 1; i <= 50; ++i) model.transformLayer(id, {QPointF(10 + i, 10), 1, 0});
  model.endLayerTransform();
  EXPECT_FALSE(model.layersBeingTransformed());
  EXPECT_EQ(model.undoStack().count(), before + 1);
  EXPECT_EQ(model.document().layers[0].transform.position, QPointF(60, 10));

  // The next drag is a step of its own.
  model.beginLayerTransform();
  model.transformLayer(id, {QPointF(0, 0), 2, 45});
  model.endLayerTransform();
  EXPECT_EQ(model.undoStack().count(), before + 2);
  model.undo();
  EXPECT_EQ(model.document().layers[0].transform.position, QPointF(60, 10));
  model.undo();
  EXPECT_EQ(model.document().layers[0].transform.position, QPointF(10, 10));
}

TEST(ImageEditorModel, LayerStepsUndoAndRedo) {
  ImageEditorModel model(imageEditorTestDocument());
  const int first = model.addLayer(textLayer("first"));
  const int second = model.addLayer(textLayer("second"));
  EXPECT_NE(first, second);
  TextLayerContent edited = model.document().layers[0].text;
  edited.text = "edited";
  edited.color = Qt::yellow;
  model.editText(first, edited);
  model.removeLayer(first);
  ASSERT_EQ(model.document().layers.size(), 1u);
  EXPECT_EQ(model.document().layers[0].id, second);
  model.undo();  // the removal: back in its place
  ASSERT_EQ(model.document().layers.size(), 2u);
  EXPECT_EQ(model.document().layers[0].text.text, "edited");
  model.undo();  // the text edit
  EXPECT_EQ(model.document().layers[0].text.text, "first");
  model.redo();
  EXPECT_EQ(model.document().layers[0].text.color, QColor(Qt::yellow));
}

TEST(ImageEditorModel, EraserRemovesTheStrokesItCrossesInOneStep) {
  ImageEditorModel model(imageEditorTestDocument({200, 200}));
  model.addStroke(lineStroke({10, 10}, {190, 10}));    // crossed
  model.addStroke(lineStroke({10, 100}, {190, 100}));  // left alone
  model.addStroke(lineStroke({10, 30}, {190, 30}));    // crossed
  const int steps = model.undoStack().count();
  EXPECT_TRUE(model.erase({{50, 0}, {50, 40}}, 4));
  EXPECT_EQ(model.undoStack().count(), steps + 1);
  ASSERT_EQ(model.document().strokes.size(), 1u);
  EXPECT_EQ(model.document().strokes[0].points.front(), QPointF(10, 100));
  EXPECT_FALSE(model.erase({{50, 150}, {60, 160}}, 4));  // crosses nothing: no step
  EXPECT_EQ(model.undoStack().count(), steps + 1);
  model.undo();
  ASSERT_EQ(model.document().strokes.size(), 3u);
  EXPECT_EQ(model.document().strokes[2].points.front(), QPointF(10, 30));
}

TEST(ImageEditorModel, CropRatioIsOfThePictureAsTurned) {
  ImageEditorModel model(imageEditorTestDocument({1600, 900}));
  model.setCropRatio(CropRatio::square);
  EXPECT_EQ(model.document().orientation.crop, QRect(350, 0, 900, 900));
  model.resetOrientation();
  model.rotateLeft();
  // Turned, the picture stands 900 × 1600: "16*9" takes the widest band across it.
  model.setCropRatio(CropRatio::sixteenNine);
  EXPECT_EQ(model.document().outputSize(), QSize(900, 506));
  model.flip();
  EXPECT_TRUE(model.document().orientation.flipped);
  model.resetOrientation();
  EXPECT_EQ(model.document().orientation, ImageOrientation{});
  model.undo();
  EXPECT_TRUE(model.document().orientation.flipped);
}

// Drawings and texts are part of the picture: a crop moves them with it, a
// turn or a flip turns them, undo puts them back.
TEST(ImageEditorModel, StrokesAndLayersFollowTheCropTurnsAndFlip) {
  ImageEditorModel model(imageEditorTestDocument({400, 200}));
  model.addStroke(lineStroke({150, 50}, {250, 150}));
  const int sale = model.addLayer(textLayer("SALE", {300, 40}));
  model.transformLayer(sale, {QPointF(300, 40), 1.5, 10});
  const auto stroke = [&] { return model.document().strokes[0].points; };
  const auto layer = [&] { return model.document().layers[0].transform; };

  // 1:1 of 400 × 200 is the middle 200 × 200: the picture moves 100 to the left.
  model.setCropRatio(CropRatio::square);
  ASSERT_EQ(model.document().orientation.crop, QRect(100, 0, 200, 200));
  EXPECT_EQ(stroke(), (QVector<QPointF>{{50, 50}, {150, 150}}));
  EXPECT_EQ(layer(), (LayerTransform{QPointF(200, 40), 1.5, 10}));

  // A left turn of the 200 × 200 crop: (x, y) lands on (y, 200 - x), and the
  // text turns a quarter the other way round with it.
  model.rotateLeft();
  EXPECT_EQ(stroke(), (QVector<QPointF>{{50, 150}, {150, 50}}));
  EXPECT_EQ(layer().position, QPointF(40, 0));
  EXPECT_DOUBLE_EQ(layer().rotation, -80);
  EXPECT_DOUBLE_EQ(layer().scale, 1.5);

  // Mirrored, left to right; the turn of the text mirrors too.
  model.flip();
  EXPECT_EQ(stroke(), (QVector<QPointF>{{150, 150}, {50, 50}}));
  EXPECT_EQ(layer().position, QPointF(160, 0));
  EXPECT_DOUBLE_EQ(layer().rotation, 80);

  // Back to the whole picture, every point is where it was drawn.
  model.resetOrientation();
  EXPECT_EQ(stroke(), (QVector<QPointF>{{150, 50}, {250, 150}}));
  EXPECT_EQ(layer().position, QPointF(300, 40));
  EXPECT_NEAR(layer().rotation, 10, 1e-9);
  // Undo goes back step by step with them.
  model.undo();
  model.undo();
  EXPECT_EQ(stroke(), (QVector<QPointF>{{50, 150}, {150, 50}}));
  EXPECT_EQ(layer().position, QPointF(40, 0));
  model.redo();
  EXPECT_EQ(stroke(), (QVector<QPointF>{{150, 150}, {50, 50}}));

  // A stroke drawn on the turned picture stays on that spot when the turn
  // goes on round: four turns in all bring it back.
  model.addStroke(lineStroke({10, 20}, {30, 40}));
  for (int i = 0; i < 4; ++i) model.rotateLeft();
  EXPECT_EQ(model.document().strokes[1].points, (QVector<QPointF>{{10, 20}, {30, 40}}));
}

TEST(ImageEditorModel, BackgroundReplacementIsOneStepAndKeepsTheLayers) {
  ImageEditorModel model(imageEditorTestDocument());
  const SharedPicture original = model.document().picture;
  model.addLayer(textLayer("kept"));
  model.addStroke(lineStroke({0, 0}, {10, 10}));
  model.setTune({0.5, 0, 0, 0});
  model.rotateLeft();
  QImage edited(64, 48, QImage::Format_ARGB32);
  edited.fill(Qt::magenta);
  model.replaceBackground(makeSharedPicture(edited));
  EXPECT_EQ(model.document().picture->size(), QSize(64, 48));
  EXPECT_EQ(model.document().orientation, ImageOrientation{});
  EXPECT_EQ(model.document().layers.size(), 1u);
  EXPECT_EQ(model.document().strokes.size(), 1u);
  model.undo();
  // The very picture from before, not a copy of it, with its turn and tune.
  EXPECT_EQ(model.document().picture, original);
  EXPECT_EQ(model.document().orientation.quarterTurnsLeft, 1);
  EXPECT_EQ(model.document().adjustments.tune.brightness, 0.5);
  EXPECT_EQ(model.document().layers.size(), 1u);
  EXPECT_EQ(model.document().layers[0].text.text, "kept");
}

TEST(ImageEditorModel, StepsKeepParametersNotPictures) {
  const int before = livePictureCount();
  {
    ImageEditorModel model(imageEditorTestDocument({4000, 3000}));
    for (int i = 0; i < 1000; ++i) model.setTune({(i % 100) / 100.0 - 0.5, 0, 0.1, 0});
    EXPECT_EQ(model.undoStack().count(), 1000);
    EXPECT_LE(livePictureCount() - before, 3);
  }
  EXPECT_EQ(livePictureCount(), before);
}

}  // namespace

namespace {

TEST(ImageEditorModel, AToolSessionIsOneStepOnDoneAndLeavesNothingOnClose) {
  ImageEditorModel model(imageEditorTestDocument());
  model.beginToolSession(QStringLiteral("Paint"));
  model.addStroke(lineStroke({1, 1}, {9, 9}));
  model.addStroke(lineStroke({2, 2}, {8, 8}));
  model.commitToolSession();
  EXPECT_EQ(model.document().strokes.size(), 2u);
  EXPECT_EQ(model.undoStack().count(), 1);
  model.undo();
  EXPECT_TRUE(model.document().strokes.empty());
  model.redo();

  // Closed: the document is as before and no step waits to be redone.
  model.beginToolSession(QStringLiteral("Tune"));
  model.setTune({0.5, 0, 0, 0});
  model.setBlur(2);
  model.discardToolSession();
  EXPECT_EQ(model.document().adjustments, ImageAdjustments{});
  EXPECT_EQ(model.document().strokes.size(), 2u);
  EXPECT_EQ(model.undoStack().count(), 1);
  EXPECT_FALSE(model.canRedo());

  // Done without a change leaves no empty step.
  model.beginToolSession(QStringLiteral("Filter"));
  model.commitToolSession();
  EXPECT_EQ(model.undoStack().count(), 1);
  EXPECT_TRUE(model.canUndo());
}

}  // namespace
