#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "ui/app_startup.h"

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') {
    return message + u'.';
  }
  return message;
}

void ShowErrorBox(const QString& message) {
  if (QWidget* grabber = QWidget::mouseGrabber()) {
    grabber->releaseMouse();
  }
  const QPointer<QWidget> activeWindow = QApplication::activeWindow();
  const QPointer<QWidget> focused = QApplication::focusWidget();

  // Parented to the active window so that it opens on that window's screen.
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                  ErrorBoxText(message), QMessageBox::Ok, activeWindow);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();

  if (activeWindow) {
    activeWindow->activateWindow();
  }
  if (focused) {
    focused->setFocus(Qt::OtherFocusReason);
  }
}
