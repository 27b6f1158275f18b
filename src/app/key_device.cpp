/*
 * Passes the action and its key or pad bindings straight to the Input it refers to, which must
 * therefore outlive it.
 */
#include "app/key_device.h"

#include "platform/input/input.h"

namespace tarvenza {

void KeyDevice::add_action(std::string_view action, double dead_zone) {
    input_.add_action(action, dead_zone);
}

void KeyDevice::bind_key(std::string_view action, std::string_view key) {
    input_.bind_key(action, key);
}

void KeyDevice::bind_pad(std::string_view action, std::string_view control) {
    input_.bind_pad(action, control);
}

}  // namespace tarvenza
