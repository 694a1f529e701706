// The clocks panel.
#include "ui/clocks_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

// Builds two bordered faces, each a name followed by three enlarged digit labels with colons
// between them, and rewrites them from the ClockFace values handed in. Both faces must exist
// before Relabel and ShowClocks run, because these write through label pointers that MakeFace
// fills. The overrun flag is stored beside the labels, so a query about it need not read a colour
// back.
constexpr int kWhiteEntry = 650;
constexpr int kBlackEntry = 655;

QLabel* DigitLabel(QWidget* parent) {
  QLabel* label = PlainLabel(parent);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 1.6);
  font.setBold(true);
  font.setStyleHint(QFont::Monospace);
  label->setFont(font);
  return label;
}

}  // namespace

ClocksPanel::ClocksPanel(const InterfaceTexts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(MakeFace(white_, "paneltime1", "Label_white"));
  layout->addStretch();
  layout->addWidget(MakeFace(black_, "paneltime2", "Label_black"));
  Relabel();
  ShowClocks(ClockFace{}, ClockFace{});
}

// One side: its name, then hours : minutes : seconds.
QWidget* ClocksPanel::MakeFace(Face& face, const char* panel_name, const char* label_prefix) {
  auto* panel = new QFrame(this);
  panel->setObjectName(panel_name);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(panel);
  face.name = PlainLabel(panel);
  row->addWidget(face.name);
  row->addSpacing(6);
  for (int part = 0; part < 3; ++part) {
    if (part > 0) {
      QLabel* colon = DigitLabel(panel);
      colon->setText(QStringLiteral(":"));
      row->addWidget(colon);
    }
    face.parts[part] = DigitLabel(panel);
    // Numbered from 1: the white side gets Label_white1 for the hours up to Label_white3 for the
    // seconds. The colons stay unnamed.
    face.parts[part]->setObjectName(QString::fromLatin1(label_prefix) + QString::number(part + 1));
    row->addWidget(face.parts[part]);
  }
  return panel;
}

void ClocksPanel::ShowClocks(const ClockFace& white, const ClockFace& black) {
  Show(white_, white);
  Show(black_, black);
}

void ClocksPanel::Show(Face& face, const ClockFace& clock) {
  face.overrun = clock.overrun;
  const QString texts[3] = {Utf8(clock.hours), Utf8(clock.minutes), Utf8(clock.seconds)};
  for (int part = 0; part < 3; ++part) {
    QLabel* label = face.parts[part];
    label->setText(texts[part]);
    QPalette palette = label->palette();
    // The colour is set on every update, not only on overrun, so a face turns black again as soon
    // as a later ClockFace no longer reports one.
    palette.setColor(QPalette::WindowText, clock.overrun ? QColor(Qt::red) : QColor(Qt::black));
    label->setPalette(palette);
  }
}

void ClocksPanel::Relabel() {
  white_.name->setText(TextOf(texts_, kWhiteEntry));
  black_.name->setText(TextOf(texts_, kBlackEntry));
}

// Reads the labels back, so the answer is what is on display: "1", "05" and "09" give "1:05:09". A
// positive side means White; zero and negative values both mean Black.
QString ClocksPanel::Shown(int side) const {
  const Face& face = side > 0 ? white_ : black_;
  return face.parts[0]->text() + ':' + face.parts[1]->text() + ':' + face.parts[2]->text();
}

bool ClocksPanel::ShowsOverrun(int side) const { return (side > 0 ? white_ : black_).overrun; }

}  // namespace velmora::ui
