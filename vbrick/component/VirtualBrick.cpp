/*
 * Builds the simulation before the clock that refers to it, and hands it the combined listeners
 * again after each addition.
 */
#include "component/VirtualBrick.h"

#include <utility>

namespace vbrick {

VirtualBrick::VirtualBrick(Scene scene, std::uint32_t seed, QObject* parent)
    : QObject(parent), simulation_(std::move(scene), seed), clock_(simulation_) {}

void VirtualBrick::addListener(BrickCallbacks listener) {
    listeners_.add(std::move(listener));
    simulation_.setCallbacks(listeners_.combined());
}

}  // namespace vbrick
