#pragma once
// The interactive map of Algeria's wilayas: the packaged outlines drawn in a
// plain longitude/latitude projection (north up, no latitude correction),
// each wilaya coloured by its caller's style function. The user points at a
// wilaya (hover), taps it (select, then zoom to it), double-taps to zoom in,
// drags to pan, turns the wheel to zoom and uses the three buttons in the
// bottom corner. The caller decides what the colours mean and what a tap does.
//
// Coordinates: "map coordinates" are those of the projection, with their
// origin at the element's top-left corner; the view transform maps them to
// the element's own pixels. The map area keeps the wilayas' aspect ratio and
// is not centred in the element.
//
// Repainting follows the wilayas, the hovered and selected wilaya and the
// transform. A style function that answers differently for the same inputs
// (new counts behind it) takes effect through restyle().

#include "quelva_ravureda/src/features/map/models/state_model.h"
#include "timing/clock.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace ravureda {

class AlgeriaStatesService;
class AnimationController;
class QuelvaAnimatedLogo;

// How one wilaya is drawn. Widths and the shadow's blur are in on-screen
// logical pixels whatever the zoom; the shadow's offset is in map units.
struct StateStyle {
  struct Shadow {
    QColor color;
    QPointF offset;
    double blurRadius = 0;
    friend bool operator==(const Shadow&, const Shadow&) = default;
  };

  QColor fillColor;
  QColor borderColor;
  double borderWidth = 1;
  std::optional<Shadow> shadow;

  friend bool operator==(const StateStyle&, const StateStyle&) = default;
};

// Asked for every wilaya at every paint. `context` is the map element (for
// its palette and direction).
using StateStyleBuilder = std::function<StateStyle(const QWidget* context, const AlgeriaStateModel& state,
                                                   bool isHovered, bool isSelected)>;

