#pragma once

#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <optional>
#include <vector>

#include "ui/SceneMapping.h"
#include "ui/ScenePainter.h"

namespace vbrick {

// The vehicle as paintVehicle draws it, for a window that shows it many times a second: its
// round and its turning layer are copied from pictures rather than drawn, as copying a picture
// costs a small part of drawing the smoothed, translucent shapes anew. Only the turntable's arm
// and the light sensors' spots, which change from frame to frame, are drawn each time.
class VehiclePictures {
public:
    // Paints the vehicle in widget pixels of a painter without a transform.
    void paint(QPainter& painter, const VehicleLook& look, const SceneMapping& mapping);

private:
    // One layer, kept as a picture for each quarter pixel at which the vehicle's centre may fall,
    // so that it lies where the drawing would put it, for each of the last few looks of the
    // layer. All are made anew when the scale or the pixel ratio changes. A look is drawn the
    // first time it is seen and kept only from the second: the turning layer's look holds the
    // heading, which changes every frame while the vehicle turns.
    class Layer {
    public:
        using Paint = void (*)(QPainter&, const VehicleLook&, QPointF, double);
        struct Look {
            double heading = 0.0;
            int key = 0;
            bool operator==(const Look&) const = default;
        };

        Layer(Paint draw, double reachCm, std::size_t looksKept)
            : paint_(draw), reachCm_(reachCm), looksKept_(looksKept) {}
        void paint(QPainter& painter, const VehicleLook& vehicle, const Look& look, QPointF centre,
                   double scale);

    private:
        struct Kept {
            Look look;
            std::vector<QPixmap> pictures;
        };

        // The pictures of a look seen before, the latest first; null for a look seen once.
        std::vector<QPixmap>* picturesOf(const Look& look);
        QPixmap picture(const VehicleLook& vehicle, int phaseX, int phaseY) const;

        Paint paint_;
        double reachCm_;
        std::size_t looksKept_;
        std::optional<Look> lastSeen_;
        double scale_ = 0.0;
        qreal ratio_ = 0.0;
        // From a picture's corner to the vehicle's centre at phase 0, in device pixels.
        int margin_ = 0;
        // Positions per pixel and axis with a picture of their own.
        int phases_ = 1;
        // The latest first.
        std::vector<Kept> kept_;
    };

    // The round layer has a look for each way the turntable's motor runs, and comes back to
    // them as a program flips it; the turning layer's looks rarely come back once it turned.
    Layer round_{paintVehicleRound, roundLayerReachCm(), 3};
    Layer turning_{paintVehicleTurning, turningLayerReachCm(), 1};
};

}  // namespace vbrick
