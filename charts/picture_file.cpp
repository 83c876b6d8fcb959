/*
 * Renders a drawing callback to SVG or PNG bytes in memory, chosen by the file name's ending, then
 * hands the finished bytes to WriteWholeFile. Empty bytes or a reason returned by that call become
 * a ChartError naming the file.
 */
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSvgGenerator>

#include "charts/chart_files.h"
#include "charts/whole_file.h"

namespace charts {
namespace {

// The picture is drawn in memory first, so that the file is then written whole or not at all.
QByteArray Svg(QSize size, const std::string& title, const std::function<void(QPainter&)>& draw) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  // A view box equal to the size makes one drawing unit one pixel of that size.
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setTitle(QString::fromStdString(title));
  QPainter painter(&generator);
  draw(painter);
  // Ending the painter completes the SVG document in the buffer, so it must come before the data
  // is read.
  painter.end();
  return buffer.data();
}

QByteArray Png(QSize size, const std::function<void(QPainter&)>& draw) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  draw(painter);
  painter.end();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return buffer.data();
}

}  // namespace

void WritePicture(const std::string& file, QSize size, const std::string& title,
                  const std::function<void(QPainter&)>& draw) {
  const QString path = QFile::decodeName(QByteArray::fromStdString(file));
  // "a.SVG" gives SVG too; other endings, or none, give PNG.
  const QByteArray bytes =
      path.endsWith(".svg", Qt::CaseInsensitive) ? Svg(size, title, draw) : Png(size, draw);
  if (bytes.isEmpty()) {
    throw ChartError("cannot write " + file + ": the picture could not be made");
  }
  if (const std::optional<std::string> why =
          charts::WriteWholeFile(file, std::string_view(bytes.constData(), bytes.size()))) {
    throw ChartError("cannot write " + file + ": " + *why);
  }
}

}  // namespace charts
