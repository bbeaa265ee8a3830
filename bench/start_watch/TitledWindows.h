// Follows the top-level windows of a display by their titles: when a window with a watched title
// becomes viewable and when its first paint lands in it after that. Under a reparenting window
// manager the client window sits inside the manager's frame, so every child created on the root
// is followed itself, and "viewable" is asked of the client, which counts the frame's map too.
#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Moment {
    double wallMs;  // since the program was started
    double cpuMs;   // the program's CPU time until then
};

struct WatchedWindow {
    std::string title;
    xcb_window_t window = XCB_NONE;
    std::optional<Moment> mapped;
    std::optional<Moment> painted;  // the first Damage report after the map
};

class TitledWindows {
public:
    // Selects the root's substructure events; they are in force once the constructor returns.
    TitledWindows(xcb_connection_t* connection, const std::vector<std::string>& titles);
    TitledWindows(const TitledWindows&) = delete;
    TitledWindows& operator=(const TitledWindows&) = delete;

    void handle(const xcb_generic_event_t& event, const std::function<Moment()>& now);
    bool allPainted() const;
    const std::vector<WatchedWindow>& watched() const { return watched_; }

private:
    void follow(xcb_window_t window);
    void checkMapped(const std::function<Moment()>& now);
    void damaged(xcb_damage_damage_t damage, const std::function<Moment()>& now);
    std::string title(xcb_window_t window);
    bool viewable(xcb_window_t window);
    xcb_atom_t atom(const char* name);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    uint8_t damageEvent_;
    xcb_atom_t netWmName_;
    xcb_atom_t utf8String_;
    std::map<xcb_window_t, xcb_damage_damage_t> followed_;
    std::map<xcb_window_t, std::string> titles_;  // as last read; read again when changed
    std::vector<WatchedWindow> watched_;
};
