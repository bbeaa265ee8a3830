#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <algorithm>
#include <array>

namespace vbrick {

// Floor centimetres to widget pixels. At zoom 1 the whole floor fits the widget with its aspect
// kept, centred in it; a zoom of z shows it z times larger around a chosen floor point, the
// centre, which lies in the middle of the widget. The centre is kept where no more of the
// widget than need be shows what lies beyond the floor.
class SceneMapping {
public:
    static constexpr double kMaxZoom = 16.0;

    SceneMapping() = default;
    SceneMapping(QSizeF floorCm, QSize widget) : SceneMapping(floorCm, widget, 1.0, {}) {}
    SceneMapping(QSizeF floorCm, QSize widget, double zoom, QPointF centreCm)
        : zoom_(std::clamp(zoom, 1.0, kMaxZoom)),
          scale_(std::max(0.01, std::min(widget.width() / floorCm.width(),
                                         widget.height() / floorCm.height())) *
                 zoom_),
          widget_(widget),
          floorCm_(floorCm) {
        centre_ = QPointF(keptCentre(centreCm.x(), floorCm.width(), widget.width()),
                          keptCentre(centreCm.y(), floorCm.height(), widget.height()));
    }

    // Pixels per centimetre.
    double scale() const { return scale_; }
    double zoom() const { return zoom_; }
    // The floor point in the middle of the widget.
    QPointF centreCm() const { return centre_; }
    QPointF toWidget(QPointF cm) const { return (cm - centre_) * scale_ + middle(); }
    QPointF toScene(QPointF pixels) const { return (pixels - middle()) / scale_ + centre_; }
    QRectF floorRect() const { return {toWidget({0.0, 0.0}), floorCm_ * scale_}; }

    // Zoomed by a factor, the floor point under the pixel staying under it.
    SceneMapping zoomedAt(QPointF pixel, double factor) const {
        const double zoom = std::clamp(zoom_ * factor, 1.0, kMaxZoom);
        const QPointF fixed = toScene(pixel);
        const double scale = scale_ / zoom_ * zoom;
        return {floorCm_, widget_, zoom, fixed - (pixel - middle()) / scale};
    }
    // Moved along with a drag of the floor by these pixels.
    SceneMapping panned(QPointF pixels) const {
        return {floorCm_, widget_, zoom_, centre_ - pixels / scale_};
    }
    SceneMapping centredOn(QPointF cm) const { return {floorCm_, widget_, zoom_, cm}; }
    // Whether the floor point lies inside the widget, at least margin pixels from its edges.
    bool shows(QPointF cm, double margin) const {
        const QPointF p = toWidget(cm);
        return p.x() >= margin && p.y() >= margin && p.x() <= widget_.width() - margin &&
               p.y() <= widget_.height() - margin;
    }

private:
    QPointF middle() const { return {widget_.width() / 2.0, widget_.height() / 2.0}; }
    // Along one axis: a floor narrower than the widget stays centred; a wider one is kept
    // covering the widget from edge to edge.
    double keptCentre(double wanted, double floorCm, int widgetPixels) const {
        const double halfView = widgetPixels / 2.0 / scale_;
        if (floorCm <= 2.0 * halfView) return floorCm / 2.0;
        return std::clamp(wanted, halfView, floorCm - halfView);
    }

    double zoom_ = 1.0;
    double scale_ = 1.0;
    QSize widget_;
    QSizeF floorCm_;
    QPointF centre_;
};

// The scale bar's length: the longest of 1, 2, 5, 10, 20, 50 cm, 1, 2, 5 and 10 m that is at
// most mostPixels long at this scale; the shortest when none is.
inline double scaleBarCm(double pixelsPerCm, double mostPixels) {
    constexpr std::array kLengths{1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0};
    double chosen = kLengths.front();
    for (const double length : kLengths) {
        if (length * pixelsPerCm <= mostPixels) chosen = length;
    }
    return chosen;
}

// "50 cm", "1 m": whole metres from 1 m on.
inline QString scaleBarText(double lengthCm) {
    if (lengthCm >= 100.0) return QStringLiteral("%1 m").arg(lengthCm / 100.0);
    return QStringLiteral("%1 cm").arg(lengthCm);
}

}  // namespace vbrick
