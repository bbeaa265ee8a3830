#include "TitledWindows.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

}  // namespace

TitledWindows::TitledWindows(xcb_connection_t* connection, const std::vector<std::string>& titles)
    : connection_(connection),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root) {
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        throw std::runtime_error("Der X-Server kennt die Erweiterung DAMAGE nicht.");
    }
    damageEvent_ = damage->first_event;
    // The server answers Damage requests only after the version has been agreed.
    owned(xcb_damage_query_version_reply(
        connection,
        xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    netWmName_ = atom("_NET_WM_NAME");
    utf8String_ = atom("UTF8_STRING");
    for (const std::string& title : titles) watched_.push_back({title, XCB_NONE, {}, {}});
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    auto error =
        owned(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                                connection, root_, XCB_CW_EVENT_MASK, &mask)));
    if (error) throw std::runtime_error("Die Fenster der Anzeige lassen sich nicht verfolgen.");
}

void TitledWindows::handle(const xcb_generic_event_t& event, const std::function<Moment()>& now) {
    const uint8_t type = event.response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto& created = reinterpret_cast<const xcb_create_notify_event_t&>(event);
        if (created.parent == root_) follow(created.window);
    } else if (type == XCB_DESTROY_NOTIFY) {
        const xcb_window_t window =
            reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
        followed_.erase(window);
        titles_.erase(window);
    } else if (type == XCB_MAP_NOTIFY) {
        // The client's own map, or its frame's map on the root, which makes the client viewable.
        checkMapped(now);
    } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (changed.atom == netWmName_ || changed.atom == XCB_ATOM_WM_NAME) {
            titles_.erase(changed.window);
            checkMapped(now);
        }
    } else if (type == damageEvent_ + XCB_DAMAGE_NOTIFY) {
        damaged(reinterpret_cast<const xcb_damage_notify_event_t&>(event).damage, now);
    }
    // Errors (type 0) come from windows that went away between their creation and our requests
    // about them; such a window is no longer one to wait for.
}

bool TitledWindows::allPainted() const {
    for (const WatchedWindow& window : watched_) {
        if (!window.painted) return false;
    }
    return true;
}

void TitledWindows::follow(xcb_window_t window) {
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    // Created before the map, so the first paint after the map cannot slip past it.
    const xcb_damage_damage_t damage = xcb_generate_id(connection_);
    xcb_damage_create(connection_, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    xcb_flush(connection_);
    followed_[window] = damage;
}

// Asks the server as little as it can, since the program waits for the server's answers too: a
// window's title once until it changes, and whether it is viewable only for a title waited for.
void TitledWindows::checkMapped(const std::function<Moment()>& now) {
    for (const auto& [window, damage] : followed_) {
        auto known = titles_.find(window);
        if (known == titles_.end()) known = titles_.emplace(window, title(window)).first;
        for (WatchedWindow& watched : watched_) {
            if (watched.window == window) break;
            if (watched.window == XCB_NONE && watched.title == known->second) {
                if (viewable(window)) {
                    watched.window = window;
                    watched.mapped = now();
                }
                break;
            }
        }
    }
}

void TitledWindows::damaged(xcb_damage_damage_t damage, const std::function<Moment()>& now) {
    for (const auto& [window, followedDamage] : followed_) {
        if (followedDamage != damage) continue;
        for (WatchedWindow& watched : watched_) {
            if (watched.window == window && !watched.painted) {
                watched.painted = now();
                return;
            }
        }
        // A paint that is not the first one after a watched map: the report level sends one
        // event until the damage is emptied, so empty it to hear the next paint.
        xcb_damage_subtract(connection_, damage, XCB_NONE, XCB_NONE);
        xcb_flush(connection_);
        return;
    }
}

std::string TitledWindows::title(xcb_window_t window) {
    for (const auto& [property, type] :
         {std::pair{netWmName_, utf8String_},
          std::pair<xcb_atom_t, xcb_atom_t>{XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY}}) {
        auto reply = owned(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, property, type, 0, 1024),
            nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0) {
            return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               static_cast<size_t>(xcb_get_property_value_length(reply.get())));
        }
    }
    return {};
}

bool TitledWindows::viewable(xcb_window_t window) {
    auto reply = owned(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

xcb_atom_t TitledWindows::atom(const char* name) {
    auto reply = owned(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::string(name).size()), name),
        nullptr));
    if (!reply) throw std::runtime_error(std::string("Das Atom ") + name + " fehlt.");
    return reply->atom;
}
