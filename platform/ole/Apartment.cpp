/*
 * Counts the living OleApartment objects per thread, so nested ones are allowed.
 */
#include "ole/Apartment.h"

namespace {
thread_local int apartmentDepth = 0;
}

OleApartment::OleApartment() {
    ++apartmentDepth;
}

OleApartment::~OleApartment() {
    --apartmentDepth;
}

bool OleApartment::isInitialized() {
    return apartmentDepth > 0;
}
