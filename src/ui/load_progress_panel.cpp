// The load progress panel.
#include "ui/load_progress_panel.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

constexpr int kStopEntry = 1490;  // "Stop"
// The bar counts in thousandths, so that counts beyond an int fit.
constexpr int kBarSteps = 1000;

}  // namespace

// The texts are kept by reference for later Relabel calls, so they must outlive the panel.
LoadProgressPanel::LoadProgressPanel(const InterfaceTexts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
  what_ = PlainLabel(this);
  count_ = PlainLabel(this);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, kBarSteps);
  bar_->setTextVisible(false);
  stop_ = new QPushButton(this);
  connect(stop_, &QPushButton::clicked, this, [this] {
    // Set before the signal goes out, so a slot that asks stop_requested() already sees true.
    stop_requested_ = true;
    emit stopClicked();
  });
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(what_);
  layout->addWidget(bar_, 1);
  layout->addWidget(count_);
  layout->addWidget(stop_);
  // Needs stop_ to exist, hence after the widgets are made.
  Relabel();
  hide();
}

void LoadProgressPanel::ShowProgress(std::string_view what, long long done, long long total) {
  if (total <= 0) {
    hide();
    return;
  }
  // isHidden() is true only after an explicit hide, so a hidden parent window does not wipe a
  // pending Stop.
  if (isHidden()) stop_requested_ = false;  // a new run
  what_->setText(Utf8(what));
  const long long shown = std::clamp(done, 0LL, total);
  // Multiplying first keeps the fraction: 1 of 3 gives 1000 / 3 = 333, while dividing first would
  // give 0.
  bar_->setValue(static_cast<int>(shown * kBarSteps / total));
  count_->setText(QString::number(shown) + QStringLiteral(" / ") + QString::number(total));
  show();
}

void LoadProgressPanel::Relabel() { stop_->setText(TextOf(texts_, kStopEntry)); }

}  // namespace velmora::ui
