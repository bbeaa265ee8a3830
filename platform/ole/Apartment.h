#pragma once

// The per-thread set-up that must precede creating any component; undone when it goes out of
// scope.
class OleApartment {
public:
    OleApartment();
    ~OleApartment();
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;

    static bool isInitialized();
};