class RenderAlgeriaMap final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    // Runs on every tap that hits a wilaya, after the map selected it.
    std::function<void(const AlgeriaStateModel&)> onStateTap;
    // None: a plain outline in the theme's colours.
    StateStyleBuilder styleBuilder;
    bool showLabels = false;
    // The view scale from which names are shown.
    double labelMinScale = 1.5;
    // Scale of the initial and of the reset view.
    double initialScale = 1.0;
    double minScale = 0.5;
    double maxScale = 10.0;
  };

  enum class Phase { loading, calculatingBounds, zeroSize, ready };

  // What the label overlay shows for one wilaya: its text and its box, in the
  // element's pixels.
  struct Label {
    QString text;
    QRectF box;
  };

  // A tap's release waits this long for a second press that would make it a
  // double tap.
  static constexpr std::chrono::milliseconds kDoubleTapTimeout{300};
  // After a tap on a wilaya that was not selected, the zoom waits this long.
  static constexpr std::chrono::milliseconds kTapZoomDelay{50};
  // A bounce at a scale limit comes back this long after it started.
  static constexpr std::chrono::milliseconds kBounceBackDelay{120};

  // `service` none: the process's one service over the packaged outlines.
  explicit RenderAlgeriaMap(Options options, QWidget* parent = nullptr, AlgeriaStatesService* service = nullptr);
  ~RenderAlgeriaMap() override;

  // The first wilaya whose "ref" is `code` or "0" + `code`, or whose English
  // or plain name is `code`.
  [[nodiscard]] std::optional<AlgeriaStateModel> findStateByCode(const QString& code) const;
  // Selects `state` and zooms to it; the tap callback is not called. A
  // wilaya without points is selected and the view stays where it is.
  void animateToState(const AlgeriaStateModel& state);
  // Paints every wilaya again with the current style function, or with
  // `builder` from now on.
  void restyle();
  void restyle(StateStyleBuilder builder);

  // The three buttons' actions.
  void zoomIn();
  void zoomOut();
  void resetView();

  [[nodiscard]] Phase phase() const { return phase_; }
  [[nodiscard]] const QList<AlgeriaStateModel>& states() const { return states_; }
  [[nodiscard]] std::optional<AlgeriaStateModel> hoveredState() const;
  [[nodiscard]] std::optional<AlgeriaStateModel> selectedState() const;
  [[nodiscard]] QTransform viewTransform() const { return transform_; }
  // Moves the view at once, cutting off any animation (the pan does this).
  void setViewTransform(const QTransform& transform);
  [[nodiscard]] bool isAnimating() const;
  // The largest axis scale of `transform`.
  [[nodiscard]] static double scaleOf(const QTransform& transform);

  [[nodiscard]] QSizeF mapSize() const { return mapSize_; }
  // A position in map coordinates; (0, 0) while the map area is empty.
  [[nodiscard]] QPointF projectPoint(double latitude, double longitude) const;
  // The wilaya under `mapPoint` (map coordinates): the first in list order
  // with a ring that holds it by the even-odd rule, each ring on its own.
  [[nodiscard]] std::optional<AlgeriaStateModel> stateAt(const QPointF& mapPoint) const;
  // The bounding box of a wilaya's projected points; empty without points.
  [[nodiscard]] QRectF stateBounds(const AlgeriaStateModel& state) const;
  // The names the overlay shows at the current transform; none when labels
  // are off or the scale is below the label scale.
  [[nodiscard]] QList<Label> visibleLabels() const;

  [[nodiscard]] QAbstractButton* zoomInButton() const { return zoomInButton_; }
  [[nodiscard]] QAbstractButton* zoomOutButton() const { return zoomOutButton_; }
  [[nodiscard]] QAbstractButton* resetButton() const { return resetButton_; }

 signals:
  void phaseChanged(ravureda::RenderAlgeriaMap::Phase phase);
  void hoveredStateChanged();
  void selectedStateChanged();
  void transformChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void takeStates(const QList<AlgeriaStateModel>& states);
  void calculateBoundaries();
  void updateLayout();
  void setPhase(Phase phase);
  void applyTexts();
  void placeButtons();

  [[nodiscard]] std::optional<int> indexAt(const QPointF& mapPoint) const;
  [[nodiscard]] std::optional<int> indexOf(const AlgeriaStateModel& state) const;
  [[nodiscard]] QRectF boundsOf(int index) const;
  void setHovered(std::optional<int> index);
  void setSelected(std::optional<int> index);

  void handleTap(const QPointF& mapPoint);
  void handleDoubleTap(const QPointF& mapPoint);
  void zoomToState(int index);
  void applyZoom(double factor);
  void bounce(double factor);
  [[nodiscard]] QPointF viewportCenterInChildSpace() const;
  void animateTransform(const QTransform& target, std::chrono::milliseconds duration);
  void stopTransformAnimation();

  void paintMapLayer(QPainter& painter) const;
  void paintLabels(QPainter& painter) const;
  void paintAttribution(QPainter& painter) const;

  Options options_;
  QList<AlgeriaStateModel> states_;
  Phase phase_ = Phase::loading;
  double minLat_ = 0;
  double maxLat_ = 0;
  double minLng_ = 0;
  double maxLng_ = 0;
  QSizeF mapSize_;
  QSizeF viewportSize_;
  QTransform transform_;
  std::optional<int> hovered_;
  std::optional<int> selected_;

  // The painted wilayas, kept while what they depend on stays the same.
  struct LayerKey {
    QTransform transform;
    std::optional<int> hovered;
    std::optional<int> selected;
    QSize size;
    qreal ratio = 1;
    friend bool operator==(const LayerKey&, const LayerKey&) = default;
  };
  mutable QImage layer_;
  mutable std::optional<LayerKey> layerKey_;

  // The transform animation: a tween from `from_` to `to_` along the
  // controller's eased value.
  AnimationController* animation_;
  QTransform animationFrom_;
  QTransform animationTo_;
  QMetaObject::Connection animationTick_;
  QMetaObject::Connection animationDone_;

  // The pointer: where the left button went down, whether it moved far
  // enough to pan, and the tap that waits to know it is not a double tap.
  QPointF pressPosition_;
  QTransform pressTransform_;
  bool pressed_ = false;
  bool panning_ = false;
  bool pressWasDoubleTap_ = false;
  QPointF pendingTapPosition_;
  timing::Timer pendingTap_;
  timing::Timer tapZoom_;
  timing::Timer bounceBack_;

  // Only while loading or calculating: the logo animates for as long as it lives.
  QuelvaAnimatedLogo* logo_;
  QLabel* message_;
  QAbstractButton* zoomInButton_;
  QAbstractButton* zoomOutButton_;
  QAbstractButton* resetButton_;
};

}  // namespace ravureda
