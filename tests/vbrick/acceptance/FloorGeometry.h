#pragma once

#include <QImage>
#include <QPointF>
#include <vector>

#include "world/Scene.h"

// What a test judges a run by, read off a scene's floor image: which points are dark or green,
// how far a point lies from the dark, and where green bars cross a line.
class FloorGeometry {
public:
    explicit FloorGeometry(const vbrick::Scene& scene);

    // Dark as a light sensor sees it: a red value below the middle.
    bool dark(QPointF cm) const;
    bool white(QPointF cm) const;
    // Distance in cm to the nearest dark point, or limitCm when there is none that close.
    double distanceToDark(QPointF cm, double limitCm) const;
    // The centre of all dark points.
    QPointF darkCentre() const;
    // The spans [from, to] in cm along y = yCm where the floor is green, left to right.
    std::vector<std::pair<double, double>> greenSpansAlong(double yCm) const;

private:
    QPoint pixel(QPointF cm) const;
    bool darkPixel(int x, int y) const;

    QImage floor_;
    double pixelsPerCm_;
};

// The angle a moving point sweeps around a centre, summed over a run: positive clockwise on
// screen (y grows downward), so 720 is two laps clockwise.
class Winding {
public:
    explicit Winding(QPointF centre) : centre_(centre) {}
    void add(QPointF point);
    double degrees() const { return degrees_; }

private:
    QPointF centre_;
    bool started_ = false;
    double lastAngle_ = 0.0;
    double degrees_ = 0.0;
};
