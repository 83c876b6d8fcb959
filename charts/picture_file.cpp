#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSvgGenerator>

#include "charts/chart_files.h"

namespace charts {
namespace {

void WriteSvg(const QString& path, const std::string& file, QSize size, const std::string& title,
              const std::function<void(QPainter&)>& draw) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    throw ChartError("cannot write " + file + ": " + out.errorString().toStdString());
  }
  QSvgGenerator generator;
  generator.setOutputDevice(&out);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(QString::fromStdString(title));
  QPainter painter(&generator);
  draw(painter);
  painter.end();
  out.close();
  if (out.error() != QFileDevice::NoError) {
    throw ChartError("cannot write " + file + ": " + out.errorString().toStdString());
  }
}

void WritePng(const QString& path, const std::string& file, QSize size,
              const std::function<void(QPainter&)>& draw) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  draw(painter);
  painter.end();
  if (!image.save(path, "PNG")) {
    throw ChartError("cannot write " + file);
  }
}

}  // namespace

void WritePicture(const std::string& file, QSize size, const std::string& title,
                  const std::function<void(QPainter&)>& draw) {
  const QString path = QFile::decodeName(QByteArray::fromStdString(file));
  if (path.endsWith(".svg", Qt::CaseInsensitive)) {
    WriteSvg(path, file, size, title, draw);
  } else {
    WritePng(path, file, size, draw);
  }
}

}  // namespace charts
