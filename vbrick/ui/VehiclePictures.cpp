#include "ui/VehicleBodyPictures.h"

#include <cmath>

#include "ui/ScenePainter.h"
#include "world/Vehicle.h"

namespace vbrick {

namespace {

// Where the centre falls within a pixel is kept to a quarter: a tenth of a pixel's shift of the
// outline cannot be seen.
constexpr int kPhases = 4;
// A body wider than this, zoomed in closely, has one picture: its sixteen would take megabytes,
// and half a pixel's shift is not seen at that size either.
constexpr int kMostPhasedSide = 160;
// Room beyond the radius for the outline and its smoothing, in pixels.
constexpr double kOutlineRoom = 2.0;

}  // namespace

void VehicleBodyPictures::paint(QPainter& painter, QPointF centre, double scale) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (scale != scale_ || ratio != ratio_) {
        scale_ = scale;
        ratio_ = ratio;
        margin_ =
            static_cast<int>(std::ceil((vehicle::kBodyRadiusCm * scale + kOutlineRoom) * ratio));
        phases_ = 2 * margin_ <= kMostPhasedSide ? kPhases : 1;
        pictures_.assign(static_cast<std::size_t>(phases_ * phases_), QPixmap());
    }
    // The nearest phase to the centre in device pixels, and the whole pixel it lies in.
    const auto snap = [this](double devicePixels, int& whole) {
        const long steps = std::lround(devicePixels * phases_);
        const int phase = static_cast<int>(((steps % phases_) + phases_) % phases_);
        whole = static_cast<int>((steps - phase) / phases_);
        return phase;
    };
    int wholeX = 0;
    int wholeY = 0;
    const int phaseX = snap(centre.x() * ratio, wholeX);
    const int phaseY = snap(centre.y() * ratio, wholeY);
    QPixmap& kept = pictures_[static_cast<std::size_t>(phaseY * phases_ + phaseX)];
    if (kept.isNull()) kept = picture(phaseX, phaseY);
    painter.drawPixmap(QPointF(wholeX - margin_, wholeY - margin_) / ratio, kept);
}

QPixmap VehicleBodyPictures::picture(int phaseX, int phaseY) const {
    QPixmap picture(2 * margin_ + 1, 2 * margin_ + 1);
    picture.setDevicePixelRatio(ratio_);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(margin_ + phaseX / double(phases_), margin_ + phaseY / double(phases_));
    paintVehicleBody(painter, centre / ratio_, 0.0, scale_);
    return picture;
}

}  // namespace vbrick
