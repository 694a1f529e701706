// The forecast chart beside the board: a line through the engine's
// evaluations after its moves, the zero line, White's advantage up, the
// move the board stands on marked. It draws what the core's
// ForecastChart says; a click on a point reports that point's entry.
#pragma once

// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "control/forecast_chart.h"

#include <QChartView>
#include <functional>

class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace velmora::ui {

class ForecastChartView : public QChartView {
  Q_OBJECT

 public:
  explicit ForecastChartView(QWidget* parent = nullptr);

  // Draws the chart, or hides the view when the chart is not shown.
  void ShowChart(const ForecastChart& chart);
  // Told the history entry of a clicked point.
  std::function<void(int entry)> on_point_clicked;

  // For tests: the drawn line, the marker of the current move, the axes.
  QLineSeries* evaluation_line() const { return line_; }
  QScatterSeries* current_marker() const { return marker_; }
  QValueAxis* value_axis() const { return values_; }
  // The entry of the point nearest to a horizontal position.
  int EntryNear(double x) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PointClicked(const QPointF& point);
  void FitValueTicks();

  QLineSeries* line_ = nullptr;
  QLineSeries* zero_ = nullptr;
  QScatterSeries* marker_ = nullptr;
  QValueAxis* moves_ = nullptr;
  QValueAxis* values_ = nullptr;
  std::vector<ChartPoint> points_;
};

}  // namespace velmora::ui
