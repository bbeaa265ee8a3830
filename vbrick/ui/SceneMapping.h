#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <algorithm>

namespace vbrick {

// Floor centimetres to widget pixels: the floor scaled to fit the widget with its aspect kept,
// centred in it.
class SceneMapping {
public:
    SceneMapping() = default;
    SceneMapping(QSizeF floorCm, QSize widget)
        : scale_(std::max(0.01, std::min(widget.width() / floorCm.width(),
                                         widget.height() / floorCm.height()))),
          offset_((widget.width() - floorCm.width() * scale_) / 2.0,
                  (widget.height() - floorCm.height() * scale_) / 2.0),
          floorCm_(floorCm) {}

    // Pixels per centimetre.
    double scale() const { return scale_; }
    QPointF toWidget(QPointF cm) const { return offset_ + cm * scale_; }
    QPointF toScene(QPointF pixels) const { return (pixels - offset_) / scale_; }
    QRectF floorRect() const { return {offset_, floorCm_ * scale_}; }

private:
    double scale_ = 1.0;
    QPointF offset_;
    QSizeF floorCm_;
};

}  // namespace vbrick
