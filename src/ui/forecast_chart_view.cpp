// The forecast chart on Qt Charts.
#include "ui/forecast_chart_view.h"

#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <cmath>

namespace velmora::ui {

namespace {

constexpr int kChartHeight = 170;
// Below this height five value labels do not fit beside the axis (the
// chart shows "..." for each): the axis keeps the bottom, zero and top.
constexpr int kFiveValueTicksHeight = 150;
constexpr double kMarkerSize = 11.0;

}  // namespace

// The chart is handed over at construction: a view made without one makes
// its own, which setChart() would then leave behind.
ForecastChartView::ForecastChartView(QWidget* parent) : QChartView(new QChart, parent) {
  setObjectName("forecast_chart");
  QChart* chart = this->chart();
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);

  zero_ = new QLineSeries(chart);
  QPen zero_pen(Qt::gray);
  zero_pen.setStyle(Qt::DashLine);
  zero_->setPen(zero_pen);
  line_ = new QLineSeries(chart);
  line_->setPen(QPen(QColor(20, 90, 170), 2));
  line_->setPointsVisible(true);
  marker_ = new QScatterSeries(chart);
  marker_->setMarkerSize(kMarkerSize);
  marker_->setColor(QColor(220, 60, 30));
  marker_->setBorderColor(Qt::black);
  chart->addSeries(zero_);
  chart->addSeries(line_);
  chart->addSeries(marker_);

  moves_ = new QValueAxis(chart);
  moves_->setLabelFormat("%d");
  values_ = new QValueAxis(chart);
  values_->setLabelFormat("%d");
  chart->addAxis(moves_, Qt::AlignBottom);
  chart->addAxis(values_, Qt::AlignLeft);
  // An axis can be attached only once both it and the series belong to the chart, so this loop has
  // to follow addSeries and addAxis.
  for (QAbstractSeries* series : {static_cast<QAbstractSeries*>(zero_), static_cast<QAbstractSeries*>(line_),
                                  static_cast<QAbstractSeries*>(marker_)}) {
    series->attachAxis(moves_);
    series->attachAxis(values_);
  }
  connect(line_, &QLineSeries::clicked, this, &ForecastChartView::PointClicked);
  // The marker is drawn over the line's own point, so a click on the current move lands here
  // instead of on line_.
  connect(marker_, &QScatterSeries::clicked, this, &ForecastChartView::PointClicked);

  setRenderHint(QPainter::Antialiasing);
  setMinimumHeight(kChartHeight);
  hide();
}

void ForecastChartView::ShowChart(const ForecastChart& chart) {
  points_ = chart.points;
  QList<QPointF> line;
  for (const ChartPoint& point : chart.points) line.append(QPointF(point.entry, point.shown_value));
  line_->replace(line);
  marker_->clear();
  if (chart.current >= 0 && chart.current < static_cast<int>(chart.points.size())) {
    const ChartPoint& current = chart.points[static_cast<std::size_t>(chart.current)];
    marker_->append(current.entry, current.shown_value);
  }
  const int first = chart.points.empty() ? 1 : chart.points.front().entry;
  const int last = chart.points.empty() ? 2 : std::max(chart.points.back().entry, first + 1);
  moves_->setRange(first, last);
  moves_->setTickCount(std::min(last - first + 1, 9));
  values_->setRange(-chart.range, chart.range);
  FitValueTicks();
  zero_->replace(QList<QPointF>{QPointF(first, 0), QPointF(last, 0)});
  if (chart.current >= 0) {
    const ChartPoint& current = chart.points[static_cast<std::size_t>(chart.current)];
    setToolTip(QString::fromStdString(current.label));
  } else {
    setToolTip({});
  }
  setVisible(chart.shown);
}

void ForecastChartView::resizeEvent(QResizeEvent* event) {
  FitValueTicks();
  QChartView::resizeEvent(event);
}

void ForecastChartView::FitValueTicks() { values_->setTickCount(height() >= kFiveValueTicksHeight ? 5 : 3); }

int ForecastChartView::EntryNear(double x) const {
  int entry = 0;
  double distance = 0;
  for (const ChartPoint& point : points_) {
    const double here = std::abs(point.entry - x);
    // Entry 0 means that nothing has been found yet, so the first point is taken at any distance.
    // A tie keeps the earlier point: between entries 3 and 5, x = 4 gives 3.
    if (entry == 0 || here < distance) {
      entry = point.entry;
      distance = here;
    }
  }
  return entry;
}

void ForecastChartView::PointClicked(const QPointF& point) {
  const int entry = EntryNear(point.x());
  if (entry != 0 && on_point_clicked) on_point_clicked(entry);
}

}  // namespace velmora::ui
