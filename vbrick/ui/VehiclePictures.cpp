#include "ui/VehiclePictures.h"

#include <algorithm>
#include <cmath>

namespace vbrick {

namespace {

// Where the centre falls within a pixel is kept to a quarter: a tenth of a pixel's shift of the
// outline cannot be seen.
constexpr int kPhases = 4;
// A vehicle wider than this, zoomed in closely, has one picture per layer: its sixteen would take
// megabytes, and half a pixel's shift is not seen at that size either.
constexpr int kMostPhasedSide = 160;
// Room beyond the reach for the outlines and their smoothing, in pixels.
constexpr double kOutlineRoom = 2.0;

}  // namespace

void VehiclePictures::paint(QPainter& painter, const VehicleLook& look,
                            const SceneMapping& mapping) {
    const QPointF centre = mapping.toWidget(look.pose.position());
    round_.paint(painter, look, {0.0, roundLayerKey(look)}, centre, mapping.scale());
    turning_.paint(painter, look, {look.pose.heading, turningLayerKey(look)}, centre,
                   mapping.scale());
    paintVehicleMoving(painter, look, mapping);
}

void VehiclePictures::Layer::paint(QPainter& painter, const VehicleLook& vehicle, const Look& look,
                                   QPointF centre, double scale) {
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (scale != scale_ || ratio != ratio_) {
        scale_ = scale;
        ratio_ = ratio;
        margin_ = static_cast<int>(std::ceil((reachCm_ * scale + kOutlineRoom) * ratio));
        phases_ = 2 * margin_ <= kMostPhasedSide ? kPhases : 1;
        kept_.clear();
    }
    std::vector<QPixmap>* pictures = picturesOf(look);
    if (!pictures) {
        paint_(painter, vehicle, centre, scale);
        return;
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
    QPixmap& kept = (*pictures)[static_cast<std::size_t>(phaseY * phases_ + phaseX)];
    if (kept.isNull()) kept = picture(vehicle, phaseX, phaseY);
    painter.drawPixmap(QPointF(wholeX - margin_, wholeY - margin_) / ratio, kept);
}

std::vector<QPixmap>* VehiclePictures::Layer::picturesOf(const Look& look) {
    const bool seenBefore = lastSeen_ == look;
    lastSeen_ = look;
    const auto found = std::find_if(kept_.begin(), kept_.end(),
                                    [&look](const Kept& kept) { return kept.look == look; });
    if (found != kept_.end()) {
        std::rotate(kept_.begin(), found, found + 1);
    } else if (seenBefore) {
        if (kept_.size() == looksKept_) kept_.pop_back();
        kept_.insert(kept_.begin(),
                     {look, std::vector<QPixmap>(static_cast<std::size_t>(phases_ * phases_))});
    } else {
        return nullptr;
    }
    return &kept_.front().pictures;
}

QPixmap VehiclePictures::Layer::picture(const VehicleLook& vehicle, int phaseX, int phaseY) const {
    QPixmap picture(2 * margin_ + 1, 2 * margin_ + 1);
    picture.setDevicePixelRatio(ratio_);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(margin_ + phaseX / double(phases_), margin_ + phaseY / double(phases_));
    paint_(painter, vehicle, centre / ratio_, scale_);
    return picture;
}

}  // namespace vbrick
