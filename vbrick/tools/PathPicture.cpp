#include "PathPicture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "OutputFile.h"
#include "ReadableError.h"
#include "world/Scene.h"

namespace vbrick {

void savePathPicture(const Scene& scene, const std::vector<QPointF>& path, const QString& file) {
    QImage picture = scene.floor.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scene.pixelsPerCm, scene.pixelsPerCm);

    painter.setPen(QPen(Qt::darkGray, kWallThicknessCm, Qt::SolidLine, Qt::RoundCap));
    for (const Wall& wall : scene.walls) painter.drawLine(wall.from, wall.to);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 90, 60));
    for (const Obstacle& obstacle : scene.obstacles) {
        if (obstacle.shape == Obstacle::Shape::Circle) {
            painter.drawEllipse(obstacle.bounds());
        } else {
            painter.drawRect(obstacle.bounds());
        }
    }

    if (!path.empty()) {
        QPainterPath driven(path.front());
        for (const QPointF& point : path) driven.lineTo(point);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 90, 200), 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(driven);
        const double marker = 2.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 170, 0));
        painter.drawEllipse(path.front(), marker, marker);
        painter.setBrush(QColor(220, 0, 0));
        painter.drawEllipse(path.back(), marker, marker);
    }
    painter.end();
    // Encoded in memory first: the image writer would not tell why writing the file failed.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        throw spirit::ReadableError(
            QStringLiteral("Das Bild „%1“ lässt sich nicht als PNG kodieren")
                .arg(file)
                .toStdString());
    }
    OutputFile output(file, QStringLiteral("Das Bild"));
    output.write(png);
    output.close();
}

}  // namespace vbrick
