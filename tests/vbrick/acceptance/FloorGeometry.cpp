/*
 * Turns a scene's floor image into measurements in centimetres, and a series of positions into a
 * swept angle. Points are scaled to pixels, tested there, and results scaled back. Points outside
 * the image count as neither dark nor white.
 */
#include "FloorGeometry.h"

#include <QLineF>
#include <cmath>

FloorGeometry::FloorGeometry(const vbrick::Scene& scene)
    : floor_(scene.floor.convertToFormat(QImage::Format_RGB32)), pixelsPerCm_(scene.pixelsPerCm) {}

QPoint FloorGeometry::pixel(QPointF cm) const {
    return {static_cast<int>(std::floor(cm.x() * pixelsPerCm_)),
            static_cast<int>(std::floor(cm.y() * pixelsPerCm_))};
}

bool FloorGeometry::darkPixel(int x, int y) const {
    return floor_.valid(x, y) && qRed(floor_.pixel(x, y)) < 128;
}

bool FloorGeometry::dark(QPointF cm) const {
    const QPoint at = pixel(cm);
    return darkPixel(at.x(), at.y());
}

bool FloorGeometry::white(QPointF cm) const {
    const QPoint at = pixel(cm);
    if (!floor_.valid(at)) return false;
    const QRgb rgb = floor_.pixel(at);
    return qRed(rgb) > 200 && qGreen(rgb) > 200 && qBlue(rgb) > 200;
}

double FloorGeometry::distanceToDark(QPointF cm, double limitCm) const {
    const QPoint at = pixel(cm);
    const int reach = static_cast<int>(std::ceil(limitCm * pixelsPerCm_));
    // Starting at the limit makes it the answer when nothing nearer is found, and keeps the
    // corners of the square search area, which lie beyond the limit, from counting.
    double best = limitCm * pixelsPerCm_;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (!darkPixel(at.x() + dx, at.y() + dy)) continue;
            best = std::min(best, std::hypot(dx, dy));
        }
    }
    return best / pixelsPerCm_;
}

QPointF FloorGeometry::darkCentre() const {
    QPointF sum;
    int count = 0;
    for (int y = 0; y < floor_.height(); ++y) {
        for (int x = 0; x < floor_.width(); ++x) {
            if (!darkPixel(x, y)) continue;
            // The half pixel moves the sum from pixel corners to pixel centres.
            sum += QPointF(x + 0.5, y + 0.5);
            ++count;
        }
    }
    return count ? sum / count / pixelsPerCm_ : QPointF();
}

std::vector<std::pair<double, double>> FloorGeometry::greenSpansAlong(double yCm) const {
    std::vector<std::pair<double, double>> spans;
    const int y = static_cast<int>(std::floor(yCm * pixelsPerCm_));
    bool inside = false;
    // One column past the right edge is read as white, so a bar that touches the edge still gets
    // its end.
    for (int x = 0; x <= floor_.width(); ++x) {
        const QRgb rgb = x < floor_.width() ? floor_.pixel(x, y) : qRgb(255, 255, 255);
        const bool green = qGreen(rgb) > qRed(rgb) + 60 && qGreen(rgb) > qBlue(rgb) + 60;
        if (green && !inside) spans.push_back({x / pixelsPerCm_, 0.0});
        if (!green && inside) spans.back().second = x / pixelsPerCm_;
        inside = green;
    }
    return spans;
}

void Winding::add(QPointF point) {
    const double angle = QLineF(centre_, point).angle();  // counter-clockwise on screen
    if (started_) {
        // QLineF angles grow counter-clockwise, so old minus new is positive for clockwise motion.
        // Going from 10 to 350 gives -340, which the wrap below turns into 20. This holds only
        // while the point sweeps less than 180 degrees between calls.
        double step = lastAngle_ - angle;
        if (step > 180.0) step -= 360.0;
        if (step < -180.0) step += 360.0;
        degrees_ += step;
    }
    started_ = true;
    lastAngle_ = angle;
}
