// The window description of TForm1: every control with its place, size,
// caption, font, tab order and handler.
#include <QPalette>
#include <QSize>

#include "render/fonts.h"
#include "ui/builtin_logo.h"
#include "ui/catalogue.h"
#include "ui/mainform.h"

namespace vfoot::ui {

namespace {

// Plain text keeps a caption from being read as markup, and top-left alignment pins it to the
// coordinates given.
QLabel* MakeLabel(QWidget* parent, int left, int top, int width, int height) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, left, top, width, height);
  return label;
}

QPushButton* MakeButton(QWidget* parent, int left, int top, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  Place(button, left, top, 75, 25);
  return button;
}

QLineEdit* MakeEdit(QWidget* parent, int left, int top, const QString& text) {
  auto* edit = new QLineEdit(text, parent);
  Place(edit, left, top, 25, 21);
  return edit;
}

}  // namespace

// The constructor calls this first, when match_ may still be null, so nothing here may run a
// handler that uses the match. Each edit therefore gets its starting text before its textChanged
// is connected.
void TForm1::BuildControls() {
  const QString handCaption = Tr("Window", "Ручное управление игроком  №");
  const QString speedCaption = Tr("Window", "Коэффициент ускорения игры");
  startCaption_ = Tr("Window", "Пуск");
  setWindowTitle(Tr("Window", "Соревнования по виртуальному футболу"));
  // The font the field's numbers and labels are written in, whatever the
  // language: a picture of the match looks the same in every one.
  setFont(render::WindowFont());
  // The background takes the palette's button colour; auto-fill makes the widget paint it even
  // when it has a parent.
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  setFixedSize(800, 553);
  move(-4, -4);

  // Created first so that every other control lies above the view.
  FieldImage = new ImageView(this);
  // A provisional place: InitField resizes the view to the field picture and moves it.
  Place(FieldImage, 104, 8, 105, 105);
  FieldImage->SetOnMouseMove([this](Qt::KeyboardModifiers shift, Qt::MouseButtons buttons, int x, int y) {
    FieldImageMouseMove(shift, buttons, x, y);
  });

  Label4 = MakeLabel(this, 254, 486, 6, 20);
  Label4->setFont(render::FormFont(16, true));

  Label1 = MakeLabel(this, 252, 512, 49, 37);
  Label1->setFont(render::FormFont(32, true));
  SetAutoSizeCaption(Label1, QStringLiteral("0:0"));

  Button1 = MakeButton(this, 24, 392, Tr("Window", "Сброс"));
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  // Starts with the stop caption because Paused is false at first; Button2Click swaps it with
  // startCaption_.
  Button2 = MakeButton(this, 24, 424, Tr("Window", "Стоп"));
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

  ShowModeSelect = new QComboBox(this);
  ShowModeSelect->setEditable(false);
  // The order is the mode: DrawFrame passes the current index to DrawField, so 0 draws no
  // captions, 1 the numbers and 2 the information lines.
  ShowModeSelect->addItems({Tr("Window", "Только изображение"), Tr("Window", "Номера игроков"),
                            Tr("Window", "Информационные строки")});
  for (int item = 0; item < ShowModeSelect->count(); ++item) {
    ShowModeSelect->setItemData(item, QSize(0, 13), Qt::SizeHintRole);
  }
  Place(ShowModeSelect, 24, 456, 145, 21);

  Label2 = MakeLabel(this, 24, 488, 160, 13);
  Label2->setText(handCaption);

  HandControl = MakeEdit(this, 192, 486, QStringLiteral("0"));
  connect(HandControl, &QLineEdit::textChanged, this, [this] { HandControlChange(); });

  Label3 = MakeLabel(this, 32, 520, 154, 13);
  Label3->setText(speedCaption);
  // Captions of another language than the window's own fit their places too.
  QFont captionFont = font();
  // The widths 160 and 154 repeat those given to Label2 and Label3 and must change with them. Both
  // captions share one font, so the tighter one decides for both.
  render::NarrowToFit(captionFont, {{handCaption, 160}, {speedCaption, 154}});
  if (captionFont != font()) {
    Label2->setFont(captionFont);
    Label3->setFont(captionFont);
  }

  GameSpeedEdit = MakeEdit(this, 192, 518, QStringLiteral("1"));
  connect(GameSpeedEdit, &QLineEdit::textChanged, this, [this] { GameSpeedEditChange(); });

  Image11 = new ImageView(this);
  Place(Image11, 448, 448, 305, 97);
  render::Bitmap logo;
  // Shown until the constructor has loaded logo.bmp, and kept when that fails.
  logo.Assign(BuiltinLogo());
  Image11->SetPicture(logo);

  for (QWidget* passive : {static_cast<QWidget*>(FieldImage), static_cast<QWidget*>(Image11),
                           static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                           static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4)}) {
    passive->setFocusPolicy(Qt::NoFocus);
  }
  // Each call puts its second widget right after its first, so the chain is built front to back:
  // speed, hand number, reset, stop, label mode.
  setTabOrder(GameSpeedEdit, HandControl);
  setTabOrder(HandControl, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, ShowModeSelect);
  GameSpeedEdit->setFocus();
}

}  // namespace vfoot::ui
