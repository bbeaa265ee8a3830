#pragma once

#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <vector>

namespace vbrick {

// The vehicle's body as paintVehicleBody draws it, kept as pictures for a window that shows it
// many times a second: copying a picture costs a small part of drawing the smoothed, translucent
// disc anew. The body is round, so one picture serves every heading; there is one for each
// quarter pixel at which its centre may fall, so that it lies where the drawing would put it.
// The pictures are made when first needed and anew when the scale or the pixel ratio changes.
class VehicleBodyPictures {
public:
    // Paints the body around centre, in widget pixels of a painter without a transform.
    void paint(QPainter& painter, QPointF centre, double scale);

private:
    QPixmap picture(int phaseX, int phaseY) const;

    double scale_ = 0.0;
    qreal ratio_ = 0.0;
    // From a picture's corner to the body's centre at phase 0, in device pixels.
    int margin_ = 0;
    // Positions per pixel and axis with a picture of their own.
    int phases_ = 1;
    std::vector<QPixmap> pictures_;
};

}  // namespace vbrick
