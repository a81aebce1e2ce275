#include "ui/about.h"

#include <QPalette>

#include "render/fonts.h"
#include "ui/catalogue.h"

namespace vfoot::ui {

TForm2::TForm2(QWidget* owner) : QDialog(owner), Timer1(5000, true, nullptr) {
  setWindowTitle(Tr("About", "Form2"));
  setFont(render::FormFont(11));
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);
  setAutoFillBackground(true);
  setFixedSize(463, 289);
  // Closing the main window ends the program even while this one is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  move(147, 91);

  Image1 = new ImageView(this);
  Place(Image1, 0, 0, 465, 289);
  Image1->hide();
}

}  // namespace vfoot::ui
