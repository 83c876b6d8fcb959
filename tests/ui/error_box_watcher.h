// Closes the application's error box when it opens, as a user pressing OK would, and keeps what
// it showed. The box is the program's real modal box; the watcher only stands in for the user.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

struct ShownErrorBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttonCount = 0;
};

class ErrorBoxWatcher : public QObject {
 public:
  ErrorBoxWatcher() {
    connect(&timer_, &QTimer::timeout, this, [this] { CloseOpenBox(); });
    timer_.start(5);
  }

  const QList<ShownErrorBox>& shown() const { return shown_; }

 private:
  void CloseOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr)
      return;
    shown_.append(
        {box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size())});
    box->button(QMessageBox::Ok)->click();
  }

  QTimer timer_;
  QList<ShownErrorBox> shown_;
};
